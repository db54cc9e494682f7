// SPDX-License-Identifier: MIT
#include "boardprobe.h"

#include "imagecell.h"

#include <QLabel>

// Forwards calls to the board's private handlers and game, which friendship opens to it. The
// control pointers are copied once here, after the board's constructor has built them.
BoardProbe::BoardProbe(frmQuenlo *board)
    : window(board), timSlot(board->timSlot), timLever(board->timLever), timTama(board->timTama),
      cmdTamaPlusMinus(board->cmdTamaPlusMinus), txtShotTama(board->txtShotTama), cmdShot(board->cmdShot),
      labMes(board->labMes), Label2(board->Label2), labSlot(board->labSlot), labTama(board->labTama),
      Label1(board->Label1), imgBall(board->imgBall), imgTable(board->imgTable), imgSample(board->imgSample)
{
}

void BoardProbe::timLever_Timer() const
{
    window->timLever_Timer();
}

void BoardProbe::timTama_Timer() const
{
    window->timTama_Timer();
}

void BoardProbe::timSlot_Timer() const
{
    window->timSlot_Timer();
}

const Game &BoardProbe::game() const
{
    return window->m_game;
}

void BoardProbe::arrange(const std::function<void(Game::State &)> &change) const
{
    change(window->m_game.arrange());
    const auto &s = window->m_game.state();
    for (int i = 0; i < rules::kCells; ++i) {
        const auto pocket = s.DAI[i];
        // Only indexes with a sprite are looked up: of the four, 3 shows its own picture, while -1
        // or 4 shows the empty one.
        const rules::Count shown = pocket >= 0 && pocket < rules::Count(imgSample.size()) ? pocket : rules::Count(rules::Empty);
        imgTable[i]->showPictureOf(*imgSample[shown]);
        imgBall[i]->showPictureOf(*imgSample[i == s.tamaPos ? rules::Ball : rules::Empty]);
    }
    window->dispTama();
}

// False also disables the launch button; stopSlot follows it with changeInput(true) to bring the
// inputs back.
void BoardProbe::modeSlot(bool inMode) const
{
    window->modeSlot(inMode);
}

void BoardProbe::checkPocket() const
{
    window->checkPocket();
}

void BoardProbe::checkResult() const
{
    // Without news a continuing game announces nothing; a finished one waits here for the
    // play-again answer.
    window->checkResult();
}
