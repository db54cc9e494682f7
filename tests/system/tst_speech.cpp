// SPDX-License-Identifier: MIT
// What a screen reader is told without looking: that both windows are
// windows, one sentence for each outcome, and a focus that stays put while the
// ball flies and the reels spin.

#include "fixture.h"

#include "announce.h"
#include "gamebutton.h"
#include "language.h"
#include "module1.h"

#include <QAccessible>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <optional>

using platform::Language;

namespace {

// Every text the game asked to have spoken, and every move of the focus.
struct Ears
{
    QStringList heard;
    QStringList focusMoves;
    QMetaObject::Connection focus;
    Ears()
    {
        platform::setAnnouncementListener([this](QWidget *, const QString &text) { heard << text; });
        focus = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget *, QWidget *now) {
            focusMoves << (now ? now->objectName() : QStringLiteral("(nothing)"));
        });
    }
    ~Ears()
    {
        platform::setAnnouncementListener({});
        QObject::disconnect(focus);
    }
    // A box is heard when it opens, in turn with the announcements.
    void hearBoxes(MessageLog &log)
    {
        log.whileOpen = [this, &log] {
            heard << QStringLiteral("[box] %1 | %2").arg(log.boxes.back().heardFirst, log.boxes.back().text);
        };
    }
};

QString ja(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

class tst_speech : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bothWindowsAreFramesNamedByTheirTitles_data();
    void bothWindowsAreFramesNamedByTheirTitles();
    void messageBoxesKeepTheirOwnRole();
    void eachOutcomeIsSpokenOnceAndTheFocusStays_data();
    void eachOutcomeIsSpokenOnceAndTheFocusStays();
    void theStakeIsSpokenWhenAButtonChangesIt_data();
    void theStakeIsSpokenWhenAButtonChangesIt();
    void aRestartSaysAStakeTheNewStockRefuses_data();
    void aRestartSaysAStakeTheNewStockRefuses();
    void everyBoxIsReadInItsOwnWords_data();
    void everyBoxIsReadInItsOwnWords();
    void theProgramKeepsTheBridgeOutOfTheJournal_data();
    void theProgramKeepsTheBridgeOutOfTheJournal();
    void nothingIsSpokenWhileTheBallFliesOrTheReelsSpin();
    void holdingDownWhileLaunchingStillLetsGoOfTheLever();
    void anAnnouncementReachesQtAsOneEventOrNone();

private:
    std::unique_ptr<frmQuenlo> board;
    std::optional<BoardProbe> ui;
    std::unique_ptr<ScriptedRandom> random;
    std::unique_ptr<MessageLog> boxes;
    void openBoard();
};

void tst_speech::init()
{
    random = std::make_unique<ScriptedRandom>();
    boxes = std::make_unique<MessageLog>();
    Module1::diff = 0;
    Module1::utidome = 100;
}

void tst_speech::cleanup()
{
    ui.reset();
    board.reset();
    boxes.reset();
    random.reset();
    platform::useLanguage(Language::Japanese);
}

// A board in front with the focus on the launch button, every pocket empty.
void tst_speech::openBoard()
{
    board = std::make_unique<frmQuenlo>();
    ui.emplace(board.get());
    ui->arrange([](Game::State &s) { s.DAI.fill(rules::Empty); });
    board->show();
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
}

void tst_speech::bothWindowsAreFramesNamedByTheirTitles_data()
{
    QTest::addColumn<bool>("isBoard");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("settings") << false << int(Language::Japanese) << ja("初期設定");
    QTest::newRow("board") << true << int(Language::Japanese) << ja("クエンロゲーム");
    QTest::newRow("settings in English") << false << int(Language::English) << QStringLiteral("Settings");
    QTest::newRow("board in English") << true << int(Language::English) << QStringLiteral("Quenlo");
}

