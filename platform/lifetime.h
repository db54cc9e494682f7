// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Runs the game until the player ends it, then closes every window still
// open (the quit button ends the loop with the settings window up) and
// returns the loop's status. A page's program never returns from its loop:
// there the end closes the windows and tells the page, which says so and
// offers a new game.
int runUntilQuit();

} // namespace platform
