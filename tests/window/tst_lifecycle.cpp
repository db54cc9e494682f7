// SPDX-License-Identifier: MIT
// Windows coming and going: a close request in each state the board can be
// in, and a thousand games started and closed in a row.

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

template <class W>
int liveWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<W *>(w) != nullptr;
    return n;
}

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
    for (QWindow *w : QGuiApplication::allWindows())
        if (!w->parent())
            n += objectsUnder(w);
    return n;
}

// What the event loop does between two inputs, less the clock.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Frozen
{
    frmQuenlo::Count tama, power, tamaPos;
    bool leverOn, slotOn;
    QString reels, stock;
    bool operator==(const Frozen &) const = default;
};

Frozen freeze(const frmQuenlo *b)
{
    return {b->tama, b->power, b->tamaPos, b->leverOn, b->slotOn, b->labSlot->text(), b->labTama->text()};
}

void placeAtStart(frmQuenlo *b, rules::Picture pocket)
{
    b->DAI.fill(rules::Empty);
    b->DAI[0] = pocket;
    b->DAI[5] = pocket == rules::Bonus ? rules::Win : rules::Bonus;
    b->drawDAI();
}

// A keyboard launch with no power makes one lap and rests where it began.
void launchOneLap(frmQuenlo *b, const QString &stake)
{
    b->txtShotTama->setText(stake);
    QTest::keyClick(b->cmdShot, Qt::Key_Space);
    for (int i = 0; i < 10 && b->timTama->isActive(); ++i)
        b->timTama_Timer();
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
        platform::setRandomSource({});
    }

    void closeInEveryState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<platform::MsgAnswer>("answer");
        QTest::newRow("idle") << State::Idle << platform::MsgAnswer::Ok;
        QTest::newRow("charging") << State::Charging << platform::MsgAnswer::Ok;
        QTest::newRow("flying") << State::Flying << platform::MsgAnswer::Ok;
        QTest::newRow("slot running") << State::Slot << platform::MsgAnswer::Ok;
        QTest::newRow("stake refused, box open") << State::StakeBox << platform::MsgAnswer::Ok;
        QTest::newRow("game lost, box open, Yes") << State::LostBox << platform::MsgAnswer::Yes;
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
        title->optDiff[2]->setChecked(true);
        title->optUtidome[2]->setChecked(true);
        title->cmdPlay_Click();
        settle();
        QVERIFY(title.isNull());
        const auto boards = visibleWindows<frmQuenlo>();
        QCOMPARE(boards.size(), std::size_t{1});
        QPointer<frmQuenlo> board = boards.front();
        QSignalSpy unloaded(board.data(), &frmQuenlo::unloaded);

        bool boxSeen = false;
        const bool viaBox = state == State::StakeBox || state == State::LostBox || state == State::WonBox
                         || state == State::SlotEndBox;
        if (viaBox) {
            platform::setMessageResponder([&](const platform::MsgRequest &) {
                boxSeen = true;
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
            QTest::mousePress(board->cmdShot, Qt::LeftButton);
            board->timLever_Timer();
            QVERIFY(board->timLever->isActive());
            break;
        case State::Flying:
            board->txtShotTama->setText(QStringLiteral("1"));
            QTest::keyClick(board->cmdShot, Qt::Key_Space);
            board->timTama_Timer();
            QVERIFY(board->timTama->isActive());
            break;
        case State::Slot:
            placeAtStart(board, rules::Bonus);
            launchOneLap(board, QStringLiteral("1"));
            board->timSlot_Timer();
            QVERIFY(board->slotOn);
            QVERIFY(board->timSlot->isActive());
            break;
        case State::StakeBox:
            board->txtShotTama->setText(QStringLiteral("0"));
            QTest::keyClick(board->cmdShot, Qt::Key_Space);
            break;
        case State::LostBox:
            placeAtStart(board, rules::Empty);
            launchOneLap(board, QStringLiteral("10"));
            break;
        case State::WonBox:
            board->tama = 999;
            placeAtStart(board, rules::Win);
            launchOneLap(board, QStringLiteral("1"));
            break;
        case State::SlotEndBox:
            board->tama = 1;
            placeAtStart(board, rules::Bonus);
            launchOneLap(board, QStringLiteral("1"));
            QVERIFY(board->slotOn);
            board->timSlot_Timer();
            board->cmdShot_Click();
            break;
        }
        if (viaBox) {
            QVERIFY(boxSeen);
            // The waiting close runs once the box's handler is done.
            QCoreApplication::sendPostedEvents();
        } else {
            board->close();
        }
        if (QTest::currentTestFailed())
            return;

        QVERIFY(!board.isNull()); // deletion is deferred to the event loop
        QCOMPARE(unloaded.count(), 1);
        QVERIFY(!board->isVisible());
        QVERIFY(!board->timLever->isActive());
        QVERIFY(!board->timTama->isActive());
        QVERIFY(!board->timSlot->isActive());

        // A tick the clock still held for it changes nothing.
        const Frozen before = freeze(board);
        board->timLever_Timer();
        board->timTama_Timer();
        board->timSlot_Timer();
        QVERIFY(freeze(board) == before);

        settle();
        QVERIFY(board.isNull());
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
        platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
        frmTitle::open();
        auto cycle = [](int i) {
            const auto titles = visibleWindows<frmTitle>();
            QCOMPARE(titles.size(), std::size_t{1});
            titles.front()->cmdPlay_Click();
            settle();
            const auto boards = visibleWindows<frmQuenlo>();
            QCOMPARE(boards.size(), std::size_t{1});
            frmQuenlo *b = boards.front();
            switch (i % 5) {
            case 0: break;
            case 1: QTest::mousePress(b->cmdShot, Qt::LeftButton); break;
            case 2:
                QTest::keyClick(b->cmdShot, Qt::Key_Space);
                b->timTama_Timer();
                break;
            case 3:
                placeAtStart(b, rules::Bonus);
                launchOneLap(b, QStringLiteral("1"));
                break;
            default:
                // Lost, and No closes the board by itself.
                placeAtStart(b, rules::Empty);
                launchOneLap(b, QStringLiteral("10"));
                break;
            }
            if (b->isVisible())
                b->close();
            settle();
        };
        for (int i = 0; i < 10; ++i) {
            cycle(i);
            if (QTest::currentTestFailed())
                return;
        }
        const int widgets = QApplication::allWidgets().size();
        const int windows = QGuiApplication::allWindows().size();
        const int objects = liveObjects();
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

QTEST_MAIN(tst_lifecycle)
#include "tst_lifecycle.moc"
