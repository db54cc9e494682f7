// SPDX-License-Identifier: MIT
// A finger on a touch screen against the pointer: each gesture is played once
// with the mouse and once with a finger, and both must give the game the same
// press, activation and release, and the board the same charge and flight.

#include "fixture.h"
#include "gamebutton.h"
#include "module1.h"

#include <QLineEdit>
#include <QPointingDevice>
#include <QtTest>

#include <memory>

namespace {

// Names what happens between the first press and the last release; buttonHearsTheSame() plays it
// in its switch.
enum class Gesture {
    Tap,             // a quick click
    SlideOff,        // moves off the button, lifted outside
    SlideOffAndBack, // moves off and back on, lifted inside
    DisablesItself,  // the activation disables the button, as a launch does
    // Disabled from outside between press and release: no activation may follow, yet the release
    // must still be heard.
    DisabledWhileHeld,
    DoubleTap, // two taps in the double-click time
};

// Chooses the branch in Player and doubles as a test column, so each case runs once by either
// route.
enum class Hand { Pointer, Finger };

// One hand at a time on one widget, in the widget's coordinates.
struct Player
{
    Hand hand;
    // Touches are sent to the top-level window, so the finger's points are mapped into its
    // coordinates first.
    QWidget *window;
    // Used by the finger alone and not owned here; touchScreen() keeps it.
    QPointingDevice *screen;
    // The touch sequence is a temporary that sends its event when destroyed at the end of the
    // statement. Each call uses touch id 0, so press, move and release belong to one finger. With
    // the button at (10, 10), its point (50, 15) is sent as (60, 25).
    void press(QWidget *w, QPoint at)
    {
        if (hand == Hand::Pointer)
            QTest::mousePress(w, Qt::LeftButton, {}, at);
        else
            QTest::touchEvent(window, screen).press(0, w->mapTo(window, at), window);
    }
    void move(QWidget *w, QPoint to)
    {
        if (hand == Hand::Pointer) {
            // QTest::mouseMove sends no button state; a drag carries the held button.
            QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            // Sent straight to the widget even when the point lies outside it, as a widget holding
            // the mouse button keeps getting the moves of a drag.
            QApplication::sendEvent(w, &drag);
        } else {
            // The point may lie off the widget: (150, 80) on a button at (10, 10) becomes (160,
            // 90) in the window.
            QTest::touchEvent(window, screen).move(0, w->mapTo(window, to), window);
        }
    }
    void release(QWidget *w, QPoint at)
    {
        if (hand == Hand::Pointer)
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        else
            QTest::touchEvent(window, screen).release(0, w->mapTo(window, at), window);
    }
    void tap(QWidget *w)
    {
        const QPoint centre = w->rect().center();
        press(w, centre);
        release(w, centre);
    }
};

// The device is created on the first call and shared by the tests from then on, so later calls
// don't register another screen.
QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

const char *handName(Hand h)
{
    return h == Hand::Pointer ? "pointer" : "finger";
}

} // namespace

// Qt Test stores columns as meta types, so addColumn and QFETCH need both enums declared. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Hand)

class tst_touch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonHearsTheSame_data();
    void buttonHearsTheSame();
    void heldFingerChargesAndLaunches_data();
    void heldFingerChargesAndLaunches();
    void stakeByTouch_data();
    void stakeByTouch();
    void nothingTakesATouchInFlight();
    void settingsByTouch_data();
    void settingsByTouch();

private:
    frmQuenlo *openBoard();
    // Made anew by init() and deleted by cleanup(), so each row starts with an empty log.
    MessageLog *boxes = nullptr;
};

void tst_touch::init()
{
    // These tests open the board without the settings window, so the choices it would store are
    // set here, and nothing carries over from the row before.
    Module1::diff = 0;
    Module1::utidome = 100;
    boxes = new MessageLog;
}

void tst_touch::cleanup()
{
    // The windows go first, while the log still exists, so a message raised by closing them would
    // still meet it.
    closeAllWindows();
    delete boxes;
}