void tst_speech::bothWindowsAreFramesNamedByTheirTitles()
{
    QFETCH(bool, isBoard);
    QFETCH(int, language);
    QFETCH(QString, title);
    QCOMPARE(platform::useLanguage(Language(language)), Language(language));
    std::unique_ptr<QWidget> w;
    if (isBoard)
        w = std::make_unique<frmQuenlo>();
    else
        w = std::make_unique<frmTitle>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w.get());
    QVERIFY(i);
    // A plain widget is a "filler" (Client) that a reader looks through.
    QCOMPARE(i->role(), QAccessible::Window);
    QCOMPARE(i->text(QAccessible::Name), title);
    QCOMPARE(w->windowTitle(), title);
    // The parent of every control it lists, each found where it is listed.
    // The board leaves out the four sprite holders, which are never seen.
    const int widgets = int(w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
    QCOMPARE(i->childCount(), isBoard ? widgets - 4 : widgets);
    for (int k = 0; k < i->childCount(); ++k) {
        QAccessibleInterface *child = i->child(k);
        QVERIFY(child);
        QCOMPARE(child->parent()->object(), w.get());
        QCOMPARE(i->indexOfChild(child), k);
    }
    QVERIFY(i->state().active);
}

void tst_speech::messageBoxesKeepTheirOwnRole()
{
    // The window role is given to our two windows only, not to every widget
    // shown on its own: a box stays the alert a reader speaks as one.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quenlo"), ja("もう一度しますか？"),
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(QAccessible::queryAccessibleInterface(&box)->role(), QAccessible::AlertMessage);
    QWidget plain;
    QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Client);
}

void tst_speech::eachOutcomeIsSpokenOnceAndTheFocusStays_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("pocket");     // under cell 0, where a keyboard shot's lap ends
    QTest::addColumn<int>("stake");
    QTest::addColumn<QList<int>>("reels"); // one spin before the stop; empty: stop before any
    QTest::addColumn<int>("answer");      // to the end-of-game question, when it comes
    QTest::addColumn<QStringList>("spoken");

    const int ja_ = int(Language::Japanese);
    const int en_ = int(Language::English);
    const int yes = int(platform::MsgAnswer::Yes);
    const int none = -1;
    // The result is the caption labMes shows, the stock what labTama shows,
    // worked out by hand from a stock of 10 and a cap of 100.
    QTest::newRow("empty pocket") << ja_ << int(rules::Empty) << 1 << QList<int>{} << none
                                  << QStringList{ja("YOU LOSE　残り玉の数：9/100")};
    QTest::newRow("win pocket") << ja_ << int(rules::Win) << 3 << QList<int>{} << none
                                << QStringList{ja("YOU WIN!　残り玉の数：16/100")};
    QTest::newRow("bonus, no pair") << ja_ << int(rules::Bonus) << 1 << QList<int>{1, 2, 3} << none
                                    << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                                                   ja("スロット 123　NO BONUS　残り玉の数：9/100")};
    QTest::newRow("bonus, one pair") << ja_ << int(rules::Bonus) << 2 << QList<int>{1, 8, 1} << none
                                     << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                                                    ja("スロット 181　NORM BONUS!　残り玉の数：16/100")};
    QTest::newRow("bonus, three alike") << ja_ << int(rules::Bonus) << 1 << QList<int>{3, 3, 3} << none
                                        << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                                                       ja("スロット 333　BIG BONUS!!　残り玉の数：15/100")};
    QTest::newRow("bonus, 777") << ja_ << int(rules::Bonus) << 5 << QList<int>{7, 7, 7} << none
                                << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                                               ja("スロット 777　GREAT BONUS!!!　残り玉の数：60/100")};
    // The reels still hold 0, 0, 0 from the load while the label shows 999:
    // the reader hears what the board shows.
    QTest::newRow("stop before the first spin") << ja_ << int(rules::Bonus) << 1 << QList<int>{} << none
                                                << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                                                               ja("スロット 999　BIG BONUS!!　残り玉の数：15/100")};
    // The result that ends the game comes first in the question's box, which
    // the reader speaks as a box: announced on its own it would be heard after
    // the question. "[box] heard first | text" is what the box carries.
    QTest::newRow("game over, play again")
        << ja_ << int(rules::Empty) << 10 << QList<int>{} << yes
        << QStringList{ja("[box] YOU LOSE　残り玉の数：0/100 | 残念でした。　ゲームオーバーです\r\nもう一度しますか？"),
                       ja("新しいゲーム　残り玉の数：10/100")};
    QTest::newRow("slot empties the stock, play again")
        << ja_ << int(rules::Bonus) << 10 << QList<int>{1, 2, 3} << yes
        << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                       ja("[box] スロット 123　NO BONUS　残り玉の数：0/100 | 残念でした。　ゲームオーバーです\r\nもう一度しますか？"),
                       ja("新しいゲーム　残り玉の数：10/100")};
    QTest::newRow("777 reaches the cap, play again")
        << ja_ << int(rules::Bonus) << 10 << QList<int>{7, 7, 7} << yes
        << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                       ja("[box] スロット 777　GREAT BONUS!!!　残り玉の数：110/100 | おめでとう！ 打ち止めです！\r\nもう一度しますか？"),
                       ja("新しいゲーム　残り玉の数：10/100")};

    QTest::newRow("English: win pocket") << en_ << int(rules::Win) << 1 << QList<int>{} << none
                                         << QStringList{QStringLiteral("YOU WIN!, balls left: 12/100")};
    QTest::newRow("English: bonus, one pair")
        << en_ << int(rules::Bonus) << 1 << QList<int>{4, 4, 0} << none
        << QStringList{QStringLiteral("BONUS CHANCE!, balls left: 10/100"),
                       QStringLiteral("Slot 440: NORM BONUS!, balls left: 13/100")};
    QTest::newRow("English: game over, play again")
        << en_ << int(rules::Empty) << 10 << QList<int>{} << yes
        << QStringList{QStringLiteral("[box] YOU LOSE, balls left: 0/100 | Too bad. Game over.\r\nPlay again?"),
                       QStringLiteral("New game. Balls left: 10/100")};
}

