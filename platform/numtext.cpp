// SPDX-License-Identifier: MIT
#include "numtext.h"

#include "leadingnumber.h"

namespace platform {

std::int64_t numberFromText(const QString &text)
{
    const QByteArray ascii = text.normalized(QString::NormalizationForm_KC).toUtf8();
    return leadingNumber(std::string_view(ascii.constData(), static_cast<std::size_t>(ascii.size())));
}

QString textFromNumber(std::int64_t n)
{
    return QString::number(n);
}

QString textFromNumber000(int n)
{
    return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace platform
