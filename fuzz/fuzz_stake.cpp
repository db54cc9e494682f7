// SPDX-License-Identifier: MIT
// Any bytes as a stake text: the number it reads as, the stake buttons'
// step from it, and the launch's refusal. Never a crash or undefined
// behaviour, the same answer twice, and for plain decimal texts the answer of
// a reference written the long way round, on decimal strings; full-width
// digits and signs read as ASCII ones, and no other character folds.

#include "leadingnumber.h"
#include "numtext.h"
#include "rules.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using platform::kNumberLimit;

[[noreturn]] void broken(const char *what, std::string_view text, std::int64_t got, std::int64_t want)
{
    std::fprintf(stderr, "fuzz_stake: %s: got %lld, want %lld for %zu bytes: \"%.*s\"\n", what,
                 static_cast<long long>(got), static_cast<long long>(want), text.size(),
                 static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data());
    std::abort();
}

void expect(bool ok, const char *what, std::string_view text, std::int64_t got, std::int64_t want)
{
    if (!ok)
        broken(what, text, got, want);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, a sign, digits, a point, digits, and nothing else. nullopt for any
// other text. Rounds by comparing the fraction with a half written out to the
// same length, and clamps by counting digits.
std::optional<std::int64_t> reference(std::string_view s)
{
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return 0;
    const bool negative = s[i] == '-';
    if (s[i] == '+' || s[i] == '-')
        ++i;
    std::string whole, fraction;
    while (i < s.size() && isDigit(s[i]))
        whole += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            fraction += s[i++];
    }
    if (i != s.size())
        return std::nullopt;
    if (whole.empty() && fraction.empty())
        return 0;

    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // kNumberLimit is fifteen nines: any sixteen digits are past it.
    const bool past = whole.size() > 15;
    std::int64_t n = past ? kNumberLimit : (whole.empty() ? 0 : std::stoll(whole));
    int vsHalf = -1;
    if (!fraction.empty()) {
        const std::string half = "5" + std::string(fraction.size() - 1, '0');
        const int c = fraction.compare(half);
        vsHalf = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (vsHalf > 0 || (vsHalf == 0 && n % 2 != 0))
        n = std::min(n + 1, kNumberLimit);
    return negative ? -n : n;
}

// The text as numberFromText must read it, worked out by code point: ASCII as
// it is, the full-width digits, plus, minus and full stop and the ideographic
// space as their ASCII forms, and anything else as a byte that ends a number.
std::string folded(const QString &text)
{
    std::string out;
    for (const char32_t c : text.toStdU32String()) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c >= U'\uFF10' && c <= U'\uFF19')
            out += static_cast<char>('0' + (c - U'\uFF10'));
        else if (c == U'\uFF0B')
            out += '+';
        else if (c == U'\uFF0D')
            out += '-';
        else if (c == U'\uFF0E')
            out += '.';
        else if (c == U'\u3000')
            out += ' ';
        else
            out += '\x80';
    }
    return out;
}

std::int64_t int64From(std::string_view s)
{
    std::uint64_t v = 0;
    std::memcpy(&v, s.data(), std::min<std::size_t>(s.size(), sizeof v));
    return static_cast<std::int64_t>(v);
}

void checkStep(std::int64_t stake, rules::Count stock, std::string_view text)
{
    const auto down = rules::stakeStep(stake, rules::StakeStep::Down, stock);
    const auto up = rules::stakeStep(stake, rules::StakeStep::Up, stock);
    // "-" never below 1, "+" never above the stock.
    const std::int64_t wantDown = stake <= 1 ? 1 : stake - 1;
    const std::int64_t wantUp = stake >= stock ? stock : stake + 1;
    expect(down == wantDown, "stake step down", text, down, wantDown);
    expect(up == wantUp, "stake step up", text, up, wantUp);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const std::int64_t lead = platform::leadingNumber(bytes);
    expect(lead >= -kNumberLimit && lead <= kNumberLimit, "leadingNumber out of range", bytes, lead, 0);
    expect(platform::leadingNumber(bytes) == lead, "leadingNumber twice", bytes, platform::leadingNumber(bytes), lead);
    if (const auto want = reference(bytes))
        expect(lead == *want, "leadingNumber against the reference", bytes, lead, *want);

    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::int64_t n = platform::numberFromText(text);
    expect(n >= -kNumberLimit && n <= kNumberLimit, "numberFromText out of range", bytes, n, 0);
    expect(platform::numberFromText(text) == n, "numberFromText twice", bytes, platform::numberFromText(text), n);
    const std::string fold = folded(text);
    const std::int64_t foldLead = platform::leadingNumber(fold);
    expect(n == foldLead, "numberFromText against the folds", bytes, n, foldLead);
    if (const auto want = reference(fold))
        expect(n == *want, "numberFromText against the reference", bytes, n, *want);

    // What the box shows after a stake button reads back as itself.
    const std::int64_t again = platform::numberFromText(platform::textFromNumber(n));
    expect(again == n, "number text round trip", bytes, again, n);

    // The stake buttons, for the stocks at the ends and one the input picks.
    const auto picked = static_cast<rules::Count>(size > 0 ? (data[0] << 8 | (size > 1 ? data[1] : 0)) : 0);
    for (rules::Count stock : {rules::Count{0}, rules::Count{1}, rules::Count{10}, picked,
                               std::numeric_limits<rules::Count>::max()}) {
        checkStep(n, stock, bytes);
        // The launch takes the stake read in the wide type, the low end first.
        const auto check = rules::checkStake(n, stock);
        const auto want = n <= 0 ? rules::StakeCheck::TooLow
                          : n > stock ? rules::StakeCheck::TooHigh
                                      : rules::StakeCheck::Accepted;
        expect(check == want, "launch refusal", bytes, int(check), int(want));
    }
    // The step itself takes any wide value, the ends of the type included.
    checkStep(int64From(bytes), picked, bytes);
    checkStep(std::numeric_limits<std::int64_t>::max(), picked, bytes);
    checkStep(std::numeric_limits<std::int64_t>::min(), picked, bytes);
    return 0;
}