void tst_speech::eachOutcomeIsSpokenOnceAndTheFocusStays()
{
    QFETCH(int, language);
    QFETCH(int, pocket);
    QFETCH(int, stake);
    QFETCH(QList<int>, reels);
    QFETCH(int, answer);
    QFETCH(QStringList, spoken);
    QCOMPARE(platform::useLanguage(Language(language)), Language(language));
    if (answer >= 0)
        boxes->answers.push_back(platform::MsgAnswer(answer));
    openBoard();
    ui->arrange([&](Game::State &s) { s.DAI[0] = rules::Count(pocket); });
    ui->txtShotTama->setText(QString::number(stake));

    Ears ears;
    ears.hearBoxes(*boxes);
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    QVERIFY(ui->timTama->isActive());
    QCOMPARE(flyToRest(board.get()), 10);
    if (pocket == rules::Bonus) {
        QVERIFY(ui->timSlot->isActive());
        if (!reels.isEmpty()) {
            random->reels(reels[0], reels[1], reels[2]);
            ui->timSlot_Timer();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!ui->timSlot->isActive());
    }

    // No input took the focus on the way, not even for a moment; the launch
    // button has it again, and takes the next shot.
    QCOMPARE(ears.focusMoves, QStringList());
    QCOMPARE(ears.heard, spoken);
    // The refusal and end-of-game boxes are the reader's to speak.
    for (const auto &box : boxes->boxes)
        for (const QString &s : ears.heard)
            QVERIFY2(s.startsWith(QStringLiteral("[box]")) || !s.contains(box.text.section(QStringLiteral("\r\n"), 0, 0)),
                     qPrintable(s));
    QCOMPARE(int(boxes->boxes.size()), answer >= 0 ? 1 : 0);
    QCOMPARE(QApplication::focusWidget(), ui->cmdShot);
    QVERIFY(ui->cmdShot->isEnabled());
    QVERIFY(QAccessible::queryAccessibleInterface(ui->cmdShot)->state().focused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(ui->timTama->isActive());
}

void tst_speech::theStakeIsSpokenWhenAButtonChangesIt_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("stock");
    QTest::addColumn<QString>("stake");  // the text before
    QTest::addColumn<int>("button");     // 0 "+", 1 "-", -1 typing "5" at the end of the box
    QTest::addColumn<QStringList>("spoken");

    const int ja_ = int(Language::Japanese);
    const int en_ = int(Language::English);
    // The steps are the stake rules' own cases: "+" never past the stock, "-"
    // never below 1, the text read for its leading number.
    QTest::newRow("+ from 1") << ja_ << 10 << QStringLiteral("1") << 0 << QStringList{ja("打つ玉の数：2")};
    QTest::newRow("- from 2") << ja_ << 10 << QStringLiteral("2") << 1 << QStringList{ja("打つ玉の数：1")};
    // Unchanged, and said all the same: the player pressed and must hear why nothing moved.
    QTest::newRow("- from 1") << ja_ << 10 << QStringLiteral("1") << 1 << QStringList{ja("打つ玉の数：1")};
    QTest::newRow("+ at the stock") << ja_ << 10 << QStringLiteral("10") << 0 << QStringList{ja("打つ玉の数：10")};
    QTest::newRow("+ with no stock") << ja_ << 0 << QStringLiteral("1") << 0 << QStringList{ja("打つ玉の数：0")};
    QTest::newRow("+ from 3abc") << ja_ << 10 << QStringLiteral("3abc") << 0 << QStringList{ja("打つ玉の数：4")};
    QTest::newRow("- from 3.5") << ja_ << 10 << QStringLiteral("3.5") << 1 << QStringList{ja("打つ玉の数：3")};
    // The reader echoes typed keys itself.
    QTest::newRow("typing") << ja_ << 10 << QStringLiteral("1") << -1 << QStringList{};
    QTest::newRow("English: + from 3") << en_ << 10 << QStringLiteral("3") << 0
                                       << QStringList{QStringLiteral("Balls to stake: 4")};
}

