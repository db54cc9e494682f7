// SPDX-License-Identifier: MIT
#include "fixture.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "help.h"
#include "module1.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <optional>

// Playing through the real board window: that each control, key and timer
// reaches the game's step it stands for, and that the board shows and says
// what the step returns: the stake box, the lever, the flight, settlement,
// the slot and the end of a game. What the steps themselves do, game by
// game, is tst_game's; how the stake text reads, tst_numtext's.
class Play : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after each data row, not once per function, so no row
    // sees the windows, queued answers or scripted numbers of the row before it.
    void init();
    void cleanup();

    // A slot named with _data is not a test itself: Qt Test calls it first and runs its partner
    // once for each row it adds.
    void chargeAndFlight_data();
    void chargeAndFlight();
    void nonPrimaryButtonChargesWithoutLaunching();
    void keyboardLaunchMakesOneLap_data();
    void keyboardLaunchMakesOneLap();
    void keyboardAimsWithTheDownArrow();
    void keyboardLaunchTakesThePowerLeftOver_data();
    void keyboardLaunchTakesThePowerLeftOver();
    void theKeyboardKeepsTheLaunchWhenTheWindowIsLeft_data();
    void theKeyboardKeepsTheLaunchWhenTheWindowIsLeft();
    void theButtonsLookOffInFlight();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void spaceWhileThePointerHoldsTheLever_data();
    void spaceWhileThePointerHoldsTheLever();
    void stakeButtons_data();
    void stakeButtons();
    void launchChecks_data();
    void typedIntoTheStakeBox_data();
    void typedIntoTheStakeBox();
    void launchChecks();
    void refusedLaunchKeepsItsPower();
    void settlement_data();
    void settlement();
    void yesRestartsInPlace();
    void noReturnsToFreshSettings();
    void slot_data();
    void slot();
    void stopBeforeFirstSpinUsesTheOldReels();
    void stopReleaseCarriesTenPower();
    void pressAndReleaseDoNothingWhileTheSlotRuns();
    void slotOutcomeEndsTheGame_data();
    void slotOutcomeEndsTheGame();
    void newGameStartsWithNoPower_data();
    void newGameStartsWithNoPower();
    void closingStopsEverything_data();
    void closingStopsEverything();
    void closeWhileAskingWaitsForTheAnswer();
    void deletingTheBoardWhileDownIsHeld();
    void realBoxes_data();
    void realBoxes();
    void messagesAreExact_data();
    void messagesAreExact();

private:
    // Not owned. The window can go away by itself when a test closes it, so such tests set this
    // back to null once the window is gone.
    frmQuenlo *board = nullptr;
    // Empty until startGame has found the board, since the probe is built around an existing
    // window. The helpers below go through it, so none of them may be called before startGame.
    std::optional<BoardProbe> ui;
    // Owned here, as is the message log: created in init and deleted in cleanup.
    ScriptedRandom *random = nullptr;
    MessageLog *boxes = nullptr;

    // Both numbers are indexes into the title window's option buttons, and 0 and 0 are the options
    // a fresh title window has checked.
    void startGame(int diff = 0, int cap = 0);
    void quickClick();
    void pointerLaunch(int ticks);
    void placeBall(int cell);
    // Gives every cell the same pocket, so a test knows the outcome wherever the ball comes to
    // rest.
    void setPockets(rules::Count value)
    {
        ui->arrange([value](Game::State &s) { s.DAI.fill(value); });
    }
    void setStock(int stock)
    {
        ui->arrange([stock](Game::State &s) { s.tama = rules::Count(stock); });
    }
    bool idle() const;
    int ballCells() const;
};

void Play::init()
{
    random = new ScriptedRandom;
    boxes = new MessageLog;
}

void Play::cleanup()
{
    // The windows go first, while the message log and the scripted random numbers still exist, so
    // nothing the closing sets off runs without them.
    closeAllWindows();
    delete boxes;
    delete random;
    // Only forgets the pointer; the window itself was closed above.
    board = nullptr;
    ui.reset();
}

void Play::startGame(int diff, int cap)
{
    // Starts from the title window as a player does, so the board gets its difficulty and cap
    // through the option buttons and not through a shortcut.
    auto *t = frmTitle::open();
    t->optDiff[diff]->setChecked(true);
    t->optUtidome[cap]->setChecked(true);
    t->cmdPlay_Click();
    // Lets pending events run before the board is looked for.
    settle();
    // value(0) gives null on an empty list, so a board that did not open fails the check below
    // instead of being dereferenced.
    board = openWindows<frmQuenlo>().value(0);
    QVERIFY(board);
    ui.emplace(board);
}

void Play::quickClick()
{
    // A press and a release with no lever tick between them. The release alone is worth 10 power,
    // which is one full lap of the ten cells.
    QTest::mouseClick(ui->cmdShot, Qt::LeftButton);
}

// Holds the lever for an exact number of ticks by calling the timer's handler directly, so the
// charge does not depend on real time. From no power, 5 ticks and the release make 5 + 10 = 15.
void Play::pointerLaunch(int ticks)
{
    QTest::mousePress(ui->cmdShot, Qt::LeftButton);
    for (int i = 0; i < ticks; ++i)
        ui->timLever_Timer();
    QTest::mouseRelease(ui->cmdShot, Qt::LeftButton);
}

void Play::placeBall(int cell)
{
    ui->arrange([cell](Game::State &s) { s.tamaPos = rules::Count(cell); });
}

// True when the board would take a new stake and a launch: the controls are on, no flight or slot
// timer runs, and the launch button carries its launch text again. It does not look at the lever,
// so tests that care check leverOn and timLever as well.
bool Play::idle() const
{
    return ui->cmdShot->isEnabled() && ui->txtShotTama->isEnabled() && ui->cmdTamaPlusMinus[0]->isEnabled()
        && ui->cmdTamaPlusMinus[1]->isEnabled() && !ui->timTama->isActive() && !ui->timSlot->isActive()
        && ui->cmdShot->text() == QStringLiteral("玉を打つ！");
}

// Returns 1 only when exactly one cell shows the ball and that cell is the one the game holds it
// in. No ball gives 0, and a stray second ball gives 101.
int Play::ballCells() const
{
    int n = 0;
    // Equal cache keys mean the cell holds the very same pixmap contents as the sample, so no
    // pixels need comparing.
    for (int i = 0; i < 10; ++i)
        if (ui->imgBall[i]->picture().cacheKey() == ui->imgSample[rules::Ball]->picture().cacheKey())
            n += i == ui->state().tamaPos ? 1 : 100; // a ball anywhere else counts loudly
    return n;
}

// ------------------------------------------------------------ charging

