// SPDX-License-Identifier: MIT
// The lever under hands that do several things at once: a pointer held on the
// launch button while the keyboard launches, through a flight into the slot,
// a lever whose timer goes on ticking while a refusal box is read, and a key
// held long enough for the keyboard to repeat it.

#include "boardprobe.h"
#include "frmQuenlo.h"
#include "gamebutton.h"
#include "keystate.h"
#include "messagebox.h"
#include "module1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

class tst_lever : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Module1::diff = 0;
        Module1::utidome = 100;
        platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::Yes; });
    }
    void cleanup() { platform::setMessageResponder({}); }

    void releaseDuringSlotLetsGo_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("primary") << Qt::LeftButton;
        QTest::newRow("secondary") << Qt::RightButton;
    }

    // Held, launched with Space, landed on the bonus, let go while the reels
    // turn: the lever must stop charging.
    void releaseDuringSlotLetsGo()
    {
        QFETCH(Qt::MouseButton, button);
        auto board = std::make_unique<frmQuenlo>();
        const BoardProbe ui(board.get());
        board->show();
        ui.arrange([](Game::State &s) {
            s.DAI.fill(rules::Empty);
            s.DAI[0] = rules::Bonus;
        });
        ui.txtShotTama->setText(QStringLiteral("1"));

        QTest::mousePress(ui.cmdShot, button);
        QVERIFY(ui.state().leverOn);
        QTest::keyClick(ui.cmdShot, Qt::Key_Space);
        QVERIFY(ui.timTama->isActive());
        // The launch let go of the lever: one lap, back to cell 0.
        for (int step = 0; step < 10; ++step)
            ui.timTama_Timer();
        QVERIFY(!ui.timTama->isActive());
        QCOMPARE(ui.state().tamaPos, 0);
        QCOMPARE(ui.state().power, 0);
        QVERIFY(ui.state().slotOn);

        const auto power = ui.state().power;
        QTest::mouseRelease(ui.cmdShot, button);
        QVERIFY(!ui.state().leverOn);
        QVERIFY(!ui.timLever->isActive());
        ui.timLever_Timer();
        QCOMPARE(ui.state().power, power);

        emit ui.cmdShot->activated(); // stop the slot
        QVERIFY(!ui.state().slotOn);
        QVERIFY(!ui.timLever->isActive());
        QCOMPARE(ui.state().power, power);
    }

    // A refused click comes while the pointer is still down (its release is
    // reported after it), and the charging timer goes on firing inside the
    // box's loop for as long as the player reads it: the lever must already
    // have stopped, or the next shot flies further than the player charged.
    void refusalBoxStopsTheLever()
    {
        auto board = std::make_unique<frmQuenlo>();
        const BoardProbe ui(board.get());
        board->show();
        ui.txtShotTama->setText(QStringLiteral("0"));
        int boxes = 0;
        platform::setMessageResponder([&](const platform::MsgRequest &) {
            ++boxes;
            for (int tick = 0; tick < 25; ++tick)
                ui.timLever_Timer();
            return platform::MsgAnswer::Ok;
        });

        QTest::mousePress(ui.cmdShot, Qt::LeftButton);
        for (int tick = 0; tick < 3; ++tick)
            ui.timLever_Timer();
        QCOMPARE(int(ui.state().power), 3);
        QTest::mouseRelease(ui.cmdShot, Qt::LeftButton); // the click opens the box
        QCOMPARE(boxes, 1);
        QCOMPARE(int(ui.state().power), 3 + rules::kReleasePower);
        QVERIFY(!ui.timTama->isActive());
    }

    // A refused launch changes nothing but shows its box. The box is read
    // with nothing charging; a lever still held when it closes goes on
    // charging, and its release still adds its 10. On X11 the box takes the
    // pointer, so a release while it is open never reaches the button: the
    // button must count it once the box has closed.
    void refusedLaunchLeavesTheLeverAsItWas_data()
    {
        QTest::addColumn<bool>("pressFirst");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("bySpace");
        QTest::addColumn<bool>("letGoBehindTheBox");
        QTest::addColumn<bool>("heldAfterTheBox");
        QTest::addColumn<int>("powerAfterTheBox");
        QTest::addColumn<int>("powerAtTheEnd");
        QTest::addColumn<bool>("letGoOffTheButton");
        // 3 ticks before the launch, 25 while the box is open (none count),
        // then 4 more after it and, where the pointer still holds, its release.
        QTest::newRow("pointer release refused")
            << true << Qt::LeftButton << false << false << false << 3 + 10 << 3 + 10 << false;
        QTest::newRow("Space refused while the pointer holds")
            << true << Qt::LeftButton << true << false << true << 3 << 3 + 4 + 10 << false;
        QTest::newRow("Space refused while the secondary button holds")
            << true << Qt::RightButton << true << false << true << 3 << 3 + 4 + 10 << false;
        QTest::newRow("Space refused while the pointer holds, let go behind the box")
            << true << Qt::LeftButton << true << true << false << 3 + 10 << 3 + 10 << false;
        QTest::newRow("Space refused with nothing held")
            << false << Qt::LeftButton << true << false << false << 0 << 0 << false;
        // The box took the pointer, so Qt no longer sends its release to the
        // button it was pressed on: let go anywhere else, it must still come
        // to the button that holds the lever.
        QTest::newRow("Space refused while the pointer holds, let go off the button")
            << true << Qt::LeftButton << true << false << true << 3 << 3 + 4 + 10 << true;
        QTest::newRow("Space refused while the secondary button holds, let go off the button")
            << true << Qt::RightButton << true << false << true << 3 << 3 + 4 + 10 << true;
    }

    void refusedLaunchLeavesTheLeverAsItWas()
    {
        QFETCH(bool, pressFirst);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, bySpace);
        QFETCH(bool, letGoBehindTheBox);
        QFETCH(bool, heldAfterTheBox);
        QFETCH(int, powerAfterTheBox);
        QFETCH(int, powerAtTheEnd);
        QFETCH(bool, letGoOffTheButton);

        auto board = std::make_unique<frmQuenlo>();
        const BoardProbe ui(board.get());
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board.get()));
        ui.txtShotTama->setText(QStringLiteral("11"));
        // Where the pointer's release goes while the box holds it: not to the board.
        QWidget elsewhere;
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        int boxes = 0;
        platform::setMessageResponder([&](const platform::MsgRequest &) {
            ++boxes;
            for (int tick = 0; tick < 25; ++tick)
                ui.timLever_Timer();
            if (letGoBehindTheBox)
                QTest::mouseRelease(&elsewhere, button);
            return platform::MsgAnswer::Ok;
        });

        if (pressFirst) {
            QTest::mousePress(ui.cmdShot, button);
            for (int tick = 0; tick < 3; ++tick)
                ui.timLever_Timer();
        }
        if (bySpace)
            QTest::keyClick(ui.cmdShot, Qt::Key_Space);
        else
            QTest::mouseRelease(ui.cmdShot, button);
        QCOMPARE(boxes, 1);
        QCOMPARE(int(ui.state().power), powerAfterTheBox);
        QCOMPARE(ui.state().leverOn, heldAfterTheBox);
        QCOMPARE(ui.timLever->isActive(), heldAfterTheBox);

        for (int tick = 0; tick < 4; ++tick)
            ui.timLever_Timer();
        if (heldAfterTheBox && letGoOffTheButton) {
            // As the window system sends it: to the window, over the stock's caption.
            const QPoint off = ui.Label1->geometry().center();
            QVERIFY(!ui.cmdShot->geometry().contains(off));
            QTest::mouseRelease(board->windowHandle(), button, {}, off);
        } else if (heldAfterTheBox) {
            QTest::mouseRelease(ui.cmdShot, button);
        }
        QCOMPARE(int(ui.state().power), powerAtTheEnd);
        QVERIFY(!ui.state().leverOn);
        QVERIFY(!ui.timLever->isActive());
        QVERIFY(!ui.timTama->isActive());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(boxes, 1);
    }

    void heldDownKeyIsOneHoldWhateverItsRepeatsSay_data()
    {
        QTest::addColumn<QList<int>>("ticks"); // lever ticks between the repeats
        QTest::addColumn<bool>("marked");      // whether Qt marks the repeats as such
        QTest::newRow("no repeat") << QList<int>{12} << false;
        QTest::newRow("repeats marked") << QList<int>{7, 0, 1, 1, 3} << true;
        QTest::newRow("one repeat unmarked") << QList<int>{7, 5} << false;
        QTest::newRow("repeats unmarked between every tick") << QList<int>{7, 1, 1, 1, 1, 1, 1, 1, 1} << false;
        QTest::newRow("repeats unmarked before the first tick") << QList<int>{0, 0, 0, 4} << false;
    }

    // Held for k lever ticks and let go, the Down key charges k + 10, however
    // the keyboard's auto-repeat reaches the button: a release and a press for
    // each repeat, which Qt on X11 does not always mark as repeated. Marked or
    // not, the keyboard still holds the key until its real release.
    void heldDownKeyIsOneHoldWhateverItsRepeatsSay()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(bool, marked);
        bool keyDown = false;
        platform::setKeyStateSource([&](const QKeyEvent &) { return keyDown; });
        auto board = std::make_unique<frmQuenlo>();
        const BoardProbe ui(board.get());
        board->show();
        QVERIFY(QTest::qWaitForWindowActive(board.get()));
        QCOMPARE(QApplication::focusWidget(), ui.cmdShot);

        keyDown = true;
        QTest::keyPress(ui.cmdShot, Qt::Key_Down);
        int held = 0;
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            if (i > 0) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), marked);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), marked);
                QApplication::sendEvent(ui.cmdShot, &release);
                QApplication::sendEvent(ui.cmdShot, &press);
            }
            QVERIFY(ui.state().leverOn);
            QVERIFY(ui.timLever->isActive());
            for (int t = 0; t < ticks[i]; ++t)
                ui.timLever_Timer();
            held += ticks[i];
        }
        keyDown = false;
        QTest::keyRelease(ui.cmdShot, Qt::Key_Down);
        platform::setKeyStateSource({});
        QVERIFY(!ui.state().leverOn);
        QVERIFY(!ui.timLever->isActive());
        QCOMPARE(int(ui.state().power), held + rules::kReleasePower);
        QVERIFY(!ui.timTama->isActive());
    }
};

QTEST_MAIN(tst_lever)
#include "tst_lever.moc"
