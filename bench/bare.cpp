// SPDX-License-Identifier: MIT
// The baseline: a bare Qt Widgets window with one label, started and measured
// exactly as the game is. The label shows Japanese, as every game window does.

#include "probe.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <memory>

namespace {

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
        g_board = new QWidget;
        g_board->setAttribute(Qt::WA_DeleteOnClose);
        g_board->setFixedSize(313, 438);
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
    auto *w = new QLabel(QStringLiteral("クエンロゲーム"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The settings window's size, as the bare board has the board's: filling
    // and handing on the pixels of a larger window takes time that no code of
    // the game could save.
    w->setFixedSize(310, 255);
    w->show();
    return QApplication::exec();
}
