// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Keeps the desktop's journal quiet while a screen reader follows the game.
// Qt's AT-SPI bridge warns on standard error, which a desktop session writes
// to the user's journal, each time a reader asks after an object the program
// has deleted: thousands of lines a game, as windows and boxes close. Those
// questions are the reader's normal traffic, so the game turns off that one
// category of Qt's messages (QT_LOGGING_RULES can still turn it on). Called by
// the program's main() alone: tests still hear the bridge.
void keepJournalQuiet();

} // namespace platform
