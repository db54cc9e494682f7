// SPDX-License-Identifier: MIT
// Whole games played on Game alone, with no window: the shots a player makes,
// the pockets and the slot they reach, the stock after each and the end of the
// game; the lever's charge and the launch's refusals; the slot's hold on the
// lever; the restart. Every expected value is worked out by hand from the
// game's rules, never asked of the code.

#include "game.h"

#include <QTest>

#include <deque>
#include <vector>

namespace {

// The draws a game takes, in order; past the script, 0. All-zero draws make
// each swap of the shuffle take the next cell, which turns the table one cell
// left: the win pockets lie in cells 0 up to winNum - 1 (EASY 0-4, NORMAL
// 0-2, HARD 0), the bonus in cell 9 and the rest are empty.
struct Draws
{
    std::deque<float> values;
    // The draws that make the next spin show these digits.
    void reels(int a, int b, int c)
    {
        for (int d : {a, b, c})
            values.push_back((static_cast<float>(d) + 0.5f) / 10.0f);
    }
    Game::Uniform source()
    {
        return [this] {
            if (values.empty())
                return 0.0f;
            const float v = values.front();
            values.pop_front();
            return v;
        };
    }
};

// Steps the ball until it rests; the steps it took.
int fly(Game &game)
{
    int steps = 1;
    while (!game.flightStep().rests && steps < 100000)
        ++steps;
    return steps;
}

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// One shot as a pointer makes it: the launch button pressed, the lever held
// for some ticks, the click's launch, its release; the flight to its rest and
// the pocket's settlement. At the bonus pocket the slot spins once to the
// reels given and a click stops it, whose release comes once the slot is
// over and so adds a lap to the next shot.
struct Shot
{
    int stake;
    int ticks;
    const char *pocket; // the pocket's result
    int stock;          // after the shot
    rules::GameEnd end = rules::GameEnd::None;
    rules::Reels reels{};
    const char *slot = ""; // the slot's result, at the bonus pocket
};
using Shots = std::vector<Shot>;

using rules::GameEnd;
constexpr auto None = GameEnd::None, Won = GameEnd::Won, Lost = GameEnd::Lost;

} // namespace

Q_DECLARE_METATYPE(Shots)
Q_DECLARE_METATYPE(rules::StakeCheck)

class GameSuite : public QObject
{
    Q_OBJECT
private slots:
    void wholeGames_data();
    void wholeGames();
    void levers_data();
    void levers();
    void refusedLaunchChangesNothing_data();
    void refusedLaunchChangesNothing();
    void theSlotHoldsTheLever();
    void stopBeforeAnySpinSettlesOnTheLastReels();
    void loadKeepsWhatItDoesNotSet();
    void restartStartsQuiet();
};

