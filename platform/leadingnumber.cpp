// SPDX-License-Identifier: MIT
#include "leadingnumber.h"

namespace platform {

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

std::int64_t leadingNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;

    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    bool any = false;
    std::int64_t whole = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        any = true;
        const int d = s[i] - '0';
        whole = whole > (kNumberLimit - d) / 10 ? kNumberLimit : whole * 10 + d;
    }

    int firstFraction = 0;
    bool restNonZero = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (i < s.size() && isDigit(s[i])) {
            any = true;
            firstFraction = s[i] - '0';
            for (++i; i < s.size() && isDigit(s[i]); ++i)
                restNonZero = restNonZero || s[i] != '0';
        }
    }
    if (!any)
        return 0;

    // Halves go to the even neighbour, as the banker's rounding players of the
    // original dialect knew; anything past the half rounds up.
    const bool up = firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1));
    if (up && whole < kNumberLimit)
        ++whole;
    return negative ? -whole : whole;
}

} // namespace platform