// Returns null when the board isn't exposed in time, so callers must check. The board deletes
// itself on closing, which cleanup() brings about.
frmQuenlo *tst_touch::openBoard()
{
    auto *b = new frmQuenlo;
    b->setAttribute(Qt::WA_DeleteOnClose);
    b->show();
    if (!QTest::qWaitForWindowExposed(b))
        return nullptr;
    // Every entry is made Empty, so the results don't depend on what a new board had put there.
    BoardProbe(b).arrange([](Game::State &s) { s.DAI.fill(rules::Empty); });
    return b;
}

void tst_touch::buttonHearsTheSame_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Hand>("hand");
    // The signals in the order they arrive, joined by spaces. The same text is expected of pointer
    // and finger.
    QTest::addColumn<QString>("heard");
    const struct
    {
        const char *name;
        Gesture gesture;
        const char *heard;
    } rows[] = {
        {"tap", Gesture::Tap, "down click up"},
        {"slid off, lifted outside", Gesture::SlideOff, "down up"},
        {"slid off and back, lifted inside", Gesture::SlideOffAndBack, "down click up"},
        {"activation disables the button", Gesture::DisablesItself, "down click up"},
        {"disabled while held", Gesture::DisabledWhileHeld, "down up"},
        {"double tap", Gesture::DoubleTap, "down click up down click up"},
    };
    for (const auto &r : rows)
        for (Hand h : {Hand::Pointer, Hand::Finger})
            QTest::addRow("%s: %s", handName(h), r.name) << r.gesture << h << QString::fromLatin1(r.heard);
}