void Play::chargeAndFlight_data()
{
    // The steps are the ticks plus the release's 10, and the ball rests at start plus steps,
    // modulo the ten cells.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("steps");
    // The lever's own arithmetic, every hold and cell, is tst_game's levers.
    QTest::newRow("quick click laps once") << 0 << 0 << 10;
    // 7 + 10 = 17 steps, and (4 + 17) % 10 = 1, so this row wraps past cell 9 and ends on another
    // cell than it began.
    QTest::newRow("7 ticks from cell 4") << 4 << 7 << 17;
}

void Play::chargeAndFlight()
{
    QFETCH(int, start);
    QFETCH(int, ticks);
    QFETCH(int, steps);
    startGame();
    // With every pocket empty the flight must end in a plain loss, which is what the labels at the
    // end expect.
    setPockets(rules::Empty);
    placeBall(start);

    QTest::mousePress(ui->cmdShot, Qt::LeftButton);
    // The press alone starts the charge; nothing has been added to the power yet.
    QVERIFY(ui->state().leverOn && ui->timLever->isActive());
    for (int i = 0; i < ticks; ++i)
        ui->timLever_Timer();
    QTest::mouseRelease(ui->cmdShot, Qt::LeftButton);
    QVERIFY(!ui->state().leverOn && !ui->timLever->isActive());
    // Read before the first flight step, because the flight uses the power up and leaves it at 0.
    QCOMPARE(int(ui->state().power), steps);

    // In flight nothing takes input.
    QVERIFY(ui->timTama->isActive());
    QVERIFY(!ui->cmdShot->isEnabled() && !ui->txtShotTama->isEnabled());
    QVERIFY(!ui->cmdTamaPlusMinus[0]->isEnabled() && !ui->cmdTamaPlusMinus[1]->isEnabled());
    // Clicks on the switched off controls must be swallowed. Button 0 is the plus button, so a
    // click that got through would turn the stake of 1 into 2.
    QTest::mouseClick(ui->cmdShot, Qt::LeftButton);
    QTest::mouseClick(ui->cmdTamaPlusMinus[0], Qt::LeftButton);
    QCOMPARE(ui->txtShotTama->text(), QStringLiteral("1"));

    // One step by hand, to see the ball picture move along with the game's cell before the rest of
    // the flight is run.
    ui->timTama_Timer();
    QCOMPARE(ballCells(), 1);
    QCOMPARE(int(ui->state().tamaPos), (start + 1) % 10);

    // flyToRest returns the steps it made itself, so the one made by hand is added: 1 + 16 = 17 in
    // the second row.
    QCOMPARE(1 + flyToRest(board), steps);
    QCOMPARE(int(ui->state().tamaPos), (start + steps) % 10);
    QCOMPARE(int(ui->state().power), 0);
    QCOMPARE(ballCells(), 1);
    QVERIFY(idle());
    QCOMPARE(ui->labMes->text(), QStringLiteral("YOU LOSE"));
    // The stock of 10 less the default stake of 1, over the cap of 100 that the first cap option
    // gives.
    QCOMPARE(ui->labTama->text(), QStringLiteral("9/100"));
}

