// SPDX-License-Identifier: MIT
// Linked with the game's own main(): the game as shipped, plus the probe.

#include "probe.h"

#include "frmQuenlo.h"
#include "frmTitle.h"
#include "messagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

frmQuenlo *board()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<frmQuenlo *>(w); b && b->isVisible())
            return b;
    return nullptr;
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
    side.leverTimer = [] { return board()->timLever; };
    side.pressLever = [] { board()->cmdShot_MouseDown(); };
    side.releaseLever = [] { board()->cmdShot_MouseUp(); };
    side.flightTimer = [] { return board()->timTama; };
    side.launch = [] {
        // A flight runs one step per unit of power.
        board()->power = bench::kFlightSteps;
        board()->cmdShot_Click();
    };
    bench::attach(std::move(side));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(attachToGame)
