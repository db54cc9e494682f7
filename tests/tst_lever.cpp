// SPDX-License-Identifier: MIT
// The lever under hands that do several things at once: a pointer held on the
// launch button while the keyboard launches, through a flight into the slot.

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
};

QTEST_MAIN(tst_lever)
#include "tst_lever.moc"