void Play::nonPrimaryButtonChargesWithoutLaunching()
{
    startGame();
    setPockets(rules::Empty);
    // The right button works the lever but does not click the button, so the charge builds up and
    // no ball flies.
    QTest::mousePress(ui->cmdShot, Qt::RightButton);
    for (int i = 0; i < 4; ++i)
        ui->timLever_Timer();
    QTest::mouseRelease(ui->cmdShot, Qt::RightButton);
    // 4 ticks and the release's 10.
    QCOMPARE(int(ui->state().power), 14);
    QVERIFY(idle());

    // A release outside the button is a release too.
    QTest::mousePress(ui->cmdShot, Qt::LeftButton);
    // Let go 20 pixels up and left of the button's corner: the lever is released and adds its 10,
    // making 24, but a release out there is no click and launches nothing.
    QTest::mouseRelease(ui->cmdShot, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(int(ui->state().power), 24);
    QVERIFY(idle() && !ui->state().leverOn);

    quickClick();
    // The 24 kept from the two earlier holds and this click's own 10. From cell 0 that is three
    // laps and 4 cells more.
    QCOMPARE(flyToRest(board), 34);
    QCOMPARE(int(ui->state().tamaPos), 4);
}

void Play::keyboardLaunchMakesOneLap_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void Play::keyboardLaunchMakesOneLap()
{
    QFETCH(int, key);
    startGame();
    setPockets(rules::Empty);
    // A start other than 0 shows that the ball comes back to where it lay, not that it is reset to
    // the first cell.
    placeBall(3);
    // The application has no focus widget until the window is active, so the focus checks below
    // need this wait.
    QVERIFY(QTest::qWaitForWindowActive(board));
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    QTest::keyClick(ui->cmdShot, Qt::Key(key));
    QVERIFY(ui->timTama->isActive());
    // With no power left over, a key launch gets the same 10 as a quick click, though no lever was
    // pulled.
    QCOMPARE(int(ui->state().power), 10);
    QCOMPARE(flyToRest(board), 10);
    QCOMPARE(int(ui->state().tamaPos), 3);
    QVERIFY(idle());
    // The focus comes back to the launch button, so the next key launches again.
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    QTest::keyClick(ui->cmdShot, Qt::Key(key));
    QVERIFY(ui->timTama->isActive());
}

void Play::keyboardAimsWithTheDownArrow()
{
    // Space alone always laps once and comes back to the same pocket; holding
    // Down first charges, so a keyboard player can choose the cell.
    startGame();
    setPockets(rules::Empty);
    QVERIFY(QTest::qWaitForWindowActive(board));
    QTest::keyPress(ui->cmdShot, Qt::Key_Down);
    QVERIFY(ui->state().leverOn && ui->timLever->isActive());
    for (int i = 0; i < 3; ++i)
        ui->timLever_Timer();
    QTest::keyRelease(ui->cmdShot, Qt::Key_Down);
    QVERIFY(!ui->state().leverOn && !ui->timLever->isActive());
    // 3 ticks and 10 for letting go of the key, just as for the pointer.
    QCOMPARE(int(ui->state().power), 13);
    QVERIFY(idle());
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    // The Space launch adds nothing of its own when there is power already: 13 steps, not 23.
    QCOMPARE(flyToRest(board), 13);
    QCOMPARE(int(ui->state().tamaPos), 3);

    // Space while Down is still held: the launch takes the focus away, which
    // lets go of the lever, so the flight still ends.
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    QTest::keyPress(ui->cmdShot, Qt::Key_Down);
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    QVERIFY(!ui->state().leverOn && !ui->timLever->isActive());
    // No tick was made, and the lever's release counts once: 10 steps, not 10 for the key and 10
    // more for the lever.
    QCOMPARE(flyToRest(board), 10);
    QVERIFY(idle());
}

void Play::keyboardLaunchTakesThePowerLeftOver_data()
{
    QTest::addColumn<bool>("refused"); // else slid off the button
    QTest::newRow("after a refused launch") << true;
    QTest::newRow("after sliding off the button") << false;
}

// Space alone laps once only when no power is left over: a launch refused
// for its stake, or a pointer slid off the button, leaves its charge and the
// release's 10 for the next shot, whatever launches it.
void Play::keyboardLaunchTakesThePowerLeftOver()
{
    QFETCH(bool, refused);
    startGame();
    setPockets(rules::Empty);
    placeBall(2);
    QVERIFY(QTest::qWaitForWindowActive(board));
    // A stake of 0 makes the launch fail after the lever has been released. In the other row the
    // stake is fine, and it is the release outside the button that keeps the ball from flying.
    ui->txtShotTama->setText(refused ? QStringLiteral("0") : QStringLiteral("1"));
    QTest::mousePress(ui->cmdShot, Qt::LeftButton);
    for (int i = 0; i < 4; ++i)
        ui->timLever_Timer();
    if (refused)
        QTest::mouseRelease(ui->cmdShot, Qt::LeftButton);
    else
        QTest::mouseRelease(ui->cmdShot, Qt::LeftButton, {}, QPoint(-20, -20));
    // Only the refused launch asks for a message; sliding off the button is silent.
    QCOMPARE(int(boxes->boxes.size()), refused ? 1 : 0);
    QVERIFY(idle());
    ui->txtShotTama->setText(QStringLiteral("1"));
    // The key below is sent to the window, which passes it to whatever has the focus, so the
    // button must have it first.
    ui->cmdShot->setFocus();
    QTest::keyClick(board->windowHandle(), Qt::Key_Space);
    // The charge of 4 and the release's 10, with nothing added by Space. From cell 2 the ball
    // rests at 16 % 10 = 6.
    QCOMPARE(flyToRest(board), 4 + 10);
    QCOMPARE(int(ui->state().tamaPos), (2 + 4 + 10) % 10);
}

// The two ways to leave the board: the help window that F1 opens and Escape closes, or a plain
// window that is shown and later hidden.
enum class Away { Help, OtherWindow };
Q_DECLARE_METATYPE(Away)

void Play::theKeyboardKeepsTheLaunchWhenTheWindowIsLeft_data()
{
    QTest::addColumn<Away>("away");
    QTest::addColumn<bool>("backBeforeTheRest");
    // Kept as an int and turned back into rules::Count in the test. An empty pocket ends the
    // flight idle, a bonus pocket ends it with the slot running, and the next key must work in
    // both cases.
    QTest::addColumn<int>("pocket");
    QTest::newRow("F1, Escape in flight") << Away::Help << true << int(rules::Empty);
    QTest::newRow("another window in flight") << Away::OtherWindow << true << int(rules::Empty);
    QTest::newRow("another window until the rest") << Away::OtherWindow << false << int(rules::Empty);
    QTest::newRow("F1, Escape in flight, then the slot") << Away::Help << true << int(rules::Bonus);
    QTest::newRow("another window until the slot") << Away::OtherWindow << false << int(rules::Bonus);
}

// Leaving the board while the ball runs takes the focus from the disabled
// launch button, and coming back cannot give it to a disabled button: once
// the ball rests, the next key must still reach it, as the keyboard sends it.
void Play::theKeyboardKeepsTheLaunchWhenTheWindowIsLeft()
{
    QFETCH(Away, away);
    QFETCH(bool, backBeforeTheRest);
    QFETCH(int, pocket);
    startGame();
    setPockets(rules::Count(pocket));
    QVERIFY(QTest::qWaitForWindowActive(board));
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    // Sent to the window and not to the button: a key handed straight to the button would arrive
    // even if the focus were lost, and the test would prove nothing.
    QTest::keyClick(board->windowHandle(), Qt::Key_Space);
    QVERIFY(ui->timTama->isActive());
    // One step, so that the ball is under way when the window is left.
    ui->timTama_Timer();

    // Declared out here so that it lives until comeBack has hidden it, which may be after the
    // flight.
    QWidget other;
    if (away == Away::Help) {
        QTest::keyClick(board->windowHandle(), Qt::Key_F1);
        QVERIFY(help::openWindow());
        QVERIFY(QTest::qWaitForWindowActive(help::openWindow()));
    } else {
        other.setWindowTitle(QStringLiteral("other"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    QVERIFY(!board->isActiveWindow());
    // Undoes whichever way of leaving was used and waits until the board is active again. It runs
    // once per row, either in flight or after the rest.
    auto comeBack = [&] {
        if (away == Away::Help) {
            QTest::keyClick(help::openWindow()->windowHandle(), Qt::Key_Escape);
            // Lets the help window finish closing before it is looked for.
            settle();
            QVERIFY(!help::openWindow());
        } else {
            other.hide();
        }
        board->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(board));
    };
    if (backBeforeTheRest)
        comeBack();
    flyToRest(board);
    // The bonus rows must have the slot running by now, or the last key would be tried in the
    // wrong state.
    QCOMPARE(ui->state().slotOn, pocket == rules::Bonus);
    if (!backBeforeTheRest)
        comeBack();

    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    // What assistive technology is told must agree with the focus widget, so a screen reader also
    // finds the focus on the button.
    QVERIFY(QAccessible::queryAccessibleInterface(ui->cmdShot)->state().focused);
    QTest::keyClick(board->windowHandle(), Qt::Key_Space);
    // The same key does what the button now stands for: it stops the slot if one runs, else it
    // launches the ball.
    if (pocket == rules::Bonus)
        QVERIFY(!ui->state().slotOn && idle());
    else
        QVERIFY(ui->timTama->isActive());
}

namespace {
// Cuts the widget's rectangle out of a picture of its whole window. Both pictures are brought to
// RGB32, so the comparison sees colours and not a difference in pixel format.
QImage cut(const QPixmap &window, QWidget *w)
{
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return window.toImage().copy(r).convertToFormat(QImage::Format_RGB32);
}

// A control as the screen shows it now.
QImage onScreen(QWidget *w)
{
    // Takes the pixels already on the screen, so a repaint that was never asked for shows up as
    // the old look. The screen may lag behind, which is why callers poll it.
    return cut(w->screen()->grabWindow(w->window()->winId()), w);
}

// The control as Qt draws its window afresh, in the state it is in.
QImage drawnAfresh(QWidget *w)
{
    // Renders the window anew, so this is how the control ought to look whether or not the screen
    // has caught up.
    return cut(w->window()->grab(), w);
}
} // namespace

// The buttons switched off for the flight look it on the screen at once, and
// look on again once the ball rests, though nothing else moves on them: the
// launch button keeps the focus throughout.
void Play::theButtonsLookOffInFlight()
{
    startGame();
    setPockets(rules::Empty);
    // The pictures are taken after the window is active, so the launch button's focus look is in
    // them and can match again after the flight.
    QVERIFY(QTest::qWaitForWindowActive(board));
    const std::array<QWidget *, 3> buttons{ui->cmdShot, ui->cmdTamaPlusMinus[0], ui->cmdTamaPlusMinus[1]};
    std::vector<QImage> on;
    for (QWidget *b : buttons) {
        on.push_back(drawnAfresh(b));
        // Polls until the screen shows the control as drawn. Without this starting point a late
        // first paint could pass for a change later on.
        QTRY_COMPARE(onScreen(b), on.back());
    }
    QTest::keyClick(board->windowHandle(), Qt::Key_Space);
    QVERIFY(ui->timTama->isActive());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const QImage off = drawnAfresh(buttons[i]);
        // The off look must differ from the on look, or the screen comparison after it would pass
        // without any repaint.
        QVERIFY(off != on[i]);
        QTRY_COMPARE(onScreen(buttons[i]), off);
    }
    flyToRest(board);
    QVERIFY(idle());
    // Compared with the pictures from before the flight, so the controls must look exactly as they
    // did, focus included.
    for (size_t i = 0; i < buttons.size(); ++i)
        QTRY_COMPARE(onScreen(buttons[i]), on[i]);
}

void Play::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const struct
    {
        const char *name;
        // The two Enter keys have different key codes, and the one on the keypad also carries the
        // keypad modifier, so handling one does not cover the other.
        int key, modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    // Two keys on four buttons make eight rows, each named after its key and button.
    for (const auto &k : keys)
        for (const char *button : {"launch", "stop", "+", "-"})
            QTest::addRow("%s on %s", k.name, button) << button << k.key << k.modifiers;
}

void Play::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    startGame();
    setPockets(button == QLatin1String("stop") ? rules::Bonus : rules::Empty);
    QVERIFY(QTest::qWaitForWindowActive(board));
    // A stake of 5 has room both ways within the stock of 10, so plus gives 6 and minus gives 4.
    ui->txtShotTama->setText(QStringLiteral("5"));
    // The stop button exists only while the slot runs, so a ball is first sent into a bonus
    // pocket.
    if (button == QLatin1String("stop")) {
        quickClick();
        flyToRest(board);
        QVERIFY(ui->state().slotOn);
    }
    // Launch and stop are the same widget in different states, so both names end at cmdShot.
    QWidget *target = button == QLatin1String("+")   ? ui->cmdTamaPlusMinus[0]
                    : button == QLatin1String("-") ? ui->cmdTamaPlusMinus[1]
                                                     : ui->cmdShot;
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (button == QLatin1String("launch"))
        QVERIFY(ui->timTama->isActive());
    else if (button == QLatin1String("stop"))
        QVERIFY(!ui->state().slotOn && idle());
    else
        QCOMPARE(ui->txtShotTama->text(), button == QLatin1String("+") ? QStringLiteral("6") : QStringLiteral("4"));
}

void Play::spaceWhileThePointerHoldsTheLever_data()
{
    QTest::addColumn<int>("pointer");
    QTest::addColumn<int>("ticks");
    // Covers a release that arrives during the flight as well as one that arrives on an idle
    // board; neither may add power a second time.
    QTest::addColumn<int>("releaseAfter"); // flight steps before the pointer lets go; -1: after the rest
    // The launch lets go of the lever, as losing the focus does for a held
    // Down key: a lap and the ticks, however late the pointer lets go.
    QTest::newRow("no tick, let go after the rest") << int(Qt::LeftButton) << 0 << -1;
    QTest::newRow("no tick, let go in flight") << int(Qt::LeftButton) << 0 << 3;
    QTest::newRow("4 ticks, let go after the rest") << int(Qt::LeftButton) << 4 << -1;
    QTest::newRow("4 ticks, let go in flight") << int(Qt::LeftButton) << 4 << 1;
    // A charge of more than a lap: 15 + 10 = 25 steps, and (6 + 15) % 10 = 1.
    QTest::newRow("15 ticks") << int(Qt::LeftButton) << 15 << -1;
    // The lever also answers to the right button, so Space must let go of it there too.
    QTest::newRow("secondary button, 2 ticks") << int(Qt::RightButton) << 2 << -1;
}

void Play::spaceWhileThePointerHoldsTheLever()
{
    QFETCH(int, pointer);
    QFETCH(int, ticks);
    QFETCH(int, releaseAfter);
    const auto held = Qt::MouseButton(pointer);
    startGame();
    setPockets(rules::Empty);
    placeBall(6);
    QVERIFY(QTest::qWaitForWindowActive(board));
    QTest::mousePress(ui->cmdShot, held);
    for (int i = 0; i < ticks; ++i)
        ui->timLever_Timer();
    // Launches while the pointer still holds the lever, so the game has to count the release now
    // and ignore the real one later.
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    QVERIFY(ui->timTama->isActive());

    // Counts the steps made by hand before the release and those of flyToRest together. With 4
    // ticks and a release after 1 step, it is 1 + 13 = 14.
    int steps = 0;
    if (releaseAfter >= 0) {
        for (; steps < releaseAfter; ++steps)
            ui->timTama_Timer();
        QTest::mouseRelease(ui->cmdShot, held);
    }
    steps += flyToRest(board);
    QCOMPARE(steps, ticks + 10);
    // The 10 for the release is a whole lap and drops out, so only the ticks move the ball on from
    // cell 6.
    QCOMPARE(int(ui->state().tamaPos), (6 + ticks) % 10);
    QCOMPARE(int(ui->state().power), 0);
    // The late release comes after the flight, when the board is idle and a release would normally
    // charge 10.
    if (releaseAfter < 0)
        QTest::mouseRelease(ui->cmdShot, held);
    QCOMPARE(int(ui->state().power), 0); // the release was counted at the launch
    QVERIFY(idle() && !ui->state().leverOn && !ui->timLever->isActive());
}

// ------------------------------------------------------------ stake

void Play::stakeButtons_data()
{
    QTest::addColumn<QString>("text");
    // Index into cmdTamaPlusMinus: 0 is plus, 1 is minus.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("result");
    // Each button, the stock as the game's bound, and the box read as the
    // game reads it. Every stake the rule steps is tst_rules' stakeStep,
    // every text tst_numtext's.
    QTest::newRow("+ 1") << "1" << 0 << "2";
    // The stock is 10 in a new game, so plus has nowhere to go and leaves the text alone.
    QTest::newRow("+ stops at the stock") << "10" << 0 << "10";
    // An empty box counts as 0, so plus makes it 1.
    QTest::newRow("+ empty") << "" << 0 << "1";
    QTest::newRow("- 5") << "5" << 1 << "4";
    QTest::newRow("- 1") << "1" << 1 << "1";
    // Full-width digits are read as 12 and the result is written in plain digits. Minus takes off
    // just one, although 11 is still above the stock of 10.
    QTest::newRow("- full-width") << "１２" << 1 << "11";
}

void Play::stakeButtons()
{
    QFETCH(QString, text);
    QFETCH(int, button);
    QFETCH(QString, result);
    startGame();
    ui->txtShotTama->setText(text);
    QTest::mouseClick(ui->cmdTamaPlusMinus[button], Qt::LeftButton);
    QCOMPARE(ui->txtShotTama->text(), result);
    // The buttons stop at their bounds silently; only a launch complains about a stake.
    QVERIFY(boxes->boxes.empty());
}

void Play::launchChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stake"); // 0: refused
    QTest::addColumn<QString>("message");
    const QString low = QStringLiteral("打つ玉は0個以下にはできません！");
    const QString high = QStringLiteral("持っている玉以上を打つことはできません！");
    // Each refusal's box, and the box read as the game reads it. Every stake
    // the rule tests is tst_rules' checkStake and tst_game's refusals, every
    // text tst_numtext's.
    QTest::newRow("empty") << "" << 0 << low;
    QTest::newRow("above the stock") << "11" << 0 << high;
    // A fraction is accepted and becomes a whole stake, here 4.
    QTest::newRow("3.5") << "3.5" << 4 << "";
    // The upper bound is inclusive: staking everything is allowed.
    QTest::newRow("the whole stock") << "10" << 10 << "";
    // Getting the too high message shows that the digits were read as 12; unread, they would have
    // counted as too low.
    QTest::newRow("full-width 12") << "１２" << 0 << high;
}

