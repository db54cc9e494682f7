#include "fonts.h"

#include <QStringList>

namespace platform {

namespace {
const QString kIpaP = QStringLiteral("IPAPGothic");
const QString kNoto = QStringLiteral("Noto Sans CJK JP");
} // namespace

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), QStringList{kIpaP, kNoto});
    QFont::insertSubstitutions(QStringLiteral("メイリオ"), QStringList{kIpaP, kNoto});
}

QFont windowDefaultFont()
{
    QFont f;
    f.setFamilies(QStringList{kIpaP, kNoto});
    f.setPointSizeF(9);
    return f;
}

QFont layoutFont(const QString &face, qreal points, bool bold, bool italic)
{
    QFont f(face);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace platform
