// SPDX-License-Identifier: MIT
#include "fixture.h"
#include "fonts.h"
#include "module1.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// The settings window as the player meets it, and the hand-over to the board.
class SettingsWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so each window in this program is built with
    // the substitutions already in place.
    void initTestCase() { platform::installFontSubstitutions(); }
    // Qt Test runs this after each test function and each data row, also when a check failed and
    // returned early. The tests that use frmTitle::open() leave their windows to it.
    void cleanup() { closeAllWindows(); }

    void layout_data();
    void layout();
    void frontToBackOrder();
    void windowFrame();
    void tabVisitsTheSelectedButtons();
    void arrowsMoveTheSelectionInsideOneGroup_data();
    void arrowsMoveTheSelectionInsideOneGroup();
    void enterPressesOnlyAPushButton_data();
    void enterPressesOnlyAPushButton();
    void startHandsTheChoicesToTheBoard_data();
    void startHandsTheChoicesToTheBoard();
    void closingTheBoardBringsBackFreshSettings();
    void quitEndsTheProgram_data();
    void quitEndsTheProgram();
};

void SettingsWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    // Stands for the form itself as parent; layout() puts the same word in place of the form's
    // object name.
    const QString win = QStringLiteral("window");
    // Rectangles are relative to the parent: optUtidome(2) at x 208 inside Frame2 at x 8 stands at
    // x 216 of the window. The last column counts for radio buttons only; for other widgets its
    // false is never compared.
    QTest::newRow("Frame2") << "Frame2" << win << QRect(8, 136, 289, 49) << "打ち止めの個数" << false;
    QTest::newRow("optUtidome(2)") << "optUtidome(2)" << "Frame2" << QRect(208, 16, 65, 25) << "1000個" << false;
    QTest::newRow("optUtidome(1)") << "optUtidome(1)" << "Frame2" << QRect(112, 16, 65, 25) << "500個" << false;
    QTest::newRow("optUtidome(0)") << "optUtidome(0)" << "Frame2" << QRect(8, 16, 65, 25) << "100個" << true;
    QTest::newRow("cmdQuit") << "cmdQuit" << win << QRect(168, 200, 129, 41) << "プレイ終了" << false;
    QTest::newRow("cmdPlay") << "cmdPlay" << win << QRect(8, 200, 129, 41) << "プレイ開始" << false;
    QTest::newRow("Frame1") << "Frame1" << win << QRect(8, 64, 289, 57) << "台の難易度" << false;
    QTest::newRow("optDiff(2)") << "optDiff(2)" << "Frame1" << QRect(208, 24, 65, 12) << "HARD" << false;
    QTest::newRow("optDiff(1)") << "optDiff(1)" << "Frame1" << QRect(112, 24, 89, 12) << "NORMAL" << false;
    QTest::newRow("optDiff(0)") << "optDiff(0)" << "Frame1" << QRect(8, 24, 89, 12) << "EASY" << true;
    QTest::newRow("Label1") << "Label1" << win << QRect(72, 24, 153, 33) << "クエンロゲーム" << false;
}

void SettingsWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(bool, checked);

    // The form is built but never shown, so the checks below read only what its constructor set
    // up.
    frmTitle t;
    auto *w = t.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget() == &t ? QStringLiteral("window") : w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), rect);
    QCOMPARE(captionOf(w), caption);
    // isVisible() would be false for each child of an unshown form; isVisibleTo() asks whether the
    // widget would appear once the form does.
    QVERIFY(w->isVisibleTo(&t));
    QVERIFY(w->isEnabled());
    if (auto *r = qobject_cast<QRadioButton *>(w))
        QCOMPARE(r->isChecked(), checked);
    if (auto *b = qobject_cast<QPushButton *>(w))
        QVERIFY(!b->isDefault() && !b->autoDefault());

    // Label1 alone has a font and a filled background of its own; the other widgets must keep the
    // window default.
    if (name == QLatin1String("Label1")) {
        QCOMPARE(w->font(), platform::layoutFont(QStringLiteral("メイリオ"), 15.75));
        // The size is read as a real number because pointSize() would round 15.75 to an integer.
        QCOMPARE(w->font().pointSizeF(), 15.75);
        QVERIFY(!w->font().bold() && !w->font().italic());
        QVERIFY(w->autoFillBackground());
    } else {
        QCOMPARE(w->font(), platform::windowDefaultFont());
    }
}