void Play::launchChecks()
{
    QFETCH(QString, text);
    QFETCH(int, stake);
    QFETCH(QString, message);
    startGame();
    setPockets(rules::Empty);
    ui->txtShotTama->setText(text);
    quickClick();
    QCOMPARE(ui->txtShotTama->text(), text); // left as typed
    if (stake == 0) {
        QCOMPARE(int(boxes->boxes.size()), 1);
        QCOMPARE(boxes->lastText(), message);
        QCOMPARE(boxes->boxes[0].icon, platform::MsgIcon::Critical);
        QCOMPARE(boxes->boxes[0].buttons, platform::MsgButtons::Ok);
        QVERIFY(idle());
        // A refusal must leave the game untouched: the stock, the ball's cell and the stake on
        // record are those of a new game.
        QCOMPARE(int(ui->state().tama), 10);
        QCOMPARE(int(ui->state().tamaPos), 0);
        QCOMPARE(int(ui->state().shotTama), 0);
    } else {
        QVERIFY(boxes->boxes.empty());
        QCOMPARE(int(ui->state().shotTama), stake);
        QCOMPARE(int(ui->state().tama), 10); // not taken at launch
        flyToRest(board);
        // The loss is taken when the ball rests, using the stake as the game read it: for 3.5 the
        // stock goes from 10 to 6.
        QCOMPARE(int(ui->state().tama), 10 - stake);
    }
}

