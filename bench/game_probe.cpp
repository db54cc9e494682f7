// SPDX-License-Identifier: MIT
// Linked with the game's own main(): the game as shipped, plus the probe.

#include "probe.h"

#include "boardprobe.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "gamebutton.h"
#include "messagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

BoardProbe board()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<frmQuenlo *>(w); b && b->isVisible())
            return BoardProbe(b);
    std::abort();
}

void attachToGame()
{
    // A game that ends on this shot must not wait for a player.
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::Yes; });
    bench::Side side;
    side.openBoard = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *title = qobject_cast<frmTitle *>(w); title && title->isVisible())
                return title->cmdPlay->click();
        std::abort();
    };
    side.isBoard = [](const QWidget *w) { return qobject_cast<const frmQuenlo *>(w) != nullptr; };
    side.leverTimer = [] { return board().timLever; };
    // The launch button's own signals, as a pointer raises them.
    side.pressLever = [] { emit board().cmdShot->mouseDown(); };
    side.releaseLever = [] { emit board().cmdShot->mouseUp(); };
    side.flightTimer = [] { return board().timTama; };
    side.launch = [] {
        // A flight runs one step per unit of power.
        board().arrange([](Game::State &s) { s.power = bench::kFlightSteps; });
        emit board().cmdShot->activated();
    };
    bench::attach(std::move(side));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(attachToGame)