void tst_touch::buttonHearsTheSame()
{
    QFETCH(Gesture, gesture);
    QFETCH(Hand, hand);
    QFETCH(QString, heard);

    QWidget window;
    // Larger than the button, so a finger can slide off it and still be inside the window.
    window.resize(200, 100);
    platform::GameButton button(QStringLiteral("玉を打つ！"), &window);
    button.setGeometry(10, 10, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList log;
    connect(&button, &platform::GameButton::mouseDown, [&] { log << QStringLiteral("down"); });
    connect(&button, &platform::GameButton::activated, [&] {
        log << QStringLiteral("click");
        // The button is disabled in the middle of the release, before mouseUp; the row expects
        // "up" to follow all the same.
        if (gesture == Gesture::DisablesItself)
            button.setEnabled(false);
    });
    connect(&button, &platform::GameButton::mouseUp, [&] { log << QStringLiteral("up"); });

    Player player{hand, &window, touchScreen()};
    // In the button's coordinates: it is 100 by 30, so (50, 15) is its middle and (150, 80) lies
    // beyond its right and bottom edges.
    const QPoint inside(50, 15), outside(150, 80);
    player.press(&button, inside);
    switch (gesture) {
    case Gesture::Tap:
    // Played exactly like a tap; the difference lies in the activated handler above.
    case Gesture::DisablesItself:
        player.release(&button, inside);
        break;
    case Gesture::SlideOff:
        player.move(&button, outside);
        // Once the press has left the button it must no longer look pressed, before the release
        // decides anything.
        QVERIFY(!button.isDown());
        player.release(&button, outside);
        break;
    case Gesture::SlideOffAndBack:
        player.move(&button, outside);
        player.move(&button, inside);
        player.release(&button, inside);
        break;
    case Gesture::DisabledWhileHeld:
        button.setEnabled(false);
        player.release(&button, inside);
        break;
    case Gesture::DoubleTap:
        player.release(&button, inside);
        if (hand == Hand::Pointer) {
            // A widget gets the second press of a double click as a double click alone.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(inside), QPointF(button.mapToGlobal(inside)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&button, &dbl);
        } else {
            // The finger's second touch goes out as an ordinary press, yet the log must read the
            // same as for the pointer's double click.
            player.press(&button, inside);
        }
        player.release(&button, inside);
        break;
    }
    QCOMPARE(log.join(QLatin1Char(' ')), heard);
    // Whatever the gesture, also one that disabled the button, no press may remain held
    // afterwards.
    QVERIFY(!button.pointerHeld());
}

// The pointer's charge-and-flight rows again, each with the finger beside it.
void tst_touch::heldFingerChargesAndLaunches_data()
{
    QTest::addColumn<Hand>("hand");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("slideOff");
    QTest::addColumn<int>("power"); // after the release
    QTest::addColumn<bool>("flies");
    const struct
    {
        const char *name;
        int ticks;
        bool slideOff;
        // The charge grows by 1 a tick up to 300, and the release adds 10 even without a launch: 3
        // ticks give 13, 320 give 300 + 10 = 310, and 4 ticks with a slide give 14.
        int power;
        bool flies;
    } rows[] = {
        {"tap laps once", 0, false, 10, true},
        {"held 3 ticks", 3, false, 13, true},
        {"held 300 ticks", 300, false, 310, true},
        {"held past 300 ticks stops at 310", 320, false, 310, true},
        {"held 4 ticks, slid off: charged, not launched", 4, true, 14, false},
    };
    for (const auto &r : rows)
        for (Hand h : {Hand::Pointer, Hand::Finger})
            QTest::addRow("%s: %s", handName(h), r.name) << h << r.ticks << r.slideOff << r.power << r.flies;
}

void tst_touch::heldFingerChargesAndLaunches()
{
    QFETCH(Hand, hand);
    QFETCH(int, ticks);
    QFETCH(bool, slideOff);
    QFETCH(int, power);
    QFETCH(bool, flies);

    frmQuenlo *b = openBoard();
    QVERIFY(b);
    const BoardProbe ui(b);
    Player player{hand, b, touchScreen()};
    const QPoint centre = ui.cmdShot->rect().center();
    player.press(ui.cmdShot, centre);
    // The press alone must start the charging, before any release.
    QVERIFY(ui.state().leverOn);
    QVERIFY(ui.timLever->isActive());
    for (int i = 0; i < ticks; ++i)
        ui.timLever_Timer();
    // The ticks above were called directly instead of waited for, so 320 of them take no real
    // time. This reads the charge before the release adds its 10.
    QCOMPARE(int(ui.state().power), std::min(ticks, 300));
    QPoint liftAt = centre;
    if (slideOff) {
        liftAt = QPoint(centre.x(), -40); // over the board, above the button
        player.move(ui.cmdShot, liftAt);
    }
    player.release(ui.cmdShot, liftAt);
    // The release ends the charging wherever the finger is lifted.
    QVERIFY(!ui.state().leverOn);
    QVERIFY(!ui.timLever->isActive());
    QCOMPARE(int(ui.state().power), power);
    QCOMPARE(ui.timTama->isActive(), flies);
    // Without a launch the button must stay usable, and there is no flight to follow.
    if (!flies) {
        QVERIFY(ui.cmdShot->isEnabled());
        return;
    }
    // Plays the flight to its end; the figure it returns must match the power left by the release.
    QCOMPARE(flyToRest(b), power);
    // The last digit of the power gives the resting place: 13 ends at 3, and 310 at 0.
    QCOMPARE(int(ui.state().tamaPos), power % 10);
    // A new board holds 10 and stakes 1, so one shot leaves 9.
    QCOMPARE(ui.labTama->text(), QStringLiteral("9/100"));
    QVERIFY(ui.cmdShot->isEnabled());
    QVERIFY(boxes->boxes.empty());
}

void tst_touch::stakeByTouch_data()
{
    QTest::addColumn<Hand>("hand");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    for (Hand h : {Hand::Pointer, Hand::Finger}) {
        QTest::addRow("%s: + steps up", handName(h)) << h << "cmdTamaPlusMinus(0)" << "4" << "5";
        // A new board has a stock of 10, so a stake of 10 can't go higher.
        QTest::addRow("%s: + stops at the stock", handName(h)) << h << "cmdTamaPlusMinus(0)" << "10" << "10";
        QTest::addRow("%s: - steps down", handName(h)) << h << "cmdTamaPlusMinus(1)" << "4" << "3";
        QTest::addRow("%s: - stops at 1", handName(h)) << h << "cmdTamaPlusMinus(1)" << "1" << "1";
        // A tap in the box takes the focus there, so typing goes in.
        QTest::addRow("%s: the stake box takes the typing", handName(h)) << h << "txtShotTama" << "1" << "17";
    }
}

void tst_touch::stakeByTouch()
{
    QFETCH(Hand, hand);
    QFETCH(QString, control);
    QFETCH(QString, before);
    QFETCH(QString, after);

    frmQuenlo *b = openBoard();
    QVERIFY(b);
    const BoardProbe ui(b);
    // The focus is compared below, and it can be read only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(b));
    QWidget *w = b->findChild<QWidget *>(control);
    QVERIFY(w);
    // The starting stake is put in directly, so each row tests one tap and not the steps leading
    // up to it.
    ui.txtShotTama->setText(before);
    Player player{hand, b, touchScreen()};
    player.tap(w);
    // A tap takes the focus as a click does, so the rows at a limit show the tap too.
    QCOMPARE(QApplication::focusWidget(), w);
    if (w == ui.txtShotTama) {
        // The tap may leave the cursor anywhere in the text. End and Backspace remove the single
        // "1" of this row, so the box holds just the typed 17.
        QTest::keyClick(w, Qt::Key_End);
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, QStringLiteral("17"));
    }
    QCOMPARE(ui.txtShotTama->text(), after);
    // Setting the stake must start neither a charge nor a flight.
    QVERIFY(!ui.state().leverOn);
    QVERIFY(!ui.timTama->isActive());
    QVERIFY(boxes->boxes.empty());
}