void tst_speech::theStakeIsSpokenWhenAButtonChangesIt()
{
    QFETCH(int, language);
    QFETCH(int, stock);
    QFETCH(QString, stake);
    QFETCH(int, button);
    QFETCH(QStringList, spoken);
    QCOMPARE(platform::useLanguage(Language(language)), Language(language));
    openBoard();
    ui->arrange([&](Game::State &s) { s.tama = rules::Count(stock); });
    ui->txtShotTama->setText(stake);
    QWidget *target = button >= 0 ? static_cast<QWidget *>(ui->cmdTamaPlusMinus[button]) : ui->txtShotTama;
    target->setFocus();

    Ears ears;
    if (button >= 0)
        QTest::keyClick(target, Qt::Key_Space);
    else
        QTest::keyClick(target, Qt::Key_5);
    QCOMPARE(ears.heard, spoken);
    QCOMPARE(QApplication::focusWidget(), target);
}

void tst_speech::aRestartSaysAStakeTheNewStockRefuses_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("stake"); // all of the stock, lost in an empty pocket
    QTest::addColumn<QString>("spoken");
    // The new game starts with 10 balls and keeps the stake's text.
    QTest::newRow("19 of a new 10") << int(Language::Japanese) << 19
                                    << ja("新しいゲーム　残り玉の数：10/100　打つ玉の数：19");
    QTest::newRow("11 of a new 10") << int(Language::Japanese) << 11
                                    << ja("新しいゲーム　残り玉の数：10/100　打つ玉の数：11");
    QTest::newRow("10 of a new 10") << int(Language::Japanese) << 10 << ja("新しいゲーム　残り玉の数：10/100");
    QTest::newRow("English: 19 of a new 10") << int(Language::English) << 19
                                             << QStringLiteral("New game. Balls left: 10/100. Balls to stake: 19");
}

