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
    // Qt Test runs this once before the first test, so the substitutions are in place before a
    // window is built and its fonts are compared.
    void initTestCase() { platform::installFontSubstitutions(); }
    // Qt Test runs this after each data row too, and also when a failed check has left a test
    // early, so no test has to close its own windows.
    void cleanup() { closeAllWindows(); }

    void layout_data();
    void layout();
    void frontToBackOrder();
    void windowFrame();
    void tabVisitsTheSelectedButtons();
    void arrowsMoveTheSelectionInsideOneGroup();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void startHandsTheChoicesToTheBoard_data();
    void startHandsTheChoicesToTheBoard();
    void closingTheBoardBringsBackFreshSettings();
    void quitEndsTheProgram_data();
    void quitEndsTheProgram();
};

// One row per control. The rectangle is relative to the parent, not the window: optUtidome(1) at
// (112, 16) inside Frame2 at (8, 136) lies at (120, 152) in the window. The checked column is read
// for radio buttons only; elsewhere its false is a filler.
void SettingsWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    const QString win = QStringLiteral("window");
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

// Buttons and labels keep their caption in text(), a group box in title(). QAbstractButton covers
// both radio and push buttons. Any other widget gives an empty string, which matches no caption in
// the table.
static QString captionOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
}

void SettingsWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(bool, checked);

    frmTitle t;
    // The search goes through all levels, so an option button inside a frame is found from the
    // window by its object name.
    auto *w = t.findChild<QWidget *>(name);
    QVERIFY(w);
    // The window is recognised by its address and stands as "window" in the table, so the test
    // does not depend on its object name.
    QCOMPARE(w->parentWidget() == &t ? QStringLiteral("window") : w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), rect);
    QCOMPARE(captionOf(w), caption);
    // The window is never shown here, so isVisible() would be false for every control. This asks
    // whether the control would appear once the window does.
    QVERIFY(w->isVisibleTo(&t));
    QVERIFY(w->isEnabled());
    if (auto *r = qobject_cast<QRadioButton *>(w))
        QCOMPARE(r->isChecked(), checked);
    if (auto *b = qobject_cast<QPushButton *>(w))
        QVERIFY(!b->isDefault() && !b->autoDefault());

    if (name == QLatin1String("Label1")) {
        QCOMPARE(w->font(), platform::layoutFont(QStringLiteral("メイリオ"), 15.75));
        // The size is also checked as a plain number, because the comparison above only shows that
        // the label agrees with what layoutFont() returns.
        QCOMPARE(w->font().pointSizeF(), 15.75);
        QVERIFY(!w->font().bold() && !w->font().italic());
        QVERIFY(w->autoFillBackground());
    } else {
        QCOMPARE(w->font(), platform::windowDefaultFont());
    }
}

// Qt keeps child widgets in stacking order with the front one last, so prepending turns the list
// front to back. Children that are not widgets are skipped.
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
    // The brackets around the list keep its commas from splitting the macro's arguments. Comparing
    // whole lists also catches an extra or missing child widget.
    QCOMPARE(widgetsFrontToBack(&t), (QStringList{"Frame2", "cmdQuit", "cmdPlay", "Frame1", "Label1"}));
    QCOMPARE(widgetsFrontToBack(t.Frame2), (QStringList{"optUtidome(2)", "optUtidome(1)", "optUtidome(0)"}));
    QCOMPARE(widgetsFrontToBack(t.Frame1), (QStringList{"optDiff(2)", "optDiff(1)", "optDiff(0)"}));
}