void GameSuite::wholeGames_data()
{
    QTest::addColumn<int>("diff");
    QTest::addColumn<int>("cap");
    QTest::addColumn<Shots>("shots");

    // Each game starts with 10 balls and the ball in cell 0; a shot of k
    // ticks from cell c rests in cell (c + k) mod 10.
    QTest::newRow("EASY: every pocket, every slot outcome") << 0 << 1000 << Shots{
        {2, 0, "YOU WIN!", 14},                                // cell 0: + 2 x 2
        {4, 5, "YOU LOSE", 10},                                // cell 5: - 4
        {1, 4, "BONUS CHANCE!", 20, None, {7, 7, 7}, "GREAT BONUS!!!"}, // cell 9: + 10 x 1
        {2, 0, "BONUS CHANCE!", 30, None, {3, 3, 3}, "BIG BONUS!!"},    // + 5 x 2
        {3, 0, "BONUS CHANCE!", 39, None, {1, 8, 1}, "NORM BONUS!"},    // + 3 x 3, the outer pair
        {3, 0, "BONUS CHANCE!", 48, None, {7, 7, 1}, "NORM BONUS!"},    // the front pair
        {5, 0, "BONUS CHANCE!", 43, None, {1, 2, 3}, "NO BONUS"},       // - 5
        {4, 1, "YOU WIN!", 51},                                // back to cell 0
    };
    QTest::newRow("NORMAL: three win pockets") << 1 << 100 << Shots{
        {5, 2, "YOU WIN!", 20},                             // cell 2
        {5, 1, "YOU LOSE", 15},                             // cell 3
        {5, 6, "BONUS CHANCE!", 30, None, {1, 7, 7}, "NORM BONUS!"}, // cell 9, the back pair
        {10, 1, "YOU WIN!", 50},                            // cell 0
    };
    QTest::newRow("HARD: one win pocket") << 2 << 100 << Shots{
        {1, 1, "YOU LOSE", 9}, // cell 1
        {9, 9, "YOU WIN!", 27}, // cell 0
    };
    QTest::newRow("landing exactly on the cap wins") << 0 << 100 << Shots{
        {10, 0, "YOU WIN!", 30}, {30, 0, "YOU WIN!", 90}, {5, 0, "YOU WIN!", 100, Won}};
    QTest::newRow("passing the cap wins") << 0 << 100 << Shots{
        {10, 0, "YOU WIN!", 30}, {30, 0, "YOU WIN!", 90}, {20, 0, "YOU WIN!", 130, Won}};
    QTest::newRow("short of the cap goes on") << 0 << 100 << Shots{
        {10, 0, "YOU WIN!", 30}, {30, 0, "YOU WIN!", 90}, {4, 0, "YOU WIN!", 98}, {1, 0, "YOU WIN!", 100, Won}};
    QTest::newRow("losing everything ends the game") << 0 << 100 << Shots{{10, 5, "YOU LOSE", 0, Lost}};
    QTest::newRow("losing all but one goes on") << 0 << 100 << Shots{{9, 5, "YOU LOSE", 1}};
    QTest::newRow("a slot that takes the whole stock ends the game") << 0 << 100 << Shots{
        {10, 9, "BONUS CHANCE!", 0, Lost, {1, 2, 3}, "NO BONUS"}};
    QTest::newRow("a slot payout past the cap ends the game") << 0 << 100 << Shots{
        {10, 9, "BONUS CHANCE!", 110, Won, {7, 7, 7}, "GREAT BONUS!!!"}};
    // Played on past the cap, as the board itself never lets a game run:
    // the stock stops at the top of its 16 bits.
    QTest::newRow("a win pocket past 16 bits stops at 32767") << 0 << 1000 << Shots{
        {10, 0, "YOU WIN!", 30}, {30, 0, "YOU WIN!", 90}, {90, 0, "YOU WIN!", 270}, {270, 0, "YOU WIN!", 810},
        {810, 0, "YOU WIN!", 2430, Won}, {2430, 0, "YOU WIN!", 7290, Won}, {7290, 0, "YOU WIN!", 21870, Won},
        {21870, 0, "YOU WIN!", 32767, Won}};
    QTest::newRow("a slot payout past 16 bits stops at 32767") << 0 << 1000 << Shots{
        {10, 0, "YOU WIN!", 30}, {30, 0, "YOU WIN!", 90}, {90, 0, "YOU WIN!", 270}, {270, 0, "YOU WIN!", 810},
        {810, 0, "YOU WIN!", 2430, Won}, {2430, 0, "YOU WIN!", 7290, Won},
        {7290, 9, "BONUS CHANCE!", 32767, Won, {7, 7, 7}, "GREAT BONUS!!!"}};
}

void GameSuite::wholeGames()
{
    QFETCH(int, diff);
    QFETCH(int, cap);
    QFETCH(Shots, shots);
    Draws draws;
    Game game{rules::Count(diff), rules::Count(cap)};
    game.load(draws.source());
    QCOMPARE(int(game.state().tama), 10);
    QCOMPARE(int(game.state().tamaPos), 0);

    int carried = 0; // the power the last stop's release left
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot &shot = shots[i];
        const QByteArray at = "shot " + QByteArray::number(int(i + 1));
        const int from = game.state().tamaPos;
        QVERIFY2(game.press(), at);
        for (int t = 0; t < shot.ticks; ++t)
            game.leverTick();
        QVERIFY2(game.launch(shot.stake, false) == rules::StakeCheck::Accepted, at);
        QCOMPARE(int(game.state().tama), i == 0 ? 10 : shots[i - 1].stock); // not taken at the launch
        game.release();
        QCOMPARE(fly(game), carried + shot.ticks + 10);
        QCOMPARE(int(game.state().tamaPos), (from + shot.ticks) % rules::kCells);
        QCOMPARE(int(game.state().power), 0);

        const auto pocket = game.checkPocket();
        QCOMPARE(text(pocket.message), QLatin1String(shot.pocket));
        carried = 0;
        if (pocket.startsSlot) {
            QVERIFY2(game.state().slotOn, at);
            draws.reels(shot.reels[0], shot.reels[1], shot.reels[2]);
            QCOMPARE(game.spin(draws.source()), 100 * shot.reels[0] + 10 * shot.reels[1] + shot.reels[2]);
            QVERIFY2(!game.press(), at); // the stop's press charges nothing
            QCOMPARE(text(game.stopSlot().message), QLatin1String(shot.slot));
            QVERIFY2(!game.state().slotOn, at);
            game.release();
            carried = 10;
        }
        QCOMPARE(int(game.state().tama), shot.stock);
        QCOMPARE(game.checkResult(), shot.end);
    }
}

