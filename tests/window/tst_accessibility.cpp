// SPDX-License-Identifier: MIT
// What a screen reader meets in both windows: the QAccessible tree, its names
// and states, and how they follow a shot played from the keyboard alone.

#include "boardprobe.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "messagebox.h"
#include "module1.h"
#include "random.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Qt owns and caches the returned interface, so callers must not delete it. A null object gives
// null, and the callers here use the result without a check, so pass only live widgets.
QAccessibleInterface *accessible(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

// Asks the interface and not the widget's accessibleName property, so a label with no name of its
// own still answers with its text, as a reader would hear it.
QString nameOf(QObject *o)
{
    return accessible(o)->text(QAccessible::Name);
}

// Every interface under the root, as a screen reader walking the tree finds them.
QList<QAccessibleInterface *> walk(QAccessibleInterface *root)
{
    // Depth first: a child comes before its own descendants, and the root itself is left out. The
    // recursion dereferences each child, so child(i) must be non-null for every i below
    // childCount().
    QList<QAccessibleInterface *> all;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        all << child << walk(child);
    }
    return all;
}

// One kana or common kanji is enough: "100個" passes through 個, while "10/100", full-width brackets
// alone or an empty string fail.
bool hasJapanese(const QString &s)
{
    for (QChar c : s) {
        // Working on single UTF-16 units is enough here, because surrogate halves lie outside both
        // ranges and simply do not match.
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF))
            return true;
    }
    return false;
}

// Any value other than Win or Bonus reads as an empty pocket, so a new kind of pocket needs its
// own case here.
QString pocketWord(rules::Count pocket)
{
    switch (pocket) {
    case rules::Win: return QStringLiteral("当たり");
    case rules::Bonus: return QStringLiteral("ボーナス");
    default: return QStringLiteral("空き");
    }
}

// The names of the ball cells, then of the pockets.
QStringList cellNames(const BoardProbe &b)
{
    // Ball cells come first, so mid(rules::kCells) cuts off the pockets. expectedCellNames builds
    // its list in the same order, and the two must change together.
    QStringList names;
    for (auto *c : b.imgBall)
        names << nameOf(c);
    for (auto *c : b.imgTable)
        names << nameOf(c);
    return names;
}

// The same names as they should read with the ball at ballAt.
QStringList expectedCellNames(const BoardProbe &b, int ballAt)
{
    // Pocket words come from the live state, so a test may rearrange the table and still compare.
    // Spoken numbers start at 1: ballAt 0 expects "玉の通り道 1: 玉" and 空き for the other nine cells.
    QStringList names;
    for (int i = 0; i < rules::kCells; ++i)
        names << QStringLiteral("玉の通り道 %1: %2").arg(i + 1).arg(i == ballAt ? QStringLiteral("玉") : QStringLiteral("空き"));
    for (int i = 0; i < rules::kCells; ++i)
        names << QStringLiteral("ポケット %1: %2").arg(i + 1).arg(pocketWord(b.state().DAI[i]));
    return names;
}

} // namespace

class tst_accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlIsNamedInJapanese_data();
    void everyControlIsNamedInJapanese();
    void namesOfControls_data();
    void namesOfControls();
    void cellsAreImagesSayingWhatTheyShow();
    void spriteHoldersAreNotShown();
    void theBoardReadsFromTheTop();
    void labelsExposeTheirText();
    void keyboardShotMovesTheSpokenBall_data();
    void keyboardShotMovesTheSpokenBall();
    void keyboardStopsTheSlot();
    void tabOrderOfTheBoard();
    void settingsByKeyboard();
    void messageBoxAnswersInJapanese_data();
    void messageBoxAnswersInJapanese();

private:
    // Declared before ui, so that ui is destroyed first even if cleanup did not run.
    std::unique_ptr<frmQuenlo> board;
    // Optional because the probe needs a finished board: it is filled at the end of init and
    // emptied before the board goes.
    std::optional<BoardProbe> ui;
    std::unique_ptr<frmTitle> title;
};

void tst_accessibility::initTestCase()
{
    // A real modal box would wait for a click and hold up the run, so any question is answered
    // with No at once.
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
}