// While the ball runs, a finger on any input changes nothing, as the pointer.
void tst_touch::nothingTakesATouchInFlight()
{
    frmQuenlo *b = openBoard();
    QVERIFY(b);
    const BoardProbe ui(b);
    Player finger{Hand::Finger, b, touchScreen()};
    // A tap without ticks is enough to launch, and the ball is then in flight for the taps below.
    finger.tap(ui.cmdShot);
    QVERIFY(ui.timTama->isActive());
    const int power = ui.state().power;
    // The shot button is among them: a second tap must not charge or launch again.
    QWidget *const inputs[] = {ui.cmdShot, ui.cmdTamaPlusMinus[0], ui.cmdTamaPlusMinus[1], ui.txtShotTama};
    for (QWidget *w : inputs)
        finger.tap(w);
    QCOMPARE(int(ui.state().power), power);
    QCOMPARE(ui.txtShotTama->text(), QStringLiteral("1"));
    QVERIFY(!ui.state().leverOn);
    // The flight must still reach its end with the power it started with, untouched by the four
    // taps.
    QCOMPARE(flyToRest(b), power);
}

void tst_touch::settingsByTouch_data()
{
    QTest::addColumn<Hand>("hand");
    QTest::addColumn<QString>("control");
    for (Hand h : {Hand::Pointer, Hand::Finger}) {
        // Index 2 isn't the default in either group, so the button can be checked only if the tap
        // did it.
        QTest::addRow("%s: HARD", handName(h)) << h << "optDiff(2)";
        QTest::addRow("%s: 1000", handName(h)) << h << "optUtidome(2)";
        QTest::addRow("%s: start", handName(h)) << h << "cmdPlay";
    }
}

// The settings window by touch as by the pointer: a tap chooses, a tap on
// the start button opens the board with the choices.
void tst_touch::settingsByTouch()
{
    QFETCH(Hand, hand);
    QFETCH(QString, control);
    frmTitle *t = frmTitle::open();
    // Being exposed is enough here, since this test doesn't look at the focus.
    QVERIFY(QTest::qWaitForWindowExposed(t));
    auto *w = t->findChild<QAbstractButton *>(control);
    QVERIFY(w);
    Player player{hand, t, touchScreen()};
    player.tap(w);
    // The radio rows end with the check mark; only the start row goes on to look for the board.
    if (control != u"cmdPlay") {
        QVERIFY(w->isChecked());
        return;
    }
    settle();
    QCOMPARE(openWindows<frmQuenlo>().size(), 1);
    // The settings window must be gone, not left open behind the board.
    QVERIFY(openWindows<frmTitle>().isEmpty());
}

QTEST_MAIN(tst_touch)
#include "tst_touch.moc"