void GameSuite::levers_data()
{
    // A hand on the launch button, step by step:
    //   click N   pressed, N lever ticks, the click's launch, the release
    //   hold N    pressed, N ticks, let go with no launch (another pointer
    //             button, or let go off the button)
    //   refuse N  as click, but the stake is refused
    //   key       a key's launch alone, with no press or release
    //   keyHeld N pressed, N ticks, then a key's launch while the pointer
    //             still holds the lever, whose release then counts no more
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<int>("steps");
    // Each tick is a step and the release a lap; the ticks stop at 300.
    QTest::newRow("quick click laps once") << 0 << "click 0" << 10;
    QTest::newRow("quick click from cell 6") << 6 << "click 0" << 10;
    QTest::newRow("3 ticks") << 0 << "click 3" << 13;
    QTest::newRow("7 ticks from cell 4") << 4 << "click 7" << 17;
    QTest::newRow("300 ticks") << 2 << "click 300" << 310;
    QTest::newRow("a 30 s hold stops at 310") << 5 << "click 350" << 310;
    // A key brings no press and no release: one lap, unless power was left.
    QTest::newRow("a key launch with no power laps once") << 3 << "key" << 10;
    QTest::newRow("a key launch takes what a refused launch left") << 2 << "refuse 4; key" << 14;
    QTest::newRow("a key launch takes what a hold with no launch left") << 2 << "hold 4; key" << 14;
    QTest::newRow("holds with no launch add up") << 0 << "hold 4; hold 0; click 0" << 34;
    QTest::newRow("a refused click keeps its power") << 0 << "refuse 5; click 0" << 25;
    QTest::newRow("a key while the pointer holds lets go of the lever") << 6 << "keyHeld 4" << 14;
    QTest::newRow("a key while the pointer holds, no tick") << 6 << "keyHeld 0" << 10;
}

void GameSuite::levers()
{
    QFETCH(int, from);
    QFETCH(QString, hand);
    QFETCH(int, steps);
    Draws draws;
    Game game(0, 100);
    game.load(draws.source());
    game.arrange().tamaPos = rules::Count(from);

    bool launched = false;
    for (const QString &move : hand.split(QStringLiteral("; "))) {
        const QStringList words = move.split(QLatin1Char(' '));
        const QString &what = words[0];
        const int ticks = words.size() > 1 ? words[1].toInt() : 0;
        if (what != u"key") {
            QVERIFY(game.press());
            QVERIFY(game.state().leverOn);
            for (int t = 0; t < ticks; ++t)
                game.leverTick();
        }
        if (what == u"click" || what == u"refuse" || what == u"key" || what == u"keyHeld") {
            const auto check = game.launch(what == u"refuse" ? 0 : 1, what == u"keyHeld");
            QCOMPARE(check, what == u"refuse" ? rules::StakeCheck::TooLow : rules::StakeCheck::Accepted);
            launched = check == rules::StakeCheck::Accepted;
        }
        if (what == u"keyHeld")
            QVERIFY(!game.state().leverOn);
        if (what == u"click" || what == u"refuse" || what == u"hold")
            game.release();
        QVERIFY(!game.state().leverOn);
    }
    QVERIFY(launched);
    QCOMPARE(int(game.state().power), steps);
    QCOMPARE(fly(game), steps);
    QCOMPARE(int(game.state().tamaPos), (from + steps) % rules::kCells);
}

void GameSuite::refusedLaunchChangesNothing_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<qint64>("stake");
    QTest::addColumn<rules::StakeCheck>("check");
    const auto low = rules::StakeCheck::TooLow, high = rules::StakeCheck::TooHigh;
    QTest::newRow("0 is too low") << 10 << qint64(0) << low;
    QTest::newRow("negative is too low") << 10 << qint64(-1) << low;
    QTest::newRow("very negative") << 10 << qint64(-99999) << low;
    QTest::newRow("one above the stock") << 10 << qint64(11) << high;
    QTest::newRow("beyond 16 bits") << 10 << qint64(99999) << high;
    QTest::newRow("no stock: 0 is too low first") << 0 << qint64(0) << low;
    QTest::newRow("no stock: any stake is too high") << 0 << qint64(1) << high;
}

