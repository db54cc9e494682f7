// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// The leading decimal number of a text box's text (see leadingNumber). Digits,
// signs and blanks typed full-width through a Japanese input method read like
// their ASCII forms ("１２" is 12); the text itself is not changed. Wider than
// 16 bits on purpose: callers compare it with the stock before narrowing.
std::int64_t numberFromText(const QString &text);

// Decimal, minus sign when negative, no leading blank.
QString textFromNumber(std::int64_t n);

// At least three digits, zero-padded: 7 gives "007".
QString textFromNumber000(int n);

} // namespace platform
