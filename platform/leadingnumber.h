// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Magnitudes past this are held at it: far beyond any stock, so "99999" still
// compares as more than the player holds and "-99999" as less than one ball.
inline constexpr std::int64_t kNumberLimit = 999'999'999'999'999;

// The leading decimal number of an ASCII text: leading blanks (space, tab)
// skipped, an optional sign, digits, an optional fraction; rounded to the
// nearest integer with halves to even; 0 when the text starts with no number.
// "3abc" -> 3, "2.5" -> 2, "3.5" -> 4, "-1.5" -> -2, "" -> 0, "1e9" -> 1.
// The result is wider than 16 bits on purpose; it lies in +-kNumberLimit.
std::int64_t leadingNumber(std::string_view text);

} // namespace platform
