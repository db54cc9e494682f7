// SPDX-License-Identifier: MIT
#include "gamebutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// What the game hears from its launch button for each way a player can use it.
class ButtonEvents : public QObject
{
    Q_OBJECT
private slots:
    // QTest pairs this slot with order() by its name and the _data suffix: it runs first and fills
    // a table, then order() runs once per row.
    void order_data();
    void order();
};

// Picks the branch of the switch in order(), and with it how the row's input is read: as a mouse
// button, as a key, or, for ForgottenWhileHeld, as either.
enum class Gesture {
    Click,
    ClickOutside,
    Key,
    ClickDisablingItself,
    DisabledWhileHeld,
    HoldKey,
    HoldKeyLosingFocus,
    ClickForgettingItself,
    ForgottenWhileHeld,
    KeyHeldWithAutoRepeat,
};
// Makes the enum known to Qt's meta-type system, through which the column and QFETCH pass it by
// type.
Q_DECLARE_METATYPE(Gesture)

void ButtonEvents::order_data()
{
    // Each row must stream its values in this order and with exactly these types, which is why the
    // Qt enums are cast to int below.
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("input"); // a mouse button or a key
    QTest::addColumn<QString>("heard");

    // The heard column is the log joined with spaces, so it fixes the order too: activated comes
    // after mouseDown and before mouseUp.
    QTest::newRow("left click") << Gesture::Click << int(Qt::LeftButton) << QStringLiteral("down click up");
    QTest::newRow("right click charges without activating") << Gesture::Click << int(Qt::RightButton)
                                                             << QStringLiteral("down up");
    QTest::newRow("middle click") << Gesture::Click << int(Qt::MiddleButton) << QStringLiteral("down up");
    QTest::newRow("left release outside") << Gesture::ClickOutside << int(Qt::LeftButton) << QStringLiteral("down up");
    QTest::newRow("space activates alone") << Gesture::Key << int(Qt::Key_Space) << QStringLiteral("click");
    QTest::newRow("enter activates alone") << Gesture::Key << int(Qt::Key_Enter) << QStringLiteral("click");
    QTest::newRow("return activates alone") << Gesture::Key << int(Qt::Key_Return) << QStringLiteral("click");
    // An empty expectation means that no signal at all was logged.
    QTest::newRow("escape does nothing") << Gesture::Key << int(Qt::Key_Escape) << QString();
    // The launch disables the button from inside its own click.
    QTest::newRow("click that disables the button still releases")
        << Gesture::ClickDisablingItself << int(Qt::LeftButton) << QStringLiteral("down click up");
    QTest::newRow("button disabled while held still releases")
        << Gesture::DisabledWhileHeld << int(Qt::LeftButton) << QStringLiteral("down up");
    QTest::newRow("hold key charges like a pointer") << Gesture::HoldKey << int(Qt::Key_Down) << QStringLiteral("down up");
    // order() looks for "auto-repeat" in this row's name before it sends repeats. Without those
    // words the row would only do again what the one above does.
    QTest::newRow("hold key auto-repeat presses once") << Gesture::HoldKey << int(Qt::Key_Down) << QStringLiteral("down up");
    QTest::newRow("hold key let go by losing the focus")
        << Gesture::HoldKeyLosingFocus << int(Qt::Key_Down) << QStringLiteral("down up");
    QTest::newRow("other arrows are no hold key") << Gesture::HoldKey << int(Qt::Key_Up) << QString();
    // A new game forgets what is held, even from inside the click that began it.
    QTest::newRow("click that forgets the pointer raises no release")
        << Gesture::ClickForgettingItself << int(Qt::LeftButton) << QStringLiteral("down click");
    QTest::newRow("pointer forgotten while held raises no release")
        << Gesture::ForgottenWhileHeld << int(Qt::RightButton) << QStringLiteral("down");
    QTest::newRow("hold key forgotten while held raises no release")
        << Gesture::ForgottenWhileHeld << int(Qt::Key_Down) << QStringLiteral("down");
    // A key held down auto-repeats; X11 and Wayland send each repeat as a
    // release and a press, both marked. "let-go" is the key's real release.
    // A held Enter must not step the stake or relaunch once per repeat.
    QTest::newRow("return held with auto-repeat clicks once")
        << Gesture::KeyHeldWithAutoRepeat << int(Qt::Key_Return) << QStringLiteral("click let-go");
    QTest::newRow("enter held with auto-repeat clicks once")
        << Gesture::KeyHeldWithAutoRepeat << int(Qt::Key_Enter) << QStringLiteral("click let-go");
    // Space activates on the key's release and Return and Enter on the press, so here the click
    // falls after the let-go mark.
    QTest::newRow("space held with auto-repeat clicks once on its release")
        << Gesture::KeyHeldWithAutoRepeat << int(Qt::Key_Space) << QStringLiteral("let-go click");
    // The lever stays down until the key really comes up, not half a second in.
    QTest::newRow("hold key held with auto-repeat lets go on its real release")
        << Gesture::KeyHeldWithAutoRepeat << int(Qt::Key_Down) << QStringLiteral("down let-go up");
}