void SettingsWindow::windowFrame()
{
    frmTitle t;
    QCOMPARE(t.windowTitle(), QStringLiteral("初期設定"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(t.minimumSize(), QSize(310, 255));
    QCOMPARE(t.maximumSize(), QSize(310, 255));
    const auto f = t.windowFlags();
    // Qt::Dialog contains the Qt::Window bit, so a dialog would pass the first half alone; the
    // second half rules it out.
    QVERIFY(f.testFlag(Qt::Window) && !f.testFlag(Qt::Dialog));
    QVERIFY(f.testFlag(Qt::WindowCloseButtonHint) && f.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint));
}

// Returns the focus after the key, not before it. With no focus widget nothing is sent and the
// result is null, so the caller's comparison fails instead of crashing.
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
    QVERIFY(QTest::qWaitForWindowActive(t));
    QCOMPARE(QApplication::focusWidget(), t->optDiff[0]);

    // Each option group is a single Tab stop, at its checked button. The cycle starts from
    // optDiff[0] and names cmdPlay twice to show that Tab wraps round.
    const QList<QWidget *> cycle{t->cmdPlay, t->cmdQuit, t->optUtidome[0], t->optDiff[0], t->cmdPlay};
    for (QWidget *expected : cycle)
        QCOMPARE(pressKey(Qt::Key_Tab), expected);

    // After NORMAL and 500個 are chosen, Tab lands on them, not on the first ones.
    t->optDiff[1]->setChecked(true);
    t->optUtidome[1]->setChecked(true);
    // setChecked() does not move the focus, so it is put just before the option groups by hand.
    t->cmdQuit->setFocus();
    QCOMPARE(pressKey(Qt::Key_Tab), t->optUtidome[1]);
    QCOMPARE(pressKey(Qt::Key_Tab), t->optDiff[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), t->optUtidome[1]);
}

void SettingsWindow::arrowsMoveTheSelectionInsideOneGroup()
{
    auto *t = frmTitle::open();
    QVERIFY(QTest::qWaitForWindowActive(t));
    // One arrow key moves both the focus and the check mark; the other group must keep its own
    // choice.
    QCOMPARE(pressKey(Qt::Key_Right), t->optDiff[1]);
    QVERIFY(t->optDiff[1]->isChecked() && !t->optDiff[0]->isChecked());
    QVERIFY(t->optUtidome[0]->isChecked());
    QCOMPARE(pressKey(Qt::Key_Right), t->optDiff[2]);
    QVERIFY(t->optDiff[2]->isChecked());
    QCOMPARE(t->getDiff(), std::int16_t(2));
    QCOMPARE(t->getUtidome(), std::int16_t(100));
}

void SettingsWindow::enterAndEscapeDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void SettingsWindow::enterAndEscapeDoNothing()
{
    QFETCH(int, key);
    QPointer<frmTitle> t = frmTitle::open();
    QVERIFY(QTest::qWaitForWindowActive(t));
    // The first press goes to whatever has the focus on opening, the second to the start button,
    // where a key is likeliest to count as a click.
    pressKey(Qt::Key(key));
    t->cmdPlay->setFocus();
    pressKey(Qt::Key(key));
    settle();
    QVERIFY(t && t->isVisible());
    QVERIFY(openWindows<frmQuenlo>().isEmpty());
}

// The first two columns are button indexes, the rest what must arrive: index 1 in both groups
// gives difficulty 1, a cap of 500, three win pockets and the stock text "10/500".
void SettingsWindow::startHandsTheChoicesToTheBoard_data()
{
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

    QCOMPARE(int(Module1::diff), diff);
    QCOMPARE(int(Module1::utidome), cap);
    QVERIFY(!t); // the settings window is unloaded, not just hidden
    const auto boards = openWindows<frmQuenlo>();
    QCOMPARE(boards.size(), 1);
    QCOMPARE(int(boards[0]->winNum), winNum);
    QCOMPARE(boards[0]->labTama->text(), stock);
}

void SettingsWindow::closingTheBoardBringsBackFreshSettings()
{
    auto *t = frmTitle::open();
    t->optDiff[2]->setChecked(true);
    t->optUtidome[2]->setChecked(true);
    t->cmdPlay_Click();
    settle();
    // value(0) gives null for an empty list, so a board that did not open is reported by the next
    // check.
    QPointer<frmQuenlo> board = openWindows<frmQuenlo>().value(0);
    QVERIFY(board);
    QVERIFY(openWindows<frmTitle>().isEmpty());

    board->close();
    settle();
    QVERIFY(!board);
    const auto titles = openWindows<frmTitle>();
    QCOMPARE(titles.size(), 1);
    // HARD and 1000 were chosen before, so finding the first buttons checked shows that the
    // choices were not carried over.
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
    // The timer fires only once exec() is running; a quit asked for before that would not end the
    // loop.
    QTimer::singleShot(0, t, [t, byCloseBox] {
        if (byCloseBox)
            t->close();
        else
            QTest::mouseClick(t->cmdQuit, Qt::LeftButton);
    });
    // If the loop does not end by itself, this ends it after five seconds with 99, so the
    // comparison with 0 fails instead of the test hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(boxes.boxes.empty()); // no dialog on the way out
}

// Supplies main() with the application object that widgets need. The include below it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SettingsWindow)
#include "tst_settings.moc"
