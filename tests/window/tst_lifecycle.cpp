// SPDX-License-Identifier: MIT
// Windows coming and going: a close request in each state the board can be
// in, and a thousand games started and closed in a row.

#include "boardprobe.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "gamebutton.h"
#include "messagebox.h"
#include "module1.h"
#include "random.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// Drives the real settings and board windows through closes at awkward moments and checks that a
// board goes away once and a new settings window takes its place. One test puts the board into a
// chosen state, closes it directly or from inside an open message box, then checks timers, signals
// and surviving windows. The other repeats start and close, comparing object counts with a
// baseline taken after warm-up. Timer handlers are called by hand, and settle() delivers posted
// events and deferred deletions, so a closed window stays reachable until settle() runs.
enum class State { Idle, Charging, Flying, Slot, StakeBox, LostBox, WonBox, SlotEndBox };

template <class W>
std::vector<W *> visibleWindows()
{
    std::vector<W *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
            out.push_back(x);
    return out;
}

// Counts hidden windows as well as visible ones, so a window that was closed but never deleted
// still shows up here.
template <class W>
int liveWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<W *>(w) != nullptr;
    return n;
}

// Counts the object itself plus its descendants at any depth: a parent with two childless children
// gives 3.
int objectsUnder(const QObject *o)
{
    int n = 1;
    for (const QObject *c : o->children())
        n += objectsUnder(c);
    return n;
}

// Every object the application can still reach: its own tree, each
// top-level widget's and each platform window's.
int liveObjects()
{
    int n = objectsUnder(QCoreApplication::instance());
    for (QWidget *w : QApplication::topLevelWidgets())
        n += objectsUnder(w);
    // Child platform windows are skipped here because the recursion reaches them through their
    // parent window.
    for (QWindow *w : QGuiApplication::allWindows())
        if (!w->parent())
            n += objectsUnder(w);
    return n;
}

// What the event loop does between two inputs, less the clock.
void settle()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletions need to be asked for by type, since the plain call leaves them queued
    // when no event loop has been entered. They come second so that a deleteLater() issued by an
    // event delivered above is carried out in the same settle().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The defaulted comparison covers all the members, so a field added here is checked without
// further code.
struct Frozen
{
    rules::Count tama, power, tamaPos;
    bool leverOn, slotOn;
    QString reels, stock;
    bool operator==(const Frozen &) const = default;
};

Frozen freeze(const BoardProbe &b)
{
    const auto &s = b.state();
    return {s.tama, s.power, s.tamaPos, s.leverOn, s.slotOn, b.labSlot->text(), b.labTama->text()};
}

// Keeps exactly one Bonus on the table whichever pocket is asked for: Bonus at cell 0 puts Win at
// cell 5, while Empty or Win at cell 0 puts Bonus at cell 5. Cell 0 is where a ball launched
// without power from the start comes to rest.
void placeAtStart(const BoardProbe &b, rules::Picture pocket)
{
    b.arrange([pocket](Game::State &s) {
        s.DAI.fill(rules::Empty);
        s.DAI[0] = pocket;
        s.DAI[5] = pocket == rules::Bonus ? rules::Win : rules::Bonus;
    });
}

// A keyboard launch with no power makes one lap and rests where it began.
void launchOneLap(const BoardProbe &b, const QString &stake)
{
    b.txtShotTama->setText(stake);
    QTest::keyClick(b.cmdShot, Qt::Key_Space);
    // The limit of 10 ticks keeps a flight that fails to land from hanging the test.
    for (int i = 0; i < 10 && b.timTama->isActive(); ++i)
        b.timTama_Timer();
}

} // namespace