void ButtonEvents::order()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, input);
    QFETCH(QString, heard);

    // Declared before its two children, so it is destroyed after them. They have left it by then,
    // and it does not try to delete objects that live on the stack.
    QWidget window;
    window.resize(200, 100);
    platform::GameButton button(QStringLiteral("玉を打つ！"), &window);
    button.setGeometry(10, 10, 100, 30);
    button.setHoldKey(Qt::Key_Down);
    QLineEdit elsewhere(&window);
    elsewhere.setGeometry(10, 50, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button.setFocus();

    QStringList log;
    // The signals are emitted in this thread, so the lambdas run at once and the log is complete
    // when the last event has been delivered.
    connect(&button, &platform::GameButton::mouseDown, [&] { log << QStringLiteral("down"); });
    connect(&button, &platform::GameButton::activated, [&] {
        // Logged before the button is disabled or told to forget, so any signal raised by that
        // step lands after "click".
        log << QStringLiteral("click");
        if (gesture == Gesture::ClickDisablingItself)
            button.setEnabled(false);
        if (gesture == Gesture::ClickForgettingItself)
            button.forgetHeld();
    });
    connect(&button, &platform::GameButton::mouseUp, [&] { log << QStringLiteral("up"); });

    const auto mouse = Qt::MouseButton(input);
    // In the button's own coordinates: the middle of its 100 by 30.
    const QPoint inside(50, 15);
    switch (gesture) {
    case Gesture::Click:
    case Gesture::ClickDisablingItself:
    case Gesture::ClickForgettingItself:
        QTest::mousePress(&button, mouse, {}, inside);
        QTest::mouseRelease(&button, mouse, {}, inside);
        break;
    case Gesture::ClickOutside:
        QTest::mousePress(&button, mouse, {}, inside);
        // Past the button's 100 by 30. In the window this is (160, 90), still within its 200 by
        // 100 and clear of the line edit.
        QTest::mouseRelease(&button, mouse, {}, QPoint(150, 80));
        break;
    case Gesture::Key:
        QTest::keyClick(&button, Qt::Key(input));
        break;
    case Gesture::HoldKey:
        QTest::keyPress(&button, Qt::Key(input));
        if (QByteArray(QTest::currentDataTag()).contains("auto-repeat"))
            for (int i = 0; i < 3; ++i) {
                // The last argument marks the event as an auto-repeat, which is what sets it apart
                // from the real press before it.
                QKeyEvent repeat(QEvent::KeyPress, input, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(&button, &repeat);
            }
        QTest::keyRelease(&button, Qt::Key(input));
        break;
    case Gesture::KeyHeldWithAutoRepeat: {
        // Key_Enter is the keypad's key and arrives with the keypad modifier; Return is the main
        // one and carries none.
        const auto modifiers = input == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyPress(&button, Qt::Key(input), modifiers);
        // Three rounds of release then press, six marked events in all, which leave the key down
        // for the real release below.
        for (int i = 0; i < 3; ++i)
            for (const auto type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                QKeyEvent repeat(type, input, modifiers, QString(), true);
                QApplication::sendEvent(&button, &repeat);
            }
        // Splits the log at the real release, so a click or an "up" raised by a repeat would show
        // up before the mark and fail the row.
        log << QStringLiteral("let-go");
        QTest::keyRelease(&button, Qt::Key(input), modifiers);
        break;
    }
    case Gesture::HoldKeyLosingFocus:
        QTest::keyPress(&button, Qt::Key(input));
        // The release below goes to the line edit, so the button never sees one and its "up" has
        // to come from losing the focus.
        elsewhere.setFocus();
        QTest::keyRelease(&elsewhere, Qt::Key(input));
        break;
    case Gesture::DisabledWhileHeld:
        QTest::mousePress(&button, mouse, {}, inside);
        button.setEnabled(false);
        QTest::mouseRelease(&button, mouse, {}, inside);
        break;
    case Gesture::ForgottenWhileHeld:
        // One gesture serves two rows: the hold key is recognised by its value, and other input is
        // taken as a mouse button.
        if (input == Qt::Key_Down) {
            QTest::keyPress(&button, Qt::Key(input));
            button.forgetHeld();
            QTest::keyRelease(&button, Qt::Key(input));
        } else {
            QTest::mousePress(&button, mouse, {}, inside);
            // Proves that the press was registered, so a missing "up" cannot be put down to a
            // press that never counted.
            QVERIFY(button.pointerHeld());
            button.forgetHeld();
            QVERIFY(!button.pointerHeld());
            QTest::mouseRelease(&button, mouse, {}, inside);
        }
        break;
    }
    // Compares the whole sequence, so a doubled or extra signal fails as surely as a missing one.
    QCOMPARE(log.join(QLatin1Char(' ')), heard);
}

QTEST_MAIN(ButtonEvents)
#include "tst_button.moc"
