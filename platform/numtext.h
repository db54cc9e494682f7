// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// The leading decimal number of a text box's text (see leadingNumber). The
// full-width digits, plus, minus and full stop and the ideographic space that
// a Japanese input method types read like their ASCII forms ("１２" is 12);
// no other character folds ("3²" is 3, "⑤" is 0). The text itself is not
// changed. Wider than 16 bits on purpose: callers compare it with the stock
// before narrowing.
std::int64_t numberFromText(const QString &text);

// The longest text the stake box holds: the limit Windows' own single-line
// text box has (and Qt's line edit, by default). It holds every stake's
// digits, sign and fraction many times over, so no text the rules can read
// differs from its cut; a paste past it is cut there, as the box then shows,
// instead of laid out whole again at every focus change.
inline constexpr int kStakeTextLimit = 32767;

// Decimal, minus sign when negative, no leading blank.
QString textFromNumber(std::int64_t n);

// At least three digits, zero-padded: 7 gives "007".
QString textFromNumber000(int n);

} // namespace platform
