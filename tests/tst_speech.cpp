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
#include <QMessageBox>
#include <QtTest>

#include <memory>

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
    void nothingIsSpokenWhileTheBallFliesOrTheReelsSpin();
    void holdingDownWhileLaunchingStillLetsGoOfTheLever();
    void anAnnouncementReachesQtAsOneEventOrNone();

private:
    std::unique_ptr<frmQuenlo> board;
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
    board.reset();
    boxes.reset();
    random.reset();
    platform::useLanguage(Language::Japanese);
}

// A board in front with the focus on the launch button, every pocket empty.
void tst_speech::openBoard()
{
    board = std::make_unique<frmQuenlo>();
    board->DAI.fill(rules::Empty);
    board->drawDAI();
    board->show();
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    QCOMPARE(QApplication::focusWidget(), board->cmdShot);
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
    // Still the parent of every control, as before.
    QCOMPARE(i->childCount(), int(w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size()));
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
    // The question's box is spoken by the reader as a box: not announced again.
    QTest::newRow("game over, play again") << ja_ << int(rules::Empty) << 10 << QList<int>{} << yes
                                           << QStringList{ja("YOU LOSE　残り玉の数：0/100"),
                                                          ja("新しいゲーム　残り玉の数：10/100")};
    QTest::newRow("slot empties the stock, play again")
        << ja_ << int(rules::Bonus) << 10 << QList<int>{1, 2, 3} << yes
        << QStringList{ja("BONUS CHANCE!　残り玉の数：10/100"), ja("スロット 123　NO BONUS　残り玉の数：0/100"),
                       ja("新しいゲーム　残り玉の数：10/100")};

    QTest::newRow("English: win pocket") << en_ << int(rules::Win) << 1 << QList<int>{} << none
                                         << QStringList{QStringLiteral("YOU WIN!, balls left: 12/100")};
    QTest::newRow("English: bonus, one pair")
        << en_ << int(rules::Bonus) << 1 << QList<int>{4, 4, 0} << none
        << QStringList{QStringLiteral("BONUS CHANCE!, balls left: 10/100"),
                       QStringLiteral("Slot 440: NORM BONUS!, balls left: 13/100")};
    QTest::newRow("English: game over, play again")
        << en_ << int(rules::Empty) << 10 << QList<int>{} << yes
        << QStringList{QStringLiteral("YOU LOSE, balls left: 0/100"), QStringLiteral("New game. Balls left: 10/100")};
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
    board->DAI[0] = rules::Count(pocket);
    board->txtShotTama->setText(QString::number(stake));

    Ears ears;
    QTest::keyClick(board->cmdShot, Qt::Key_Space);
    QVERIFY(board->timTama->isActive());
    QCOMPARE(flyToRest(board.get()), 10);
    if (pocket == rules::Bonus) {
        QVERIFY(board->timSlot->isActive());
        if (!reels.isEmpty()) {
            random->reels(reels[0], reels[1], reels[2]);
            board->timSlot_Timer();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!board->timSlot->isActive());
    }

    // No input took the focus on the way, not even for a moment; the launch
    // button has it again, and takes the next shot.
    QCOMPARE(ears.focusMoves, QStringList());
    QCOMPARE(ears.heard, spoken);
    // The refusal and end-of-game boxes are the reader's to speak.
    for (const auto &box : boxes->boxes)
        for (const QString &s : ears.heard)
            QVERIFY2(!s.contains(box.text.section(QStringLiteral("\r\n"), 0, 0)), qPrintable(s));
    QCOMPARE(int(boxes->boxes.size()), answer >= 0 ? 1 : 0);
    QCOMPARE(QApplication::focusWidget(), board->cmdShot);
    QVERIFY(board->cmdShot->isEnabled());
    QVERIFY(QAccessible::queryAccessibleInterface(board->cmdShot)->state().focused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(board->timTama->isActive());
}

void tst_speech::nothingIsSpokenWhileTheBallFliesOrTheReelsSpin()
{
    openBoard();
    // Three lever ticks and the release's 10: 13 steps, resting in cell 3.
    board->DAI[3] = rules::Bonus;
    Ears ears;
    QTest::mousePress(board->cmdShot, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        board->timLever_Timer();
        QCOMPARE(ears.heard, QStringList());
    }
    QTest::mouseRelease(board->cmdShot, Qt::LeftButton);
    QVERIFY(board->timTama->isActive());
    int steps = 0;
    while (board->timTama->isActive()) {
        QCOMPARE(ears.heard, QStringList());
        board->timTama_Timer();
        ++steps;
    }
    QCOMPARE(steps, 13);
    QCOMPARE(ears.heard, QStringList{ja("BONUS CHANCE!　残り玉の数：10/100")});
    for (int spin = 0; spin < 50; ++spin) {
        random->reels(spin % 10, (spin + 1) % 10, (spin + 2) % 10);
        board->timSlot_Timer();
    }
    QCOMPARE(ears.heard.size(), 1);
    QCOMPARE(board->labSlot->text(), QStringLiteral("901"));
    QTest::mouseClick(board->cmdShot, Qt::LeftButton);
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
    QTest::keyPress(board->cmdShot, Qt::Key_Down);
    QVERIFY(board->leverOn);
    board->timLever_Timer();
    board->timLever_Timer();
    QTest::keyClick(board->cmdShot, Qt::Key_Space);
    QVERIFY(board->timTama->isActive());
    QVERIFY(!board->leverOn);
    QVERIFY(!board->timLever->isActive());
    QCOMPARE(board->power, rules::Count(12));
    QTest::keyRelease(board->cmdShot, Qt::Key_Down);
    QCOMPARE(flyToRest(board.get()), 12);
    QCOMPARE(board->tamaPos, rules::Count(2));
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
