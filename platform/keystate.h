// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QKeyEvent;

namespace platform {

// Whether the keyboard still holds down the key of a release that Qt does not
// mark as auto-repeated. On X11 a held key repeats as a release and a press
// with the same time; Qt marks the pair as repeated only if the press has
// already reached it when it handles the release, which now and then it has
// not, so a key held for seconds may seem let go and pressed again. The X
// server knows the key is down. Elsewhere Qt's mark is right, and this is false.
bool keyStillDown(const QKeyEvent &release);

// Tests say what the keyboard holds; an empty function brings the platform back.
using KeyStateSource = std::function<bool(const QKeyEvent &release)>;
void setKeyStateSource(KeyStateSource source);

} // namespace platform