void tst_accessibility::init()
{
    // Every draw 0: each swap takes the next cell, so the table reads
    // 当たり x5, 空き x4, ボーナス and the first pocket is a win.
    platform::setRandomSource([] { return 0.0f; });
    // Settings and draws are in place before the windows are built, since tests read "10/100" and
    // the pockets straight after construction. settingsByKeyboard leaves diff at 1, so it is set
    // again for each test.
    Module1::diff = 0;
    Module1::utidome = 100;
    title = std::make_unique<frmTitle>();
    board = std::make_unique<frmQuenlo>();
    ui.emplace(board.get());
}

void tst_accessibility::cleanup()
{
    // The probe carries pointers to the board's widgets, so it goes before the board.
    ui.reset();
    board.reset();
    title.reset();
    platform::setRandomSource({});
}

void tst_accessibility::everyControlIsNamedInJapanese_data()
{
    QTest::addColumn<bool>("isBoard");
    QTest::newRow("settings") << false;
    QTest::newRow("board") << true;
}

void tst_accessibility::everyControlIsNamedInJapanese()
{
    QFETCH(bool, isBoard);
    // The two window classes are unrelated pointer types to the conditional operator, so one side
    // is cast to their common QWidget base.
    QWidget *w = isBoard ? static_cast<QWidget *>(board.get()) : title.get();
    const auto all = walk(accessible(w));
    QVERIFY(!all.isEmpty());
    // The settings window must reach 10: two push buttons, three difficulty options, three cap
    // options and two group boxes. The count catches a control that dropped out of the tree, which
    // the name check alone would miss.
    int controls = 0;
    for (QAccessibleInterface *i : all) {
        // Static text falls to the default branch on purpose: a label is named by its text, and
        // "10/100" holds no Japanese.
        switch (i->role()) {
        case QAccessible::PushButton:
        case QAccessible::RadioButton:
        case QAccessible::EditableText:
        case QAccessible::Graphic:
        case QAccessible::Grouping:
            ++controls;
            QVERIFY2(hasJapanese(i->text(QAccessible::Name)),
                     qPrintable(i->object()->objectName() + QStringLiteral(" is named \"")
                                + i->text(QAccessible::Name) + QLatin1Char('"')));
            break;
        // Client is the role Qt gives a plain QWidget, which a reader would stop at with nothing
        // to say. QFAIL returns from the test, so no break follows.
        case QAccessible::Client:
            QFAIL(qPrintable(i->object()->objectName() + QStringLiteral(" is an unnamed filler")));
        default:
            break;
        }
    }
    // The board: twenty cells and four inputs; its sprite holders are not read.
    QCOMPARE(controls, isBoard ? 20 + 4 : 2 + 3 + 3 + 2);
}

void tst_accessibility::namesOfControls_data()
{
    QTest::addColumn<bool>("isBoard");
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    // Values must be streamed in the order of the columns above. The role travels as an int to
    // match its column, and the names are decoded as UTF-8 because the literals hold Japanese.
    const auto row = [](const char *tag, bool isBoard, const char *object, QAccessible::Role role, const char *name) {
        QTest::newRow(tag) << isBoard << QString::fromLatin1(object) << int(role) << QString::fromUtf8(name);
    };
    row("easy", false, "optDiff(0)", QAccessible::RadioButton, "やさしい（EASY）");
    row("normal", false, "optDiff(1)", QAccessible::RadioButton, "ふつう（NORMAL）");
    row("hard", false, "optDiff(2)", QAccessible::RadioButton, "むずかしい（HARD）");
    row("cap 100", false, "optUtidome(0)", QAccessible::RadioButton, "100個");
    row("cap 1000", false, "optUtidome(2)", QAccessible::RadioButton, "1000個");
    row("play", false, "cmdPlay", QAccessible::PushButton, "プレイ開始");
    row("quit", false, "cmdQuit", QAccessible::PushButton, "プレイ終了");
    row("difficulty", false, "Frame1", QAccessible::Grouping, "台の難易度");
    row("cap", false, "Frame2", QAccessible::Grouping, "打ち止めの個数");
    row("shoot", true, "cmdShot", QAccessible::PushButton, "玉を打つ！");
    // The box opens with "1" typed in it, yet its name must tell what the number is for.
    row("stake", true, "txtShotTama", QAccessible::EditableText, "打つ玉の数");
    row("plus", true, "cmdTamaPlusMinus(0)", QAccessible::PushButton, "打つ玉を増やす");
    row("minus", true, "cmdTamaPlusMinus(1)", QAccessible::PushButton, "打つ玉を減らす");
    row("stock caption", true, "Label1", QAccessible::StaticText, "残り玉の数：");
    row("stake caption", true, "Label2", QAccessible::StaticText, "個打つ");
}

