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
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

// On X11 the X server is asked whether a key is still down; the suite runs
// there too (tests/system/tst_x11.sh) and presses the key on the server.
#if defined(QUENLO_TEST_XTEST) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#define QUENLO_PRESSES_X11_KEYS 1
#endif

namespace {

// The Down key under the player's finger, as the window system delivers it.
// Offscreen the button is told whether the keyboard still holds it; on X11 the
// X server holds it, pressed and let go through its XTEST extension, and the
// button asks the server itself. Its repeats are made here on both: a release
// and a press that Qt may or may not mark as repeated.
class DownKey
{
public:
    DownKey()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            platform::setKeyStateSource([this](const QKeyEvent &) { return m_down; });
            return;
        }
#ifdef QUENLO_PRESSES_X11_KEYS
        m_x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        // No repeats of the server's own: the test makes them, as many as it says.
        const uint32_t off = XCB_AUTO_REPEAT_MODE_OFF;
        xcb_change_keyboard_control(m_x11, XCB_KB_AUTO_REPEAT_MODE, &off);
        const xcb_setup_t *setup = xcb_get_setup(m_x11);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_x11, xcb_get_keyboard_mapping(m_x11, setup->min_keycode, uint8_t(count)), nullptr);
        if (map) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; i < count && !m_keycode; ++i)
                if (syms[i * map->keysyms_per_keycode] == kDownKeysym)
                    m_keycode = uint8_t(setup->min_keycode + i);
            std::free(map);
        }
#endif
    }
    ~DownKey()
    {
        if (m_down)
            release();
        platform::setKeyStateSource({});
    }
    // Whether this platform's keyboard can be played here.
    QString unplayable() const
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return {};
#ifdef QUENLO_PRESSES_X11_KEYS
        return m_keycode ? QString() : QStringLiteral("the X server maps no key to Down");
#else
        return QStringLiteral("built without XTEST (libxcb-xtest0-dev): no key can be pressed on the X server");
#endif
    }

    // The key goes down, on the widget with the focus.
    bool press() { return deliver(kXKeyPress, QEvent::KeyPress); }
    // One auto-repeat: a release and a press, while the key stays down.
    void repeat(bool marked)
    {
        for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent e(type, Qt::Key_Down, Qt::NoModifier, m_keycode, kDownKeysym, 0, QString(), marked);
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
    }
    // The key comes up.
    bool release() { return deliver(kXKeyRelease, QEvent::KeyRelease); }

private:
    static constexpr quint32 kDownKeysym = 0xff54; // XK_Down
    // The core protocol's codes of the two events, which XTEST fakes.
    static constexpr uint8_t kXKeyPress = 2, kXKeyRelease = 3;

    // Offscreen, the event is sent to the focused widget; on X11 the server
    // sends it there, and the test waits for it to arrive.
    bool deliver(uint8_t xType, QEvent::Type type)
    {
        m_down = type == QEvent::KeyPress;
#ifdef QUENLO_PRESSES_X11_KEYS
        if (m_x11) {
            Arrival arrival(type, m_keycode);
            xcb_test_fake_input(m_x11, xType, m_keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(m_x11);
            return QTest::qWaitFor([&] { return arrival.arrived; });
        }
#else
        Q_UNUSED(xType);
#endif
        if (type == QEvent::KeyPress)
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Down);
        else
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Down);
        return true;
    }

    // Sees the server's key event reach the program.
    struct Arrival : QObject
    {
        QEvent::Type type;
        quint32 keycode;
        bool arrived = false;
        Arrival(QEvent::Type t, quint32 k)
            : type(t)
            , keycode(k)
        {
            qApp->installEventFilter(this);
        }
        ~Arrival() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == type && static_cast<QKeyEvent *>(e)->nativeScanCode() == keycode)
                arrived = true;
            return false;
        }
    };

    bool m_down = false;
    quint32 m_keycode = 0;
#ifdef QUENLO_PRESSES_X11_KEYS
    xcb_connection_t *m_x11 = nullptr;
#endif
};

// A board in front, as the player meets it: on X11, with no window manager
// to give it the focus, it asks for the focus itself.
std::unique_ptr<frmQuenlo> boardInFront()
{
    auto board = std::make_unique<frmQuenlo>();
    board->show();
    board->activateWindow();
    if (!QTest::qWaitForWindowActive(board.get()))
        return nullptr;
    return board;
}

} // namespace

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
        DownKey key;
        QVERIFY2(key.unplayable().isEmpty(), qPrintable(key.unplayable()));
        auto board = boardInFront();
        QVERIFY(board);
        const BoardProbe ui(board.get());
        QCOMPARE(QApplication::focusWidget(), ui.cmdShot);

        QVERIFY(key.press());
        int held = 0;
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            if (i > 0)
                key.repeat(marked);
            QVERIFY(ui.state().leverOn);
            QVERIFY(ui.timLever->isActive());
            for (int t = 0; t < ticks[i]; ++t)
                ui.timLever_Timer();
            held += ticks[i];
        }
        QVERIFY(key.release());
        QVERIFY(!ui.state().leverOn);
        QVERIFY(!ui.timLever->isActive());
        QCOMPARE(int(ui.state().power), held + rules::kReleasePower);
        QVERIFY(!ui.timTama->isActive());
    }

    void downHeldOnAStakeButtonNeverPullsTheLever_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("marked"); // whether Qt marks the repeats as such
        for (const char *button : {"cmdTamaPlusMinus(1)", "cmdTamaPlusMinus(0)"})
            for (const bool marked : {true, false})
                QTest::addRow("%s, repeats %s", button, marked ? "marked" : "unmarked") << QString::fromLatin1(button)
                                                                                          << marked;
    }

    // Down on "+" or "-" moves the focus on, and from "-" on to the launch
    // button. Held there, the key's repeats follow the focus onto the launch
    // button, whose hold key it is: they are the same key still down, not a
    // new press, and must not pull the lever (nor its release let go of one).
    void downHeldOnAStakeButtonNeverPullsTheLever()
    {
        QFETCH(QString, button);
        QFETCH(bool, marked);
        DownKey key;
        QVERIFY2(key.unplayable().isEmpty(), qPrintable(key.unplayable()));
        auto board = boardInFront();
        QVERIFY(board);
        auto *launch = board->findChild<platform::GameButton *>(QStringLiteral("cmdShot"));
        auto *stake = board->findChild<QWidget *>(button);
        QVERIFY(launch && stake);
        stake->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), stake);
        QSignalSpy pulled(launch, &platform::GameButton::mouseDown);
        QSignalSpy letGo(launch, &platform::GameButton::mouseUp);

        QVERIFY(key.press());
        for (int i = 0; i < 6; ++i)
            key.repeat(marked);
        QCOMPARE(QApplication::focusWidget(), launch);
        QVERIFY(key.release());
        QCOMPARE(pulled.count(), 0);
        QCOMPARE(letGo.count(), 0);
        // The lever is free: a Down pressed now on the launch button pulls it.
        QVERIFY(key.press());
        QCOMPARE(pulled.count(), 1);
        QVERIFY(key.release());
        QCOMPARE(letGo.count(), 1);
    }
};

QTEST_MAIN(tst_lever)
#include "tst_lever.moc"