// What the player types or pastes into the stake box. "+" and "-" are signs
// there, as in any text box: the rules read "-5" as a stake below one ball
// and "+3" as 3, and the buttons beside the box step the stake. A paste past
// what Windows' own text box holds is cut there.
void Play::typedIntoTheStakeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stake"); // 0: refused
    QTest::addColumn<QString>("message");
    const QString low = QStringLiteral("打つ玉は0個以下にはできません！");
    const QString high = QStringLiteral("持っている玉以上を打つことはできません！");
    // Far longer than the box holds, and still above the stock once cut.
    const QString million(1'000'000, u'9');
    QTest::newRow("-5 typed") << "-5" << false << "-5" << 0 << low;
    QTest::newRow("+3 typed") << "+3" << false << "+3" << 3 << "";
    QTest::newRow("3+ typed") << "3+" << false << "3+" << 3 << "";
    // Cut to the first 32767 characters, and the huge number that remains is refused as too high
    // without overflowing into something acceptable.
    QTest::newRow("a million digits pasted") << million << true << million.left(32767) << 0 << high;
    // The 2 and 32766 blanks fill the box to the same 32767 characters, and the blanks do not keep
    // the 2 from being read.
    QTest::newRow("2 and a million blanks pasted") << QStringLiteral("2") + QString(999'999, u' ') << true
                                                   << QStringLiteral("2") + QString(32766, u' ') << 2 << "";
}

void Play::typedIntoTheStakeBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(int, stake);
    QFETCH(QString, message);
    startGame();
    setPockets(rules::Empty);
    QLineEdit *box = ui->txtShotTama;
    box->setFocus();
    // The typed or pasted text must replace the stake already in the box, not be added to it.
    box->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keySequence(box, QKeySequence::Paste);
    } else {
        QTest::keyClicks(box, typed);
    }
    // The length is compared first, so a wrong cut is reported as two numbers and not as two very
    // long texts.
    QCOMPARE(box->text().size(), text.size());
    QCOMPARE(box->text(), text);
    quickClick();
    if (stake == 0) {
        QCOMPARE(int(boxes->boxes.size()), 1);
        QCOMPARE(boxes->lastText(), message);
    } else {
        QVERIFY(boxes->boxes.empty());
        QCOMPARE(int(ui->state().shotTama), stake);
    }
}

void Play::refusedLaunchKeepsItsPower()
{
    startGame();
    setPockets(rules::Empty);
    ui->txtShotTama->setText(QStringLiteral("0"));
    // 5 ticks and a release that tries to launch with a stake of 0.
    pointerLaunch(5);
    QCOMPARE(int(boxes->boxes.size()), 1);
    QVERIFY(!ui->timLever->isActive() && !ui->state().leverOn);
    // The charge survives the refusal: 5 + 10.
    QCOMPARE(int(ui->state().power), 15);
    ui->txtShotTama->setText(QStringLiteral("1"));
    quickClick();
    // The 15 that was kept and the new click's 10. From cell 0 that ends at cell 5.
    QCOMPARE(flyToRest(board), 25);
    QCOMPARE(int(ui->state().tamaPos), 5);
}

// ------------------------------------------------------------ settlement