void GameSuite::refusedLaunchChangesNothing()
{
    QFETCH(int, stock);
    QFETCH(qint64, stake);
    QFETCH(rules::StakeCheck, check);
    Draws draws;
    Game game(0, 100);
    game.load(draws.source());
    game.arrange().tama = rules::Count(stock);
    // Mid-charge, with the last stake and reels still set.
    game.arrange().shotTama = 3;
    game.arrange().slotNum = {4, 5, 6};
    game.press();
    game.leverTick();
    const Game before = game;
    QCOMPARE(game.launch(stake, false), check);
    QVERIFY(game == before);
    QCOMPARE(game.checkStake(stake), check);
}

// While the reels turn, the launch button is the stop: a press charges
// nothing, and a lever held from before is let go with no lap. The stop's
// own release comes once the slot is over, and is a lap like any other.
void GameSuite::theSlotHoldsTheLever()
{
    Draws draws;
    Game game(0, 100);
    game.load(draws.source());
    // Held for nine ticks and launched by a key, never let go: nine steps
    // from cell 0 to the bonus pocket of the all-zero table, the lever still
    // down.
    game.press();
    for (int t = 0; t < 9; ++t)
        game.leverTick();
    QCOMPARE(game.launch(1, false), rules::StakeCheck::Accepted);
    QCOMPARE(fly(game), 9);
    QVERIFY(game.checkPocket().startsSlot);
    // Still held, it charges at its ticks; let go, it adds no lap.
    QVERIFY(game.state().leverOn);
    game.leverTick();
    QCOMPARE(int(game.state().power), 1);
    game.release();
    QVERIFY(!game.state().leverOn);
    QCOMPARE(int(game.state().power), 1);

    QVERIFY(!game.press());
    QVERIFY(!game.state().leverOn);
    game.leverTick();
    game.release();
    QCOMPARE(int(game.state().power), 1);

    game.stopSlot();
    game.release();
    QCOMPARE(int(game.state().power), 11);
}

void GameSuite::stopBeforeAnySpinSettlesOnTheLastReels()
{
    Draws draws;
    Game game(0, 100);
    game.load(draws.source());
    game.arrange().tamaPos = 9;
    QCOMPARE(game.launch(2, false), rules::StakeCheck::Accepted);
    fly(game);
    QVERIFY(game.checkPocket().startsSlot);
    QCOMPARE(int(game.state().tama), 10); // the bonus pocket waits for the slot
    // No spin yet: the reels are still 0, 0, 0, three alike.
    QCOMPARE(text(game.stopSlot().message), QLatin1String("BIG BONUS!!"));
    QCOMPARE(int(game.state().tama), 20);
}

// The load sets the stock, the ball, the table and the slot; what it does not
// set (the power, the lever, the stake, the reels) stays as it was.
void GameSuite::loadKeepsWhatItDoesNotSet()
{
    Draws draws;
    Game game(2, 500);
    QVERIFY(game.state() == Game::State{});
    game.arrange() = {1234, 7, 42, {}, true, true, 9, 6, {1, 2, 3}};
    game.load(draws.source());
    const auto &s = game.state();
    QCOMPARE(int(s.tama), 10);
    QCOMPARE(int(s.tamaPos), 0);
    QVERIFY(!s.slotOn);
    QCOMPARE(int(s.winNum), 1);
    QCOMPARE(s.DAI, (rules::Table{2, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    QCOMPARE(int(s.power), 42);
    QVERIFY(s.leverOn);
    QCOMPARE(int(s.shotTama), 9);
    QCOMPARE(s.slotNum, (rules::Reels{1, 2, 3}));
    QCOMPARE(int(game.utidome()), 500);
}

// Playing again is a load on a quiet board: a running slot, a held lever and
// the power left do not carry into the new game; its table takes nine fresh
// draws.
void GameSuite::restartStartsQuiet()
{
    Draws draws;
    Game game(0, 100);
    game.load(draws.source());
    game.arrange() = {3, 5, 17, {}, true, true, 2, 4, {7, 7, 7}};
    // Every partner at the top of its range turns the EASY table one cell
    // right: the bonus in cell 1, the win pockets in cells 2 to 6.
    draws.values.assign(9, 0.99999994f);
    draws.values.push_back(0.25f); // left for the next draw
    game.restart(draws.source());
    const auto &s = game.state();
    QCOMPARE(s.DAI, (rules::Table{0, 3, 2, 2, 2, 2, 2, 0, 0, 0}));
    QCOMPARE(int(draws.values.size()), 1);
    QCOMPARE(int(s.tama), 10);
    QCOMPARE(int(s.tamaPos), 0);
    QCOMPARE(int(s.power), 0);
    QVERIFY(!s.leverOn && !s.slotOn);
    QCOMPARE(int(s.shotTama), 2);
    QCOMPARE(s.slotNum, (rules::Reels{7, 7, 7}));
}

QTEST_APPLESS_MAIN(GameSuite)
#include "tst_game.moc"