class tst_lifecycle : public QObject
{
    Q_OBJECT

private:
    // Reels 0, 1, 2: no pair.
    int m_draw = 0;

private slots:
    void init()
    {
        m_draw = 0;
        // Yields 0.05, 0.15, up to 0.95 and then repeats, so three draws in a row fall into three
        // different tenths even across the wrap (0.95, 0.05, 0.15).
        platform::setRandomSource([this] { return static_cast<float>((m_draw++ % 10) * 0.1 + 0.05); });
        platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::Yes; });
    }

    void cleanup()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (!w->parentWidget())
                delete w;
        settle();
        platform::setMessageResponder({});
        // The source set in init() captures this, so it must not outlive the test object.
        platform::setRandomSource({});
    }

    void closeInEveryState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<platform::MsgAnswer>("answer");
        // In the rows without a box the answer column is not used; Ok merely fills it.
        QTest::newRow("idle") << State::Idle << platform::MsgAnswer::Ok;
        QTest::newRow("charging") << State::Charging << platform::MsgAnswer::Ok;
        QTest::newRow("flying") << State::Flying << platform::MsgAnswer::Ok;
        QTest::newRow("slot running") << State::Slot << platform::MsgAnswer::Ok;
        QTest::newRow("stake refused, box open") << State::StakeBox << platform::MsgAnswer::Ok;
        QTest::newRow("game lost, box open, Yes") << State::LostBox << platform::MsgAnswer::Yes;
        // With No the board has its own reason to close besides the request already waiting, yet
        // unloaded must still come once.
        QTest::newRow("game lost, box open, No") << State::LostBox << platform::MsgAnswer::No;
        QTest::newRow("game won, box open, Yes") << State::WonBox << platform::MsgAnswer::Yes;
        QTest::newRow("lost at the slot, box open, Yes") << State::SlotEndBox << platform::MsgAnswer::Yes;
        QTest::newRow("lost at the slot, box open, No") << State::SlotEndBox << platform::MsgAnswer::No;
    }

    // Whatever the board is doing, a close request ends it for good and
    // brings back a new settings window, once.
    void closeInEveryState()
    {
        QFETCH(State, state);
        QFETCH(platform::MsgAnswer, answer);

        QPointer<frmTitle> title = frmTitle::open();
        // The last option of both groups is chosen so that the check for the first options at the
        // end can tell a new window from one that kept its choices.
        title->optDiff[2]->setChecked(true);
        title->optUtidome[2]->setChecked(true);
        title->cmdPlay_Click();
        settle();
        QVERIFY(title.isNull());
        const auto boards = visibleWindows<frmQuenlo>();
        QCOMPARE(boards.size(), std::size_t{1});
        QPointer<frmQuenlo> board = boards.front();
        QSignalSpy unloaded(board.data(), &frmQuenlo::unloaded);
        const BoardProbe ui(board);

        bool boxSeen = false;
        const bool viaBox = state == State::StakeBox || state == State::LostBox || state == State::WonBox
                         || state == State::SlotEndBox;
        if (viaBox) {
            platform::setMessageResponder([&](const platform::MsgRequest &) {
                boxSeen = true;
                // The checks below sit in a void lambda because a failing QVERIFY returns without
                // a value, while the responder has to return an answer.
                board->close();
                // The close waits for the answer.
                [&] {
                    QVERIFY(board->isVisible());
                    QCOMPARE(unloaded.count(), 0);
                    QCOMPARE(visibleWindows<frmTitle>().size(), std::size_t{0});
                }();
                return answer;
            });
        }

        switch (state) {
        case State::Idle: break;
        case State::Charging:
            QTest::mousePress(ui.cmdShot, Qt::LeftButton);
            ui.timLever_Timer();
            QVERIFY(ui.timLever->isActive());
            break;
        case State::Flying:
            ui.txtShotTama->setText(QStringLiteral("1"));
            QTest::keyClick(ui.cmdShot, Qt::Key_Space);
            ui.timTama_Timer();
            QVERIFY(ui.timTama->isActive());
            break;
        case State::Slot:
            placeAtStart(ui, rules::Bonus);
            launchOneLap(ui, QStringLiteral("1"));
            ui.timSlot_Timer();
            QVERIFY(ui.state().slotOn);
            QVERIFY(ui.timSlot->isActive());
            break;
        case State::StakeBox:
            // A stake of 0 is refused, which opens the box without a flight.
            ui.txtShotTama->setText(QStringLiteral("0"));
            QTest::keyClick(ui.cmdShot, Qt::Key_Space);
            break;
        case State::LostBox:
            placeAtStart(ui, rules::Empty);
            // Ten balls are the whole opening stock, so resting on an Empty pocket loses the game.
            launchOneLap(ui, QStringLiteral("10"));
            break;
        case State::WonBox:
            // The cap chosen above is 1000, so at 999 a win with a single ball is enough to reach
            // it.
            ui.arrange([](Game::State &s) { s.tama = 999; });
            placeAtStart(ui, rules::Win);
            launchOneLap(ui, QStringLiteral("1"));
            break;
        case State::SlotEndBox:
            // The last ball is staked, but the Bonus pocket starts the slot before the game is
            // decided. One tick spins reels without a pair, and activating the button then stops
            // the slot and loses.
            ui.arrange([](Game::State &s) { s.tama = 1; });
            placeAtStart(ui, rules::Bonus);
            launchOneLap(ui, QStringLiteral("1"));
            QVERIFY(ui.state().slotOn);
            ui.timSlot_Timer();
            emit ui.cmdShot->activated();
            break;
        }
        if (viaBox) {
            // Without this, a board that never opened its box would skip the checks inside the
            // responder unnoticed.
            QVERIFY(boxSeen);
            // The waiting close runs once the box's handler is done.
            QCoreApplication::sendPostedEvents();
        } else {
            board->close();
        }
        // A failure inside the responder's lambda left just that lambda, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;

        QVERIFY(!board.isNull()); // deletion is deferred to the event loop
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(!board->isVisible());
        QVERIFY(!ui.timLever->isActive());
        QVERIFY(!ui.timTama->isActive());
        QVERIFY(!ui.timSlot->isActive());

        // A tick the clock still held for it changes nothing.
        const Frozen before = freeze(ui);
        ui.timLever_Timer();
        ui.timTama_Timer();
        ui.timSlot_Timer();
        QVERIFY(freeze(ui) == before);

        settle();
        QVERIFY(board.isNull());
        // Counted again after settling, to catch a second unload from a close that was still
        // queued.
        QCOMPARE(unloaded.count(), 1);
        QCOMPARE(liveWindows<frmQuenlo>(), 0);
        const auto titles = visibleWindows<frmTitle>();
        QCOMPARE(titles.size(), std::size_t{1});
        QCOMPARE(liveWindows<frmTitle>(), 1);
        frmTitle *fresh = titles.front();
        QVERIFY(fresh->optDiff[0]->isChecked());
        QVERIFY(fresh->optUtidome[0]->isChecked());
        QCOMPARE(fresh->optUtidome[2]->text(), QStringLiteral("1000個"));
    }

    // A thousand games started and closed, each in a different state, leave
    // as many objects and windows as the first few did.
    void startCloseCycles()
    {
        // No makes the lost game in the default case close its board rather than restart it.
        platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
        frmTitle::open();
        // A failed check returns from this lambda alone, which is why both loops below ask
        // currentTestFailed() after a cycle.
        auto cycle = [](int i) {
            const auto titles = visibleWindows<frmTitle>();
            QCOMPARE(titles.size(), std::size_t{1});
            titles.front()->cmdPlay_Click();
            settle();
            const auto boards = visibleWindows<frmQuenlo>();
            QCOMPARE(boards.size(), std::size_t{1});
            frmQuenlo *b = boards.front();
            const BoardProbe ui(b);
            switch (i % 5) {
            case 0: break;
            case 1: QTest::mousePress(ui.cmdShot, Qt::LeftButton); break;
            case 2:
                QTest::keyClick(ui.cmdShot, Qt::Key_Space);
                ui.timTama_Timer();
                break;
            case 3:
                placeAtStart(ui, rules::Bonus);
                launchOneLap(ui, QStringLiteral("1"));
                break;
            default:
                // Lost, and No closes the board by itself.
                placeAtStart(ui, rules::Empty);
                launchOneLap(ui, QStringLiteral("10"));
                break;
            }
            // The lost game has already closed its board. The raw pointer still holds at this
            // point because deletion waits for the settle() below.
            if (b->isVisible())
                b->close();
            settle();
        };
        // Ten cycles go through the five states twice, so objects created once on first use exist
        // before the baseline is taken.
        for (int i = 0; i < 10; ++i) {
            cycle(i);
            if (QTest::currentTestFailed())
                return;
        }
        const int widgets = QApplication::allWidgets().size();
        const int windows = QGuiApplication::allWindows().size();
        const int objects = liveObjects();
        // Runs i from 10 to 1009, which is 1000 cycles, 200 for each state. Both counts are taken
        // after a settled cycle with one settings window open, so they can be compared exactly.
        for (int i = 10; i < 1010; ++i) {
            cycle(i);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QCOMPARE(QGuiApplication::allWindows().size(), windows);
        QCOMPARE(liveObjects(), objects);
        QCOMPARE(liveWindows<frmQuenlo>(), 0);
        QCOMPARE(liveWindows<frmTitle>(), 1);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(tst_lifecycle)
#include "tst_lifecycle.moc"