void Play::settlement_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("stake");
    QTest::addColumn<int>("pocket");
    // The stock once settled. A stake is not taken at launch, so a win adds twice the stake to the
    // full stock: 10 + 2 * 10 = 30.
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("question");
    const QString won = QStringLiteral("おめでとう！ 打ち止めです！\r\nもう一度しますか？");
    const QString lost = QStringLiteral("残念でした。　ゲームオーバーです\r\nもう一度しますか？");
    // Each pocket shown, and each end asked. Where the cap and zero fall in
    // whole games is tst_game's.
    QTest::newRow("win doubles the stake") << 10 << 10 << 2 << 30 << "YOU WIN!" << "";
    QTest::newRow("loss takes the stake") << 10 << 3 << 0 << 7 << "YOU LOSE" << "";
    QTest::newRow("losing everything ends the game") << 10 << 10 << 0 << 0 << "YOU LOSE" << lost;
    // 50 + 2 * 25 is exactly 100, so reaching the cap is enough; it need not be passed.
    QTest::newRow("landing exactly on the cap wins") << 50 << 25 << 2 << 100 << "YOU WIN!" << won;
    // The stake of 4 is neither paid nor lost yet: the stock stays at 10 until the slot is
    // stopped.
    QTest::newRow("the bonus pocket waits for the slot") << 10 << 4 << 3 << 10 << "BONUS CHANCE!" << "";
}

void Play::settlement()
{
    QFETCH(int, stock);
    QFETCH(int, stake);
    QFETCH(int, pocket);
    QFETCH(int, after);
    QFETCH(QString, result);
    QFETCH(QString, question);
    startGame();
    setPockets(rules::Count(pocket));
    setStock(stock);
    ui->txtShotTama->setText(QString::number(stake));
    // Queued before the launch because the question comes up inside the flight's last step. Rows
    // without a question leave it unused.
    boxes->answers.push_back(platform::MsgAnswer::No);
    quickClick();
    flyToRest(board);

    // While the game goes on, the board can be read. Where it ends, the answer No gives the board
    // up, so only the box is checked there.
    if (question.isEmpty()) {
        QVERIFY(boxes->boxes.empty());
        QCOMPARE(int(ui->state().tama), after);
        QCOMPARE(ui->labMes->text(), result);
        QCOMPARE(ui->labTama->text(), QStringLiteral("%1/100").arg(pocket == 3 ? stock : after));
        QCOMPARE(ui->state().slotOn, pocket == 3);
        return;
    }
    QCOMPARE(int(boxes->boxes.size()), 1);
    QCOMPARE(boxes->lastText(), question);
    QCOMPARE(boxes->boxes[0].icon, platform::MsgIcon::Information);
    QCOMPARE(boxes->boxes[0].buttons, platform::MsgButtons::YesNo);
}

void Play::yesRestartsInPlace()
{
    startGame(1);
    setPockets(rules::Empty);
    // The whole stock on an empty pocket, so the first flight ends the game.
    ui->txtShotTama->setText(QStringLiteral("10"));
    // Turns null if the window is deleted, so it tells a restart in the same window from a new
    // board put in its place.
    const QPointer<frmQuenlo> same(board);
    boxes->answers.push_back(platform::MsgAnswer::Yes);
    // Set after the board is open, so the first table cannot use these up. That none are left at
    // the end shows the restart drew its own numbers.
    random->values = {0.1f, 0.9f, 0.3f, 0.5f, 0.2f, 0.8f, 0.4f, 0.6f, 0.7f};
    quickClick();
    flyToRest(board);
    settle();

    QCOMPARE(int(boxes->boxes.size()), 1);
    QVERIFY(same && same->isVisible());
    // A new game's stock and starting cell, although the last one ended with nothing.
    QCOMPARE(int(ui->state().tama), 10);
    QCOMPARE(int(ui->state().tamaPos), 0);
    QCOMPARE(ballCells(), 1);
    QCOMPARE(ui->labTama->text(), QStringLiteral("10/100"));
    QCOMPARE(ui->labMes->text(), QStringLiteral("YOU LOSE")); // kept
    QCOMPARE(ui->txtShotTama->text(), QStringLiteral("10"));  // kept
    QCOMPARE(int(std::count(ui->state().DAI.begin(), ui->state().DAI.end(), rules::Win)), 3);
    QCOMPARE(int(std::count(ui->state().DAI.begin(), ui->state().DAI.end(), rules::Bonus)), 1);
    QVERIFY(random->values.empty()); // the table was shuffled anew
    QVERIFY(idle() && !ui->state().leverOn && !ui->state().slotOn);
    QVERIFY(openWindows<frmTitle>().isEmpty());
}

void Play::noReturnsToFreshSettings()
{
    // Both options differ from the first ones, so finding the first ones checked afterwards means
    // the choice was not carried over.
    startGame(2, 1);
    setPockets(rules::Empty);
    ui->txtShotTama->setText(QStringLiteral("10"));
    const QPointer<frmQuenlo> gone(board);
    quickClick();
    flyToRest(board);
    settle();
    // The board is really deleted, not just hidden.
    QVERIFY(!gone);
    const auto titles = openWindows<frmTitle>();
    QCOMPARE(titles.size(), 1);
    QVERIFY(titles[0]->optDiff[0]->isChecked() && titles[0]->optUtidome[0]->isChecked());
    board = nullptr;
}

// ------------------------------------------------------------ the slot

void Play::slot_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("stake");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result");
    // The stock after the stop, from 10: 777 with a stake of 5 adds ten times the stake and makes
    // 60, 123 loses the 5, and 007 with a stake of 2 adds three times the stake and makes 16.
    QTest::addColumn<int>("after");
    // The reels shown and settled as the game spins them. Every outcome in
    // whole games is tst_game's, every reel tst_rules' slotOutcome.
    QTest::newRow("777") << 7 << 7 << 7 << 5 << "777" << "GREAT BONUS!!!" << 60;
    QTest::newRow("123") << 1 << 2 << 3 << 5 << "123" << "NO BONUS" << 5;
    QTest::newRow("007 is zero-padded") << 0 << 0 << 7 << 2 << "007" << "NORM BONUS!" << 16;
}

void Play::slot()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, stake);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    QFETCH(int, after);
    startGame();
    setPockets(rules::Bonus);
    ui->txtShotTama->setText(QString::number(stake));
    quickClick();
    flyToRest(board);

    QVERIFY(ui->state().slotOn && ui->timSlot->isActive());
    QCOMPARE(ui->labMes->text(), QStringLiteral("BONUS CHANCE!"));
    QCOMPARE(ui->cmdShot->text(), QStringLiteral("スロットを止める！"));
    // The launch button stays on as the stop button while the stake controls are locked, since the
    // slot still has to be settled with that stake.
    QVERIFY(ui->cmdShot->isEnabled());
    QVERIFY(!ui->txtShotTama->isEnabled() && !ui->cmdTamaPlusMinus[0]->isEnabled());
    QCOMPARE(int(ui->state().tama), 10);

    // A first spin with other reels, so the test sees that the last one counts, in the label and
    // in the settlement.
    random->reels(9, 9, 8);
    ui->timSlot_Timer();
    random->reels(a, b, c);
    ui->timSlot_Timer();
    QCOMPARE(ui->labSlot->text(), shown);

    quickClick();
    QCOMPARE(ui->labMes->text(), result);
    QCOMPARE(int(ui->state().tama), after);
    QCOMPARE(ui->labTama->text(), QStringLiteral("%1/100").arg(after));
    QVERIFY(idle() && !ui->state().slotOn);
    QCOMPARE(ui->labSlot->text(), shown); // the last spin stays shown
    QVERIFY(boxes->boxes.empty());
}