// Qt keeps the topmost sibling last in children(), so prepending each name gives a front-to-back
// list. The filter drops children that are not widgets, which have no place in the stacking.
static QStringList widgetsFrontToBack(QWidget *parent)
{
    QStringList names;
    for (QObject *o : parent->children())
        if (o->isWidgetType())
            names.prepend(o->objectName());
    return names;
}

void SettingsWindow::frontToBackOrder()
{
    frmTitle t;
    // Creating or raising a widget in another order changes this list even when its geometry stays
    // the same.
    QCOMPARE(widgetsFrontToBack(&t), (QStringList{"Frame2", "cmdQuit", "cmdPlay", "Frame1", "Label1"}));
    QCOMPARE(widgetsFrontToBack(t.Frame2), (QStringList{"optUtidome(2)", "optUtidome(1)", "optUtidome(0)"}));
    QCOMPARE(widgetsFrontToBack(t.Frame1), (QStringList{"optDiff(2)", "optDiff(1)", "optDiff(0)"}));
}

void SettingsWindow::windowFrame()
{
    frmTitle t;
    QCOMPARE(t.windowTitle(), QStringLiteral("初期設定"));
    // Equal minimum and maximum sizes are what stop the player from resizing the window.
    QCOMPARE(t.minimumSize(), QSize(310, 255));
    QCOMPARE(t.maximumSize(), QSize(310, 255));
    const auto f = t.windowFlags();
    // Qt::Dialog contains the Qt::Window bit, so the first test alone would also accept a dialog.
    // testFlag() wants all bits of a flag present, so the second one rules the dialog out.
    QVERIFY(f.testFlag(Qt::Window) && !f.testFlag(Qt::Dialog));
    QVERIFY(f.testFlag(Qt::WindowCloseButtonHint) && f.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint));
}

// Sends the key to the widget that has the focus and returns whichever has it afterwards. With no
// focus nothing is sent and the result is null, so the caller's comparison fails instead of the
// test crashing.
static QWidget *pressKey(Qt::Key key)
{
    QWidget *f = QApplication::focusWidget();
    if (f)
        QTest::keyClick(f, key);
    return QApplication::focusWidget();
}

void SettingsWindow::tabVisitsTheSelectedButtons()
{
    auto *t = frmTitle::open();
    // focusWidget() stays null until the window is active, so the focus can't be checked earlier.
    QVERIFY(QTest::qWaitForWindowActive(t));
    QCOMPARE(QApplication::focusWidget(), t->optDiff[0]);

    // Each radio group is one stop, so four stops make the round. The first is repeated at the end
    // to prove that Tab wraps from optDiff[0] to cmdPlay.
    const QList<QWidget *> cycle{t->cmdPlay, t->cmdQuit, t->optUtidome[0], t->optDiff[0], t->cmdPlay};
    for (QWidget *expected : cycle)
        QCOMPARE(pressKey(Qt::Key_Tab), expected);

    // After NORMAL and 500個 are chosen, Tab lands on them, not on the first ones.
    t->optDiff[1]->setChecked(true);
    t->optUtidome[1]->setChecked(true);
    // Starts again from the stop just before the two groups, so the next two Tabs enter both of
    // them.
    t->cmdQuit->setFocus();
    QCOMPARE(pressKey(Qt::Key_Tab), t->optUtidome[1]);
    QCOMPARE(pressKey(Qt::Key_Tab), t->optDiff[1]);
    // pressKey() sends no modifiers, so the step backwards is sent directly.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), t->optUtidome[1]);
}

void SettingsWindow::arrowsMoveTheSelectionInsideOneGroup_data()
{
    QTest::addColumn<bool>("cap"); // false: the difficulty group
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // Right and Down step forward in index order, Left and Up back, wrapping;
    // Qt alone would move by geometry, so Up and Down in a row did nothing.
    const struct
    {
        const char *name;
        Qt::Key key;
        // A step back is written as 2, which equals -1 modulo 3 and keeps the sum below from going
        // negative.
        int step;
    } keys[] = {{"Right", Qt::Key_Right, 1}, {"Down", Qt::Key_Down, 1}, {"Left", Qt::Key_Left, 2}, {"Up", Qt::Key_Up, 2}};
    for (const bool cap : {false, true}) {
        const char *group = cap ? "optUtidome" : "optDiff";
        for (int from = 0; from < 3; ++from)
            for (const auto &k : keys) {
                // Left from 0 gives (0 + 2) % 3 = 2, and Right from 2 gives 3 % 3 = 0, so both
                // ends wrap.
                const int to = (from + k.step) % 3;
                // Two groups, three starting buttons and four keys make 24 rows. The key is stored
                // as an int because the column was declared so, and the test casts it back.
                QTest::addRow("%s(%d) %s -> %s(%d)", group, from, k.name, group, to)
                    << cap << from << int(k.key) << to;
            }
    }
}

