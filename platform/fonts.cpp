// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {
const QString kIpaP = QStringLiteral("IPAPGothic");
const QString kNoto = QStringLiteral("Noto Sans CJK JP");
const QString kMsPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMeiryo = QStringLiteral("メイリオ");

// The system's own gothics for a named face (empty: the windows' default),
// closest first. On Windows the face itself comes first by its English name,
// the one every Windows lists it under, whatever its display language; then
// MS UI Gothic, drawn as MS PGothic, or Meiryo UI beside Meiryo, which come
// with the Japanese fonts; then Yu Gothic UI, which every Windows 10 and 11
// has. A browser lends a page none of its faces: the web build carries its
// own, IPAPGothic cut to the characters the game writes, under a name of its
// own as the face's licence asks of a changed copy. Elsewhere the free faces
// below are the system's.
QStringList systemGothics(const QString &face)
{
#if defined(Q_OS_WASM)
    Q_UNUSED(face);
    static const QStringList carried = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/QuenloGothic.ttf"));
        return QFontDatabase::applicationFontFamilies(id);
    }();
    return carried;
#elif defined(Q_OS_WIN)
    const QString yu = QStringLiteral("Yu Gothic UI");
    if (face == kMeiryo)
        return {QStringLiteral("Meiryo"), QStringLiteral("Meiryo UI"), yu};
    return {QStringLiteral("MS PGothic"), QStringLiteral("MS UI Gothic"), yu};
#else
    Q_UNUSED(face);
    return {};
#endif
}

// A face's substitutes: the system's gothics, then IPAPGothic, drawn to the
// metrics of MS PGothic, and Noto Sans CJK JP (the faces Wine offers too).
QStringList gothicsFor(const QString &face)
{
    return systemGothics(face) << kIpaP << kNoto;
}

// QFontDatabase::families() lists a face under one family name, for these
// faces the English one ("Meiryo", "MS PGothic"), so a look-up in that list
// misses "メイリオ" and "ＭＳ Ｐゴシック". isSmoothlyScalable() finds a face by any
// of its family names, as Qt's own font matching does, and says at once that
// it draws at the layout's fractional sizes. hasFamily() would find it too, but
// runs every name it cannot find through fontconfig's substitution rules first:
// 1.5 % of the start-up for the settings title alone.
bool installed(const QString &family)
{
    return QFontDatabase::isSmoothlyScalable(family);
}

// IPAPGothic, like the Windows gothics, holds every glyph the game writes
// (Latin, kana, the kanji of its captions and boxes). Telling Qt not to merge
// in fallback faces spares a fontconfig fallback search per face and script
// before the first frame, about a tenth of the start-up. Where the face is missing, merging stays on
// so that no caption can lose its kana.
void settleStrategy(QFont &f)
{
    static const bool complete = [] {
        const QStringList gothics = systemGothics({}) << kIpaP;
        return std::any_of(gothics.cbegin(), gothics.cend(), installed);
    }();
    if (complete)
        f.setStyleStrategy(QFont::NoFontMerging);
}

// The faces of a list the system has, in their order; the whole list where it
// has none. The face drawn is the same, but a font that names faces the
// system lacks has each looked for again, with its fallbacks, whenever it is
// first drawn: 6 ms of the settings window's start under Wine, which has
// none of Windows' own gothics.
QStringList present(const QStringList &faces)
{
    QStringList found;
    for (const QString &face : faces)
        if (installed(face))
            found << face;
    return found.isEmpty() ? faces : found;
}

} // namespace

void installFontSubstitutions()
{
    QFont::insertSubstitutions(kMsPGothic, gothicsFor(kMsPGothic));
    QFont::insertSubstitutions(kMeiryo, gothicsFor(kMeiryo));
}

QFont windowDefaultFont()
{
    QFont f;
    f.setFamilies(present(gothicsFor({})));
    f.setPointSizeF(9);
    settleStrategy(f);
    return f;
}

QFont applicationFont()
{
    QFont f = windowDefaultFont();
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont typedTextFont()
{
    QFont f = windowDefaultFont();
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont layoutFont(const QString &face, qreal points, bool bold, bool italic)
{
    // Asked for a face the system lacks, Qt runs a fontconfig fallback search
    // for it before it tries the substitutes: 3 % of the start-up for the
    // settings title alone. Naming the substitutes straight away skips it.
    const QStringList substitutes = QFont::substitutes(face);
    QFont f;
    f.setFamilies(substitutes.isEmpty() || installed(face) ? QStringList{face} : present(substitutes));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    settleStrategy(f);
    return f;
}

} // namespace platform
