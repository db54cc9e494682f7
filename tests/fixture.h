// SPDX-License-Identifier: MIT
#pragma once

// Shared test seams: scripted random values, answered message boxes, and
// helpers to find the game's windows and run a flight to its end.

#include "boardprobe.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "messagebox.h"
#include "random.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <vector>

// The text a control shows the player: a button's or label's text, a frame's title.
inline QString captionOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
}

// Values handed out in order; past the script, a fixed middle value.
struct ScriptedRandom
{
    std::deque<float> values;
    ScriptedRandom()
    {
        platform::setRandomSource([this] {
            if (values.empty())
                return 0.5f;
            const float v = values.front();
            values.pop_front();
            return v;
        });
    }
    ~ScriptedRandom() { platform::setRandomSource({}); }
    // The draws that make the next spin show these digits. (Tests that need
    // a known pocket table arrange it (BoardProbe::arrange): no draws can
    // leave a value where makeDAI first put it.)
    void reels(int a, int b, int c)
    {
        for (int d : {a, b, c})
            values.push_back((static_cast<float>(d) + 0.5f) / 10.0f);
    }
};

// Records every box and answers it from a queue (OK boxes always OK).
struct MessageLog
{
    std::vector<platform::MsgRequest> boxes;
    std::deque<platform::MsgAnswer> answers;
    std::function<void()> whileOpen; // runs inside the box, as a nested loop would
    MessageLog()
    {
        platform::setMessageResponder([this](const platform::MsgRequest &r) {
            boxes.push_back(r);
            if (whileOpen)
                whileOpen();
            if (r.buttons == platform::MsgButtons::Ok)
                return platform::MsgAnswer::Ok;
            if (answers.empty())
                return platform::MsgAnswer::No;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~MessageLog() { platform::setMessageResponder({}); }
    QString lastText() const { return boxes.empty() ? QString() : boxes.back().text; }
};

// Lets the next box open for real, with no responder, and once it is up
// inside its own loop reads it as the player sees it and presses a button.
struct RealBox
{
    QString title, text;
    QString description; // what a screen reader reads first
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int seen = 0;
    QTimer probe;
    explicit RealBox(QMessageBox::StandardButton press)
    {
        platform::setMessageResponder({});
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [this, press] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            ++seen;
            title = box->windowTitle();
            text = box->text();
            description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
            icon = box->icon();
            buttons = box->standardButtons();
            // A box without that button still closes, so a fault cannot hang the suite.
            if (QAbstractButton *b = box->button(press))
                b->click();
            else
                box->reject();
        });
        probe.start();
    }
};

template <class W>
QList<W *> openWindows()
{
    QList<W *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
            found.append(x);
    return found;
}

// Runs deferred deletes so closed windows are really gone.
inline void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline void closeAllWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            delete w;
    settle();
}

// Ticks the flight timer until the ball rests; returns the steps taken.
inline int flyToRest(frmQuenlo *b, int limit = 100000)
{
    int steps = 0;
    QPointer<frmQuenlo> guard(b);
    const BoardProbe board(b);
    while (guard && board.timTama->isActive() && steps < limit) {
        board.timTama_Timer();
        ++steps;
    }
    return steps;
}