void tst_speech::aRestartSaysAStakeTheNewStockRefuses()
{
    QFETCH(int, language);
    QFETCH(int, stake);
    QFETCH(QString, spoken);
    QCOMPARE(platform::useLanguage(Language(language)), Language(language));
    boxes->answers.push_back(platform::MsgAnswer::Yes);
    openBoard();
    ui->arrange([&](Game::State &s) { s.tama = rules::Count(stake); });
    ui->txtShotTama->setText(QString::number(stake));

    Ears ears;
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    QCOMPARE(flyToRest(board.get()), 10);
    QCOMPARE(int(boxes->boxes.size()), 1);
    QCOMPARE(ears.heard, QStringList{spoken});
    QCOMPARE(ui->txtShotTama->text(), QString::number(stake));
}

void tst_speech::everyBoxIsReadInItsOwnWords_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("stake");
    QTest::addColumn<QString>("description");

    // The box's own text, then for the last shot of a game its result first.
    const int ja_ = int(Language::Japanese);
    const int en_ = int(Language::English);
    QTest::newRow("stake 0") << ja_ << QStringLiteral("0") << ja("打つ玉は0個以下にはできません！");
    QTest::newRow("stake above the stock") << ja_ << QStringLiteral("11") << ja("持っている玉以上を打つことはできません！");
    QTest::newRow("game over") << ja_ << QStringLiteral("10")
                               << ja("YOU LOSE　残り玉の数：0/100\n残念でした。　ゲームオーバーです\nもう一度しますか？");
    QTest::newRow("English: stake 0") << en_ << QStringLiteral("0") << QStringLiteral("You must stake at least one ball!");
    QTest::newRow("English: stake above the stock") << en_ << QStringLiteral("11")
                                                    << QStringLiteral("You cannot stake more balls than you have!");
    QTest::newRow("English: game over") << en_ << QStringLiteral("10")
                                        << QStringLiteral("YOU LOSE, balls left: 0/100\nToo bad. Game over.\nPlay again?");
}

// A real box, as the accessibility bridge reads it: a screen reader speaks
// its description and does not look for sentences in its labels.
void tst_speech::everyBoxIsReadInItsOwnWords()
{
    QFETCH(int, language);
    QFETCH(QString, stake);
    QFETCH(QString, description);
    QCOMPARE(platform::useLanguage(Language(language)), Language(language));
    boxes.reset();
    openBoard();
    ui->txtShotTama->setText(stake);
    QPointer<frmQuenlo> alive(board.get());
    RealBox box(QMessageBox::Yes);
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    if (alive)
        flyToRest(board.get());
    QCOMPARE(box.seen, 1);
    QCOMPARE(box.description, description);
    // What the box shows is its text alone.
    QVERIFY(!box.text.contains(QStringLiteral("YOU LOSE")));
}

void tst_speech::theProgramKeepsTheBridgeOutOfTheJournal_data()
{
    QTest::addColumn<QString>("rules"); // the player's QT_LOGGING_RULES, if any
    QTest::addColumn<QString>("bridge");
    QTest::newRow("quiet") << QString() << "off";
    // Someone looking into what a reader is told can still hear it.
    QTest::newRow("the player's rules turn it on") << "qt.accessibility.atspi=true" << "on";
}