void tst_accessibility::namesOfControls()
{
    QFETCH(bool, isBoard);
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget *w = isBoard ? static_cast<QWidget *>(board.get()) : title.get();
    // Control array members carry their index in the object name, so "optDiff(0)" is looked up as
    // a plain string. The check that follows stops a mistyped name before it is dereferenced.
    auto *o = w->findChild<QWidget *>(object);
    QVERIFY(o);
    // Qt keeps one interface per object, so this pointer can be searched for by value in the walk
    // at the end.
    QAccessibleInterface *i = accessible(o);
    QCOMPARE(int(i->role()), role);
    QCOMPARE(i->text(QAccessible::Name), name);
    // Reached from the window, not only by asking for the object.
    QVERIFY(walk(accessible(w)).contains(i));
}

void tst_accessibility::cellsAreImagesSayingWhatTheyShow()
{
    // The role is checked apart from the name, since a cell could be named rightly and still be
    // announced as something other than a picture.
    for (auto *c : ui->imgBall)
        QCOMPARE(accessible(c)->role(), QAccessible::Graphic);
    for (auto *c : ui->imgTable)
        QCOMPARE(accessible(c)->role(), QAccessible::Graphic);
    QCOMPARE(cellNames(*ui), expectedCellNames(*ui, 0));
    // The scripted draws give every kind of pocket.
    const QStringList pockets = cellNames(*ui).mid(rules::kCells);
    // With the scripted table, pockets 1 to 5 are wins, 6 to 9 are empty and 10 is the bonus, so
    // 1, 7 and 10 cover the three words.
    QCOMPARE(pockets.first(), QStringLiteral("ポケット 1: 当たり"));
    QCOMPARE(pockets.last(), QStringLiteral("ポケット 10: ボーナス"));
    QVERIFY(pockets.contains(QStringLiteral("ポケット 7: 空き")));
}

void tst_accessibility::spriteHoldersAreNotShown()
{
    // The window must be on screen first: before that every widget counts as invisible, so the
    // holders would pass for the wrong reason and the ball cells would fail.
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    const auto reached = walk(accessible(board.get()));
    for (auto *s : ui->imgSample) {
        const auto state = accessible(s)->state();
        QVERIFY(state.invisible);
        QVERIFY(state.offscreen);
        QVERIFY(nameOf(s).startsWith(QStringLiteral("絵の見本")));
        // Nor are they there for a reader walking the window.
        QVERIFY(!reached.contains(accessible(s)));
    }
    for (auto *c : ui->imgBall) {
        QVERIFY(!accessible(c)->state().invisible);
        QVERIFY(!accessible(c)->state().offscreen);
    }
}

// Checks two orders that are kept apart: the reading order given by the window's interface, and
// the stacking order given by its child widgets. The four sprite holders are created first, so
// index 4 among the image cells is the first pocket.
void tst_accessibility::theBoardReadsFromTheTop()
{
    // As a player reads the window: the stock, the result, the reels, the ten
    // cells of the track and the ten pockets in the ball's order, then the
    // inputs from left to right, whatever order the widgets are painted in.
    QStringList expected{QStringLiteral("Label1"), QStringLiteral("labTama"), QStringLiteral("labMes"),
                         QStringLiteral("labSlot")};
    for (int i = 0; i < rules::kCells; ++i)
        expected << QStringLiteral("imgBall(%1)").arg(i);
    for (int i = 0; i < rules::kCells; ++i)
        expected << QStringLiteral("imgTable(%1)").arg(i);
    expected << QStringLiteral("cmdShot") << QStringLiteral("txtShotTama") << QStringLiteral("cmdTamaPlusMinus(0)")
             << QStringLiteral("cmdTamaPlusMinus(1)") << QStringLiteral("Label2");
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    QAccessibleInterface *window = accessible(board.get());
    QStringList read;
    // Only direct children are listed, 4 + 20 + 5 names in all. child() and indexOfChild() must
    // undo each other, or a reader moving to the next sibling would lose its place.
    for (int i = 0; i < window->childCount(); ++i) {
        read << window->child(i)->object()->objectName();
        QCOMPARE(window->indexOfChild(window->child(i)), i);
    }
    QCOMPARE(read, expected);
    // A reader asking one past either end hears of no child; the unseen
    // sprite holders are none of the window's.
    QCOMPARE(window->child(window->childCount()), nullptr);
    QCOMPARE(window->child(-1), nullptr);
    QCOMPARE(window->indexOfChild(accessible(board->findChild<QWidget *>(QStringLiteral("imgSample(1)")))), -1);
    // The caption and the stock follow each other in reading order, so together they are heard as
    // one phrase.
    QCOMPARE(nameOf(ui->Label1) + nameOf(ui->labTama), QStringLiteral("残り玉の数：10/100"));
    // The painting order stays the layout's: the first pocket lies at the back.
    QCOMPARE(board->findChildren<platform::ImageCell *>(Qt::FindDirectChildrenOnly).at(4)->objectName(),
             QStringLiteral("imgTable(0)"));
}

