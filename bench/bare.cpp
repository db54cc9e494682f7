// SPDX-License-Identifier: MIT
// A baseline, started and measured exactly as the game is: its two windows
// come from bare_label.cpp or bare_controls.cpp, its lever and flight are two
// plain timers.

#include "bare_windows.h"
#include "probe.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Drives two windows and two timers through the callbacks of a bench::Side, which it hands to
// bench::attach. attachToBare runs while QApplication is being constructed, so the Side is handed
// over before main makes the first window. g_board stays null until openBoard runs, and until then
// isBoard answers false for every window.
QWidget *g_board = nullptr;

void attachToBare()
{
    auto *lever = new QTimer;
    lever->setTimerType(Qt::PreciseTimer);
    lever->setInterval(100);
    auto *flight = new QTimer;
    flight->setTimerType(Qt::PreciseTimer);
    flight->setInterval(70);
    auto steps = std::make_shared<int>(0);
    QObject::connect(flight, &QTimer::timeout, flight, [flight, steps] {
        if (++*steps >= bench::kFlightSteps)
            flight->stop();
    });

    bench::Side side;
    side.openBoard = [] {
        g_board = bench::makeBoardWindow();
        g_board->setAttribute(Qt::WA_DeleteOnClose);
        // The board is shown before the others close: Qt by default quits the application when its
        // last visible window closes.
        g_board->show();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != g_board)
                w->close();
    };
    side.isBoard = [](const QWidget *w) { return g_board && w == g_board; };
    side.leverTimer = [lever] { return lever; };
    side.pressLever = [lever] { lever->start(); };
    side.releaseLever = [lever] { lever->stop(); };
    side.flightTimer = [flight] { return flight; };
    side.launch = [flight] { flight->start(); };
    bench::attach(std::move(side));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(attachToBare)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget *w = bench::makeFirstWindow();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return QApplication::exec();
}