void tst_speech::theProgramKeepsTheBridgeOutOfTheJournal()
{
    QFETCH(QString, rules);
    QFETCH(QString, bridge);
    // The program's own main(), linked with a probe that reports which of
    // Qt's messages it lets through, then quits.
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isNull())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(QUENLO_STARTUP_PROBE), {});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("journal.qt.accessibility.atspi\t") + bridge), qPrintable(out));
    // Only that category: the program's own warnings, the rest of Qt's and
    // its other accessibility categories still reach it.
    for (const char *speaking : {"default", "qt.qpa.xcb", "qt.accessibility.core", "qt.accessibility.cache"})
        QVERIFY2(out.contains(QStringLiteral("journal.%1\ton").arg(QLatin1String(speaking))),
                 qPrintable(QStringLiteral("%1 is not heard: %2").arg(QLatin1String(speaking), out)));
    // The tests still hear the bridge.
    QVERIFY(QLoggingCategory("qt.accessibility.atspi").isWarningEnabled());
}

void tst_speech::nothingIsSpokenWhileTheBallFliesOrTheReelsSpin()
{
    openBoard();
    // Three lever ticks and the release's 10: 13 steps, resting in cell 3.
    ui->arrange([&](Game::State &s) { s.DAI[3] = rules::Bonus; });
    Ears ears;
    QTest::mousePress(ui->cmdShot, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        ui->timLever_Timer();
        QCOMPARE(ears.heard, QStringList());
    }
    QTest::mouseRelease(ui->cmdShot, Qt::LeftButton);
    QVERIFY(ui->timTama->isActive());
    int steps = 0;
    while (ui->timTama->isActive()) {
        QCOMPARE(ears.heard, QStringList());
        ui->timTama_Timer();
        ++steps;
    }
    QCOMPARE(steps, 13);
    QCOMPARE(ears.heard, QStringList{ja("BONUS CHANCE!　残り玉の数：10/100")});
    for (int spin = 0; spin < 50; ++spin) {
        random->reels(spin % 10, (spin + 1) % 10, (spin + 2) % 10);
        ui->timSlot_Timer();
    }
    QCOMPARE(ears.heard.size(), 1);
    QCOMPARE(ui->labSlot->text(), QStringLiteral("901"));
    QTest::mouseClick(ui->cmdShot, Qt::LeftButton);
    QCOMPARE(ears.heard, (QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"),
                                      ja("スロット 901　NO BONUS　残り玉の数：9/100")}));
    QCOMPARE(ears.focusMoves, QStringList());
}

void tst_speech::holdingDownWhileLaunchingStillLetsGoOfTheLever()
{
    // The launch button keeps the focus while disabled, so the Down key's
    // release never reaches it; the lever must still be let go at the launch,
    // adding the release's 10 as before.
    openBoard();
    QTest::keyPress(ui->cmdShot, Qt::Key_Down);
    QVERIFY(ui->state().leverOn);
    ui->timLever_Timer();
    ui->timLever_Timer();
    QTest::keyClick(ui->cmdShot, Qt::Key_Space);
    QVERIFY(ui->timTama->isActive());
    QVERIFY(!ui->state().leverOn);
    QVERIFY(!ui->timLever->isActive());
    QCOMPARE(ui->state().power, rules::Count(12));
    QTest::keyRelease(ui->cmdShot, Qt::Key_Down);
    QCOMPARE(flyToRest(board.get()), 12);
    QCOMPARE(ui->state().tamaPos, rules::Count(2));
}

namespace {
QStringList g_events;
void recordEvent(QAccessibleEvent *e)
{
    g_events << QString::fromLatin1(qAccessibleEventString(e->type())) + QLatin1Char(' ')
                    + (e->object() ? e->object()->objectName() : QString());
}
} // namespace

void tst_speech::anAnnouncementReachesQtAsOneEventOrNone()
{
    // Where Qt can announce, the text goes to the assistive technologies as
    // one announcement from the window; where it cannot, nothing is sent in
    // its place (an alert or a name change would be spoken as something else).
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    g_events.clear();
    QAccessible::installUpdateHandler(recordEvent);
    const bool passedOn = platform::announce(&window, ja("YOU WIN!　残り玉の数：12/100"));
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(g_events, passedOn ? QStringList{QStringLiteral("Announcement window")} : QStringList());
}

QTEST_MAIN(tst_speech)
#include "tst_speech.moc"