void tst_accessibility::labelsExposeTheirText()
{
    // The name has to be the current text, so that a changed result or stock is what gets read.
    // What the label stands for goes into the description, since "10/100" alone does not tell.
    for (QLabel *l : {ui->labTama, ui->labSlot, ui->labMes}) {
        QCOMPARE(accessible(l)->role(), QAccessible::StaticText);
        QCOMPARE(nameOf(l), l->text());
        QVERIFY(hasJapanese(accessible(l)->text(QAccessible::Description)));
    }
    QCOMPARE(nameOf(ui->labTama), QStringLiteral("10/100"));
}

void tst_accessibility::keyboardShotMovesTheSpokenBall_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

void tst_accessibility::keyboardShotMovesTheSpokenBall()
{
    QFETCH(int, key);
    board->show();
    // Waits for an active window, not merely an exposed one, because only an active window has a
    // focus widget to receive the keys.
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    QVERIFY(accessible(ui->cmdShot)->state().focused);

    // The key goes to whatever holds the focus, so this also proves that a shot needs no mouse or
    // Tab first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(ui->timTama->isActive());
    QVERIFY(accessible(ui->cmdShot)->state().disabled);
    QVERIFY(accessible(ui->txtShotTama)->state().disabled);

    int steps = 0;
    // Calls the tick handler directly instead of waiting for the interval. The loop ends only when
    // the handler stops the timer.
    while (ui->timTama->isActive()) {
        ui->timTama_Timer();
        ++steps;
        // The tick that ends the shot is left out, as the ball is then shown back at the start;
        // the check after the loop compares with cell 0.
        if (ui->timTama->isActive()) {
            QCOMPARE(cellNames(*ui), expectedCellNames(*ui, ui->state().tamaPos));
        }
    }
    QCOMPARE(steps, 10);
    QCOMPARE(cellNames(*ui), expectedCellNames(*ui, 0));

    // A win on the first pocket, told by the result and stock labels.
    QCOMPARE(nameOf(ui->labMes), QStringLiteral("YOU WIN!"));
    // The stock opened at 10 and the stake is 1, so this win leaves two more balls than before the
    // shot.
    QCOMPARE(nameOf(ui->labTama), QStringLiteral("12/100"));
    // Qt takes the focus from a widget that gets disabled, so the button must be given it back as
    // well as enabled, or the next Space would go nowhere.
    const auto shot = accessible(ui->cmdShot)->state();
    QVERIFY(!shot.disabled);
    QVERIFY(shot.focused);
}