void Play::stopBeforeFirstSpinUsesTheOldReels()
{
    startGame();
    setPockets(rules::Bonus);
    ui->txtShotTama->setText(QStringLiteral("2"));
    quickClick();
    flyToRest(board);
    QVERIFY(ui->state().slotOn);
    quickClick(); // no tick yet: the reels are still 0, 0, 0
    // Three equal reels, even untouched zeros, pay five times the stake: 10 + 5 * 2 = 20.
    QCOMPARE(ui->labMes->text(), QStringLiteral("BIG BONUS!!"));
    // The label still has its starting text, which is not what the reels hold until a tick has
    // shown them.
    QCOMPARE(ui->labSlot->text(), QStringLiteral("999"));
    QCOMPARE(int(ui->state().tama), 20);
}

void Play::stopReleaseCarriesTenPower()
{
    startGame();
    setPockets(rules::Bonus);
    quickClick();
    flyToRest(board);
    QCOMPARE(int(ui->state().power), 0);
    quickClick(); // the stop; its release comes after the slot is over
    // When the release is handled the slot is already over, so it counts as letting go of the
    // lever and leaves 10 for the next shot.
    QCOMPARE(int(ui->state().power), 10);
    placeBall(2);
    setPockets(rules::Empty);
    quickClick();
    // The 10 carried over and the click's own 10 are two whole laps, so the ball is back at cell
    // 2.
    QCOMPARE(flyToRest(board), 20);
    QCOMPARE(int(ui->state().tamaPos), 2);
}

void Play::pressAndReleaseDoNothingWhileTheSlotRuns()
{
    startGame();
    setPockets(rules::Bonus);
    quickClick();
    flyToRest(board);
    // The right button, because a left click would stop the slot. It shows that the lever itself
    // is dead during the slot.
    QTest::mousePress(ui->cmdShot, Qt::RightButton);
    QVERIFY(!ui->state().leverOn && !ui->timLever->isActive());
    QTest::mouseRelease(ui->cmdShot, Qt::RightButton);
    QCOMPARE(int(ui->state().power), 0);
    QVERIFY(ui->state().slotOn && ui->timSlot->isActive());
}

void Play::slotOutcomeEndsTheGame_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("a");
    QTest::addColumn<QString>("question");
    QTest::newRow("NO BONUS that takes the whole stock")
        << 10 << 1 << QStringLiteral("残念でした。　ゲームオーバーです\r\nもう一度しますか？");
    // Staking 10 on 777 makes 10 + 10 * 10 = 110, past the cap of 100.
    QTest::newRow("a payout past the cap") << 10 << 7 << QStringLiteral("おめでとう！ 打ち止めです！\r\nもう一度しますか？");
}

void Play::slotOutcomeEndsTheGame()
{
    QFETCH(int, stock);
    QFETCH(int, a);
    QFETCH(QString, question);
    startGame();
    setPockets(rules::Bonus);
    setStock(stock);
    ui->txtShotTama->setText(QString::number(stock));
    quickClick();
    flyToRest(board);
    // Turns the row's one number into a full spin: 7 becomes 777, and 1 becomes 123, which pays
    // nothing.
    random->reels(a, a == 7 ? 7 : 2, a == 7 ? 7 : 3);
    ui->timSlot_Timer();
    // Must be queued before the stop, because the question is asked while that click is still
    // being handled.
    boxes->answers.push_back(platform::MsgAnswer::Yes);
    quickClick();
    QCOMPARE(int(boxes->boxes.size()), 1);
    QCOMPARE(boxes->lastText(), question);
    QVERIFY(idle() && !ui->state().slotOn);
    // Yes has already begun a new game with its stock of 10, so neither the 0 nor the 110 is left
    // to see.
    QCOMPARE(int(ui->state().tama), 10);
}

void Play::newGameStartsWithNoPower_data()
{
    QTest::addColumn<QString>("stop"); // how the slot is stopped
    QTest::addColumn<bool>("ends");    // whether its outcome ends the game
    // A release that comes after a new game has begun must count for nothing; one that comes while
    // the same game goes on adds its 10.
    QTest::addColumn<int>("power");    // the power afterwards
    QTest::newRow("click, game over, Yes: the click's release is not the new game's")
        << "click" << true << 0;
    QTest::newRow("Space, game over, Yes") << "Space" << true << 0;
    QTest::newRow("right button held, Space, game over, Yes") << "held" << true << 0;
    QTest::newRow("click, game goes on: its release charges as ever") << "click" << false << 10;
}

void Play::newGameStartsWithNoPower()
{
    QFETCH(QString, stop);
    QFETCH(bool, ends);
    QFETCH(int, power);
    startGame();
    setPockets(rules::Bonus);
    QVERIFY(QTest::qWaitForWindowActive(board));
    ui->txtShotTama->setText(QStringLiteral("10"));
    quickClick();
    flyToRest(board);
    QVERIFY(ui->state().slotOn);
    // 123 loses the whole stake of 10 and ends the game. 111 pays five times the stake, 10 + 50 =
    // 60, and the game goes on below the cap.
    random->reels(1, ends ? 2 : 1, ends ? 3 : 1); // NO BONUS takes the whole stock
    ui->timSlot_Timer();
    boxes->answers.push_back(platform::MsgAnswer::Yes);

    if (stop == QLatin1String("click")) {
        quickClick();
    } else {
        // The press falls while the slot runs and the release after the new game has begun, so the
        // release belongs to a pull that never started.
        if (stop == QLatin1String("held"))
            QTest::mousePress(ui->cmdShot, Qt::RightButton);
        QTest::keyClick(ui->cmdShot, Qt::Key_Space);
        if (stop == QLatin1String("held"))
            QTest::mouseRelease(ui->cmdShot, Qt::RightButton);
    }
    QCOMPARE(int(boxes->boxes.size()), ends ? 1 : 0);
    QCOMPARE(int(ui->state().tama), ends ? 10 : 60);
    QCOMPARE(int(ui->state().power), power);
    QVERIFY(idle() && !ui->state().slotOn && !ui->state().leverOn && !ui->timLever->isActive());

    // The next quick click makes power + 10 steps from where the ball lies.
    const int from = ui->state().tamaPos;
    setPockets(rules::Empty);
    quickClick();
    // 10 or 20 steps, both whole laps, so the ball must end where it lay. Power left behind unseen
    // would show as extra steps here.
    QCOMPARE(flyToRest(board), power + 10);
    QCOMPARE(int(ui->state().tamaPos), from);
}