void SettingsWindow::arrowsMoveTheSelectionInsideOneGroup()
{
    QFETCH(bool, cap);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    auto *t = frmTitle::open();
    QVERIFY(QTest::qWaitForWindowActive(t));
    auto &group = cap ? t->optUtidome : t->optDiff;
    auto &other = cap ? t->optDiff : t->optUtidome;
    // The other group is moved off its default 0, so that a key which reset or moved it would
    // show.
    other[1]->setChecked(true);
    group[from]->setChecked(true);
    group[from]->setFocus();

    QCOMPARE(pressKey(Qt::Key(key)), group[to]);
    for (int i = 0; i < 3; ++i) {
        // Exactly one button may be checked, the target; the other group must still have its index
        // 1.
        QCOMPARE(group[i]->isChecked(), i == to);
        QCOMPARE(other[i]->isChecked(), i == 1);
    }
    // Tab still stops on the selected button only, now the new one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab has just left the group, so this Tab enters it afresh and must find the new
    // selection.
    QCOMPARE(pressKey(Qt::Key_Tab), group[to]);
}

void SettingsWindow::enterPressesOnlyAPushButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome"); // start, quit or nothing
    const int none = Qt::NoModifier;
    // A keypad Enter arrives as Key_Enter with this modifier, unlike the main Return key, so it
    // gets rows of its own.
    const int keypad = Qt::KeypadModifier;
    // Enter presses the focused push button exactly as Space does.
    for (const auto &[name, outcome] : {std::pair{"cmdPlay", "start"}, std::pair{"cmdQuit", "quit"}}) {
        QTest::addRow("Space on %s", name) << name << int(Qt::Key_Space) << none << outcome;
        QTest::addRow("Return on %s", name) << name << int(Qt::Key_Return) << none << outcome;
        QTest::addRow("keypad Enter on %s", name) << name << int(Qt::Key_Enter) << keypad << outcome;
        QTest::addRow("Escape on %s", name) << name << int(Qt::Key_Escape) << none << "nothing";
    }
    // A radio button takes no Enter, and there is no default button to take it.
    for (const char *name : {"optDiff(0)", "optDiff(2)", "optUtidome(0)", "optUtidome(2)"}) {
        QTest::addRow("Return on %s", name) << name << int(Qt::Key_Return) << none << "nothing";
        QTest::addRow("keypad Enter on %s", name) << name << int(Qt::Key_Enter) << keypad << "nothing";
        QTest::addRow("Escape on %s", name) << name << int(Qt::Key_Escape) << none << "nothing";
    }
}

void SettingsWindow::enterPressesOnlyAPushButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    // The pointer becomes null when the window is deleted, which is how the end of the test tells
    // a closed window from a kept one.
    QPointer<frmTitle> t = frmTitle::open();
    QVERIFY(QTest::qWaitForWindowActive(t));
    auto *w = t->findChild<QAbstractButton *>(focus);
    QVERIFY(w);
    if (auto *radio = qobject_cast<QRadioButton *>(w))
        radio->setChecked(true);
    w->setFocus();
    QCOMPARE(QApplication::focusWidget(), w);
    for (auto *b : {t->cmdPlay, t->cmdQuit})
        QVERIFY(!b->autoDefault() && !b->isDefault());

    // Quitting needs a running event loop; the keys are pressed inside one.
    QObject scope;
    // The outer timer fires once exec() is running and sends the key. The inner one then ends the
    // loop with 7, unless the key has already ended it with 0. Both hang on scope, so none of them
    // outlives the test.
    QTimer::singleShot(0, &scope, [&] {
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(7); });
    });
    // Keeps a stuck loop from blocking the run; 99 matches neither expected code, so the
    // comparison below fails.
    QTimer::singleShot(5000, &scope, [] { QCoreApplication::exit(99); });
    const int code = QCoreApplication::exec();
    // Window changes may be finished only from the event loop, so pending work is let through
    // before t and the boards are examined.
    settle();
    // Only a quit gives 0. A start leaves the program running, so it ends with 7 just as a key
    // without effect does, and the window checks below tell those two apart.
    QCOMPARE(code, outcome == QLatin1String("quit") ? 0 : 7);
    // (Quitting closes the window too, so only start and nothing say more.)
    if (outcome == QLatin1String("quit"))
        return;
    const bool started = outcome == QLatin1String("start");
    // A start removes the settings window and leaves one board; a key without effect keeps the
    // window and opens none.
    QCOMPARE(bool(t), !started);
    QCOMPARE(openWindows<frmQuenlo>().size(), started ? 1 : 0);
}