void tst_accessibility::keyboardStopsTheSlot()
{
    board->show();
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    // With every draw 0 the ball ends in the first pocket, normally a win. Making that pocket the
    // bonus sends the same shot to the slot.
    ui->arrange([](Game::State &s) { s.DAI[0] = rules::Bonus; });
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    while (ui->timTama->isActive())
        ui->timTama_Timer();

    QVERIFY(ui->timSlot->isActive());
    QCOMPARE(nameOf(ui->labMes), QStringLiteral("BONUS CHANCE!"));
    // The launch button now stops the reels, so its spoken name must change with its job while it
    // keeps the focus.
    QCOMPARE(nameOf(ui->cmdShot), QStringLiteral("スロットを止める！"));
    QVERIFY(accessible(ui->cmdShot)->state().focused);
    QVERIFY(accessible(ui->txtShotTama)->state().disabled);

    // Changed only now, so the flight of the ball still used the zero draws. One tick with this
    // source brings up three sevens.
    platform::setRandomSource([] { return 0.75f; });
    ui->timSlot_Timer();
    QCOMPARE(nameOf(ui->labSlot), QStringLiteral("777"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!ui->timSlot->isActive());
    QCOMPARE(nameOf(ui->labMes), QStringLiteral("GREAT BONUS!!!"));
    // From 10 balls with a stake of 1, three sevens bring the stock to 20.
    QCOMPARE(nameOf(ui->labTama), QStringLiteral("20/100"));
    QCOMPARE(nameOf(ui->cmdShot), QStringLiteral("玉を打つ！"));
    QVERIFY(!accessible(ui->txtShotTama)->state().disabled);
}

void tst_accessibility::tabOrderOfTheBoard()
{
    board->show();
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    // The focus starts on cmdShot, so it comes last here: four Tabs go once round the window and
    // end where they began.
    const QList<QWidget *> order{ui->txtShotTama, ui->cmdTamaPlusMinus[0], ui->cmdTamaPlusMinus[1],
                                 ui->cmdShot};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QVERIFY(accessible(next)->state().focused);
    }
    // The stake buttons answer Space like the launch button.
    ui->txtShotTama->setText(QStringLiteral("1"));
    // These keys are sent to the buttons directly, whatever has the focus. Starting from a stake
    // of 1, plus gives 2 and minus returns to 1, one by Space and the other by Enter.
    QTest::keyClick(ui->cmdTamaPlusMinus[0], Qt::Key_Space);
    QCOMPARE(ui->txtShotTama->text(), QStringLiteral("2"));
    QTest::keyClick(ui->cmdTamaPlusMinus[1], Qt::Key_Return);
    QCOMPARE(ui->txtShotTama->text(), QStringLiteral("1"));
}

void tst_accessibility::settingsByKeyboard()
{
    title->show();
    QVERIFY(QTest::qWaitForWindowActive(title.get()));
    QCOMPARE(QApplication::focusWidget(), title->optDiff[0]);
    // In a group of radio buttons an arrow key moves the focus and the choice together, so no
    // Space is needed to check the next option.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), title->optDiff[1]);
    QVERIFY(accessible(title->optDiff[1])->state().checked);
    QVERIFY(!accessible(title->optDiff[0])->state().checked);

    // Tab leaves the group for the start button, which Space presses.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), title->cmdPlay);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    frmQuenlo *opened = nullptr;
    // topLevelWidgets() also lists hidden windows, so the fixture's own board is among them and
    // has to be ruled out by its address.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<frmQuenlo *>(w); b && b != board.get())
            opened = b;
    QVERIFY(opened);
    QCOMPARE(Module1::diff, 1);
    // No member of the fixture holds this second board, so it is deleted here and does not stay
    // open for the tests that follow.
    delete opened;
}

void tst_accessibility::messageBoxAnswersInJapanese_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << int(platform::MsgAnswer::Yes);
    QTest::newRow("no") << int(QMessageBox::No) << int(platform::MsgAnswer::No);
}

void tst_accessibility::messageBoxAnswersInJapanese()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    // With no responder set, messageBox puts up a real QMessageBox, whose buttons can then be
    // read.
    platform::setMessageResponder({});
    QStringList names;
    // Runs inside the box's own loop, once it is up.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a box the list stays empty, and the comparison of names fails instead of a null
        // pointer being used.
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons())
            names << nameOf(b);
        // Clicked only after the names are collected, since the click closes the box.
        box->button(QMessageBox::StandardButton(button))->click();
    });
    const auto got = platform::messageBox(nullptr, QStringLiteral("もう一度しますか？"), platform::MsgButtons::YesNo,
                                          platform::MsgIcon::Information);
    // Put back before the checks: a failed QCOMPARE returns at once, and later tests would then
    // meet real boxes.
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
    // Which button comes first depends on the platform's style, so the order is made fixed; い
    // sorts before は.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("いいえ(N)"), QStringLiteral("はい(Y)")}));
    QCOMPARE(int(got), answer);
}

QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
