// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Keeps a window of fixed size at its size when something maximises it or
// makes it full screen anyway: Qt 6.8's own GNOME title bar does on a
// double-click, whatever the window's size limits, and a desktop's shortcut
// or window menu may. The window asks at once to be normal again, so it is
// never drawn at another size. Minimising is left to the desktop. Call it in
// the window's constructor.
void keepSizeFixed(QWidget *window);

} // namespace platform