void SettingsWindow::startHandsTheChoicesToTheBoard_data()
{
    // The first two columns are the radio buttons to choose; the others are what the globals and
    // the new board must then show. Index 1 in both groups, for example, must give diff 1, utidome
    // 500, winNum 3 and the text 10/500.
    QTest::addColumn<int>("diffIndex");
    QTest::addColumn<int>("capIndex");
    QTest::addColumn<int>("diff");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("winNum");
    QTest::addColumn<QString>("stock");
    QTest::newRow("defaults") << 0 << 0 << 0 << 100 << 5 << QStringLiteral("10/100");
    QTest::newRow("NORMAL, 500") << 1 << 1 << 1 << 500 << 3 << QStringLiteral("10/500");
    QTest::newRow("HARD, 1000") << 2 << 2 << 2 << 1000 << 1 << QStringLiteral("10/1000");
}

void SettingsWindow::startHandsTheChoicesToTheBoard()
{
    QFETCH(int, diffIndex);
    QFETCH(int, capIndex);
    QFETCH(int, diff);
    QFETCH(int, cap);
    QFETCH(int, winNum);
    QFETCH(QString, stock);

    QPointer<frmTitle> t = frmTitle::open();
    t->optDiff[diffIndex]->setChecked(true);
    t->optUtidome[capIndex]->setChecked(true);
    QTest::mouseClick(t->cmdPlay, Qt::LeftButton);
    settle();

    // The choices travel through these globals, which must hold them after the settings window is
    // gone.
    QCOMPARE(int(Module1::diff), diff);
    QCOMPARE(int(Module1::utidome), cap);
    QVERIFY(!t); // the settings window is unloaded, not just hidden
    const auto boards = openWindows<frmQuenlo>();
    // QCOMPARE returns on a mismatch, so boards[0] is read only when there is exactly one board.
    QCOMPARE(boards.size(), 1);
    const BoardProbe board(boards[0]);
    QCOMPARE(int(board.state().winNum), winNum);
    QCOMPARE(board.labTama->text(), stock);
}

void SettingsWindow::closingTheBoardBringsBackFreshSettings()
{
    auto *t = frmTitle::open();
    // Both groups are moved off their defaults, so the later checks can tell a new window from one
    // that kept its old choices.
    t->optDiff[2]->setChecked(true);
    t->optUtidome[2]->setChecked(true);
    t->cmdPlay_Click();
    settle();
    // value(0) gives null for an empty list, so a board that failed to open is reported by the
    // next check rather than by an index out of range.
    QPointer<frmQuenlo> board = openWindows<frmQuenlo>().value(0);
    QVERIFY(board);
    QVERIFY(openWindows<frmTitle>().isEmpty());

    board->close();
    settle();
    QVERIFY(!board);
    const auto titles = openWindows<frmTitle>();
    // Exactly one window: closing the board must neither leave the player without settings nor
    // open them twice.
    QCOMPARE(titles.size(), 1);
    QVERIFY(titles[0]->optDiff[0]->isChecked());
    QVERIFY(titles[0]->optUtidome[0]->isChecked());
    QCOMPARE(titles[0]->optUtidome[0]->text(), QStringLiteral("100個"));
    QCOMPARE(int(Module1::diff), 2); // kept until the next start
}

void SettingsWindow::quitEndsTheProgram_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("quit button") << false;
    QTest::newRow("close box") << true;
}

void SettingsWindow::quitEndsTheProgram()
{
    QFETCH(bool, byCloseBox);
    MessageLog boxes;
    auto *t = frmTitle::open();
    // The action waits for exec() because a request to quit made before the loop runs would have
    // no effect. With t as context, the timer is dropped if the window goes first.
    QTimer::singleShot(0, t, [t, byCloseBox] {
        if (byCloseBox)
            t->close();
        else
            QTest::mouseClick(t->cmdQuit, Qt::LeftButton);
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    // Both ways out must end the loop with 0; the time limit above would give 99.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(boxes.boxes.empty()); // no dialog on the way out
}

QTEST_MAIN(SettingsWindow)
#include "tst_settings.moc"
