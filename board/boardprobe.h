// SPDX-License-Identifier: MIT
#pragma once

// The way into a board for what is not the game: the tests, the bench's probe
// and tools/shoot_windows. The game itself only makes a board, preloads it and
// hears it close (frmQuenlo.h); nothing here is for it.
//
// A probe finds the board's controls under their own names, ticks its timers
// without a clock (a tick does nothing while its timer is stopped, as a real
// one would not come), reads its game, and sets up a position that playing
// would take long to reach. The buttons are pressed through their own
// signals or with QTest, so the board's wiring runs as a player's events run it.

#include "frmQuenlo.h"

#include <functional>

class BoardProbe
{
public:
    // A probe holds the board's controls as they were made; it is good for as
    // long as that board lives.
    explicit BoardProbe(frmQuenlo *board);

    frmQuenlo *const window;

    QTimer *const timSlot;
    QTimer *const timLever;
    QTimer *const timTama;
    const std::array<platform::GameButton *, 2> cmdTamaPlusMinus; // 0 "+", 1 "-"
    QLineEdit *const txtShotTama;
    platform::GameButton *const cmdShot;
    QLabel *const labMes;
    QLabel *const Label2;
    QLabel *const labSlot;
    QLabel *const labTama;
    QLabel *const Label1;
    const std::array<platform::ImageCell *, rules::kCells> imgBall;
    const std::array<platform::ImageCell *, rules::kCells> imgTable;
    const std::array<platform::ImageCell *, 4> imgSample;

    void timLever_Timer() const;
    void timTama_Timer() const;
    void timSlot_Timer() const;

    // The board's game as it stands.
    const Game &game() const;
    const Game::State &state() const { return game().state(); }

    // Writes a position into the board's game, then shows it as the board
    // would: each pocket, the ball in its cell and the stock. The result and
    // the reels keep what they show, and the controls their state.
    void arrange(const std::function<void(Game::State &)> &change) const;

    // The launch button as the slot's stop (true) or as itself again, the way
    // the bonus pocket and the stop turn it, for a look at the running slot.
    void modeSlot(bool inMode) const;
    // The pocket under the ball settled, and the end of the game asked, as a
    // resting ball brings them.
    void checkPocket() const;
    void checkResult() const;
};
