// SPDX-License-Identifier: MIT
#pragma once

// Shared test seams: scripted random values, answered message boxes, and
// helpers to find the game's windows and run a flight to its end.

#include "frmQuenlo.h"
#include "frmTitle.h"
#include "messagebox.h"
#include "random.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <vector>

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
    // a known pocket table set DAI directly: no draws can leave a value where
    // makeDAI first put it.)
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
    while (guard && b->timTama->isActive() && steps < limit) {
        b->timTama_Timer();
        ++steps;
    }
    return steps;
}