// ------------------------------------------------------------ closing

void Play::closingStopsEverything_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("idle") << "idle";
    QTest::newRow("charging") << "charging";
    QTest::newRow("flying") << "flying";
    QTest::newRow("slot running") << "slot";
}

void Play::closingStopsEverything()
{
    QFETCH(QString, state);
    startGame();
    if (state == QLatin1String("charging")) {
        QTest::mousePress(ui->cmdShot, Qt::LeftButton);
    } else if (state == QLatin1String("flying")) {
        quickClick();
    } else if (state == QLatin1String("slot")) {
        setPockets(rules::Bonus);
        quickClick();
        flyToRest(board);
    }
    QPointer<frmQuenlo> b(board);
    // Guarded pointers, because the timers may be destroyed together with the board.
    QList<QPointer<QTimer>> timers{ui->timLever, ui->timTama, ui->timSlot};
    b->close();
    // Checked before pending events run, so the timers must stop in the close itself and not only
    // when the window is deleted later.
    for (const auto &t : timers)
        QVERIFY(!t || !t->isActive());
    settle();
    QVERIFY(!b);
    // Closing the board leads back to exactly one title window, from whichever state it was closed
    // in.
    QCOMPARE(openWindows<frmTitle>().size(), 1);
    QVERIFY(openWindows<frmQuenlo>().isEmpty());
    board = nullptr;
}

void Play::closeWhileAskingWaitsForTheAnswer()
{
    startGame();
    setPockets(rules::Empty);
    ui->txtShotTama->setText(QStringLiteral("10"));
    QPointer<frmQuenlo> b(board);
    bool openDuringBox = false;
    // Runs while the question is open and tries to close the board underneath it. The board must
    // stay until the answer is in, because the code that asked still has to return into it.
    boxes->whileOpen = [&] {
        b->close();
        openDuringBox = b && b->isVisible();
    };
    // Yes would normally start a new game in place; the close asked for during the question must
    // win over it.
    boxes->answers.push_back(platform::MsgAnswer::Yes);
    quickClick();
    flyToRest(board);
    QVERIFY(openDuringBox);
    settle();
    // The close was put off, not dropped: the board goes once the question has been answered.
    QVERIFY(!b);
    QCOMPARE(openWindows<frmTitle>().size(), 1);
    board = nullptr;
}

void Play::deletingTheBoardWhileDownIsHeld()
{
    // Destroying the window moves the focus off the held launch button, whose
    // release must not reach a half-destroyed board (the sanitizer build
    // reports the bad downcast if it does).
    startGame();
    QVERIFY(QTest::qWaitForWindowActive(board));
    QTest::keyPress(ui->cmdShot, Qt::Key_Down);
    QVERIFY(ui->state().leverOn);
    delete board;
    board = nullptr;
    settle();
}

void Play::realBoxes_data()
{
    QTest::addColumn<QString>("stake");
    // Only matters where the stake is accepted; the two refused rows never launch a ball.
    QTest::addColumn<int>("pocket");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    // QMessageBox reports its buttons as a set of flags, so Yes and No are compared as one
    // combined value.
    const int ok = int(QMessageBox::Ok), yesNo = int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("stake too low") << QStringLiteral("0") << 2 << int(QMessageBox::Critical) << ok;
    QTest::newRow("stake too high") << QStringLiteral("11") << 2 << int(QMessageBox::Critical) << ok;
    QTest::newRow("game over") << QStringLiteral("10") << 0 << int(QMessageBox::Information) << yesNo;
}

// The box the board opens, read off the real QMessageBox rather than the
// request handed to it: title, icon and buttons as the player sees them.
void Play::realBoxes()
{
    QFETCH(QString, stake);
    QFETCH(int, pocket);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    startGame();
    setPockets(rules::Count(pocket));
    ui->txtShotTama->setText(stake);
    // Set up before the click, because the box is modal and must be seen and answered while the
    // click or the flight is still running.
    RealBox box(QMessageBox::No);
    quickClick();
    flyToRest(board);
    // Exactly one box, so neither a refusal nor the end of a game is announced twice.
    QCOMPARE(box.seen, 1);
    QCOMPARE(box.title, QStringLiteral("Quenlo"));
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(int(box.buttons), buttons);
    settle();
    board = nullptr;
}

void Play::messagesAreExact_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("pocket");
    // UTF-8 bytes that the shown text must contain, written as escapes so that a look-alike space
    // in this source cannot slip by.
    QTest::addColumn<QByteArray>("gap");
    QTest::addColumn<QString>("message");
    // After "。" an ideographic space (U+3000); after "！" an ordinary one.
    QTest::newRow("lost") << 10 << 0 << QByteArray("\xE3\x80\x82\xE3\x80\x80")
                          << QStringLiteral("残念でした。　ゲームオーバーです\r\nもう一度しますか？");
    // 90 + 2 * 10 = 110, which is past the cap of 100 and wins the game.
    QTest::newRow("won") << 90 << 2 << QByteArray("\xEF\xBC\x81\x20\xE6\x89\x93")
                         << QStringLiteral("おめでとう！ 打ち止めです！\r\nもう一度しますか？");
}

// Byte for byte, as the real box shows it: the spaces and the CR LF matter.
void Play::messagesAreExact()
{
    QFETCH(int, stock);
    QFETCH(int, pocket);
    QFETCH(QByteArray, gap);
    QFETCH(QString, message);
    startGame();
    setPockets(rules::Count(pocket));
    setStock(stock);
    ui->txtShotTama->setText(QStringLiteral("10"));
    RealBox box(QMessageBox::No);
    quickClick();
    flyToRest(board);
    QCOMPARE(box.seen, 1);
    const QByteArray shown = box.text.toUtf8();
    // Prints the whole text on failure, since a wrong space is hard to make out otherwise.
    QVERIFY2(shown.contains(gap), shown.constData());
    QCOMPARE(shown.count("\r\n"), 1);
    // The one line break must stand before the question, so it parts the result from the question
    // and not some other words.
    QVERIFY(shown.indexOf("\r\n") < shown.indexOf("\xE3\x82\x82\xE3\x81\x86")); // before "もう"
    QCOMPARE(box.text, message);
    settle();
    board = nullptr;
}

// Builds the main function with a QApplication, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(Play)
#include "tst_play.moc"
