// SPDX-License-Identifier: MIT
#include "numtext.h"

#include "leadingnumber.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace platform {

namespace {

// What a Japanese input method types in full width where a number belongs,
// read as its ASCII form. Nothing else: compatibility folding would also read
// "3²" as 32, "⑤" as 5 and "½" as 1, numbers nobody typed as a stake.
struct Fold
{
    char16_t from;
    char to;
};
constexpr Fold kFolds[] = {
    {u'０', '0'}, {u'１', '1'}, {u'２', '2'}, {u'３', '3'}, {u'４', '4'},
    {u'５', '5'}, {u'６', '6'}, {u'７', '7'}, {u'８', '8'}, {u'９', '9'},
    {u'＋', '+'}, {u'－', '-'}, {u'．', '.'}, {u'\u3000', ' '},
};

} // namespace

std::int64_t numberFromText(const QString &text)
{
    // The number ends at the first character outside ASCII and the folds, so
    // the text is read only that far.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            ascii += static_cast<char>(u);
            continue;
        }
        const auto fold = std::find_if(std::begin(kFolds), std::end(kFolds), [u](const Fold &f) { return f.from == u; });
        if (fold == std::end(kFolds))
            break;
        ascii += fold->to;
    }
    return leadingNumber(ascii);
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
