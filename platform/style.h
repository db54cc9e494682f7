// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Draws every window of the game with one style made for its fixed pixel
// layouts, in the desktop's colours, whatever style Qt would load for the
// desktop or the player names (-style, QT_STYLE_OVERRIDE). Qt's Fusion, which
// every Qt build has, with its radio and check indicators no taller than the
// smallest radio button of the layouts. Call it before a window is made; it
// does nothing the second time.
void useWindowStyle();

} // namespace platform
