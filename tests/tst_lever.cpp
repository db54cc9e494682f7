// SPDX-License-Identifier: MIT
// The lever under hands that do several things at once: a pointer held on the
// launch button while the keyboard launches, through a flight into the slot,
// and a lever whose timer goes on ticking while a refusal box is read.

#include "frmQuenlo.h"
#include "gamebutton.h"
#include "messagebox.h"
#include "module1.h"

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
        board->show();
        board->DAI.fill(rules::Empty);
        board->DAI[0] = rules::Bonus;
        board->drawDAI();
        board->txtShotTama->setText(QStringLiteral("1"));

        QTest::mousePress(board->cmdShot, button);
        QVERIFY(board->leverOn);
        QTest::keyClick(board->cmdShot, Qt::Key_Space);
        QVERIFY(board->timTama->isActive());
        // The launch let go of the lever: one lap, back to cell 0.
        for (int step = 0; step < 10; ++step)
            board->timTama_Timer();
        QVERIFY(!board->timTama->isActive());
        QCOMPARE(board->tamaPos, 0);
        QCOMPARE(board->power, 0);
        QVERIFY(board->slotOn);

        const auto power = board->power;
        QTest::mouseRelease(board->cmdShot, button);
        QVERIFY(!board->leverOn);
        QVERIFY(!board->timLever->isActive());
        board->timLever_Timer();
        QCOMPARE(board->power, power);

        board->cmdShot_Click(); // stop the slot
        QVERIFY(!board->slotOn);
        QVERIFY(!board->timLever->isActive());
        QCOMPARE(board->power, power);
    }

    // A refused click comes while the pointer is still down (its release is
    // reported after it), and the charging timer goes on firing inside the
    // box's loop for as long as the player reads it: the lever must already
    // have stopped, or the next shot flies further than the player charged.
    void refusalBoxStopsTheLever()
    {
        auto board = std::make_unique<frmQuenlo>();
        board->show();
        board->txtShotTama->setText(QStringLiteral("0"));
        int boxes = 0;
        platform::setMessageResponder([&](const platform::MsgRequest &) {
            ++boxes;
            for (int tick = 0; tick < 25; ++tick)
                board->timLever_Timer();
            return platform::MsgAnswer::Ok;
        });

        QTest::mousePress(board->cmdShot, Qt::LeftButton);
        for (int tick = 0; tick < 3; ++tick)
            board->timLever_Timer();
        QCOMPARE(int(board->power), 3);
        QTest::mouseRelease(board->cmdShot, Qt::LeftButton); // the click opens the box
        QCOMPARE(boxes, 1);
        QCOMPARE(int(board->power), 3 + rules::kReleasePower);
        QVERIFY(!board->timTama->isActive());
    }
};

QTEST_MAIN(tst_lever)
#include "tst_lever.moc"
