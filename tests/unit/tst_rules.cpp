// SPDX-License-Identifier: MIT
#include "rules.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using Draws = std::vector<double>;
// A type must be known to Qt's meta-type system before addColumn and QFETCH can carry it in a test
// row.
Q_DECLARE_METATYPE(Draws)
Q_DECLARE_METATYPE(rules::Table)

namespace {
// The largest value the source may give; its product with 9 - i must still
// fall short of 9 - i.
const double kTop = std::nextafter(1.0, 0.0);

// Hands out the draws in order; past them, 0.
struct Script
{
    // Held by reference, so the list must outlive the script.
    const Draws &draws;
    // Also serves as a count of the draws taken. A test can read it after makeDAI only because
    // makeDAI draws from this very object and not from a copy.
    std::size_t next = 0;
    double operator()() { return next < draws.size() ? draws[next++] : 0.0; }
};

// Keeps the top 24 of the generator's 32 bits, as many as a float holds exactly. The largest
// result is therefore 16777215 / 16777216, still below 1; converting all 32 bits could round up to
// 1.0 and send a draw out of range.
float uniform(std::mt19937 &gen)
{
    return float(gen() >> 8) / 16777216.0f;
}
} // namespace

namespace rules {
// A table that differs prints whole.
char *toString(const Table &t)
{
    QByteArray text;
    for (Count v : t)
        text += QByteArray::number(v) + ' ';
    // Qt Test frees the returned string with delete[], so it must be a heap copy; the local text
    // is gone once this returns.
    return qstrdup(text.trimmed().constData());
}
} // namespace rules

// The pocket table, the stake, the flight and the two outcome tables.
class Rules : public QObject
{
    Q_OBJECT
private slots:
    // Each slot ending in _data fills the rows for the slot named without it, which Qt Test then
    // runs once per row. The other slots run once.
    void tableComposition_data();
    void tableComposition();
    void unknownDifficultyKeepsTheWinPockets();
    void makeDAIKnownAnswers_data();
    void makeDAIKnownAnswers();
    void shuffleIsOneCycle();
    void bonusLandsUniformlyOffCellZero();
    void stakeStep_data();
    void stakeStep();
    void checkStake_data();
    void checkStake();
    void flightStep_data();
    void flightStep();
    void settle_data();
    void settle();
    void launchPower();
    void pocketOutcome_data();
    void pocketOutcome();
    void slotOutcome_data();
    void slotOutcome();
    void reelDigitNeverReachesTen();
    void reelDigitKnownAnswers_data();
    void reelDigitKnownAnswers();
    void countsSaturate();
    void gameEndTestsTheCapFirst();
};

void Rules::tableComposition_data()
{
    QTest::addColumn<int>("diff");
    QTest::addColumn<int>("wins");
    QTest::newRow("EASY") << 0 << 5;
    QTest::newRow("NORMAL") << 1 << 3;
    QTest::newRow("HARD") << 2 << 1;
}

// Plays 2000 shuffles per difficulty and counts the pockets, since a swap may move values but must
// never lose or duplicate one. With the bonus taking one of the ten cells, the wins and the
// empties share the other nine: 5 and 4 on EASY.
void Rules::tableComposition()
{
    QFETCH(int, diff);
    QFETCH(int, wins);
    // The second argument is what an unknown difficulty would give back; 0 matches no row, so a
    // difficulty that is not recognised fails the next check.
    const auto winNum = rules::winNumFor(rules::Count(diff), 0);
    QCOMPARE(int(winNum), wins);
    // A fixed seed per difficulty makes a failing round come back on the next run.
    std::mt19937 gen(diff);
    for (int round = 0; round < 2000; ++round) {
        rules::Table dai{};
        rules::makeDAI(dai, winNum, [&] { return uniform(gen); });
        QCOMPARE(int(std::count(dai.begin(), dai.end(), rules::Bonus)), 1);
        QCOMPARE(int(std::count(dai.begin(), dai.end(), rules::Win)), wins);
        QCOMPARE(int(std::count(dai.begin(), dai.end(), rules::Empty)), 9 - wins);
        QVERIFY(dai[0] != rules::Bonus);
    }
}

// Known difficulties are 0 to 2. Outside them on either side, the second argument comes back
// unchanged.
void Rules::unknownDifficultyKeepsTheWinPockets()
{
    QCOMPARE(int(rules::winNumFor(3, 4)), 4);
    QCOMPARE(int(rules::winNumFor(-1, 2)), 2);
}

// The expected tables follow from a start with the bonus in cell 0, the win pockets from cell 1 on
// and empties after them. Step i, from 0 to 8, then swaps cell i with cell i + 1 + floor(draw x (9
// - i)). A partner always lies beyond i, so no value stays where it began. A change in the order
// of draws or in the starting layout breaks these rows even if the odds stay the same.
void Rules::makeDAIKnownAnswers_data()
{
    QTest::addColumn<int>("winNum");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<rules::Table>("table");
    // All zeros: every partner is the next cell, so the table turns one cell
    // left and the bonus ends in cell 9.
    QTest::newRow("all 0, EASY") << 5 << Draws(9, 0.0) << rules::Table{2, 2, 2, 2, 2, 0, 0, 0, 0, 3};
    // All at the top: every partner is cell 9, so the table turns one cell
    // right and the bonus ends in cell 1.
    QTest::newRow("all top, EASY") << 5 << Draws(9, kTop) << rules::Table{0, 3, 2, 2, 2, 2, 2, 0, 0, 0};
    QTest::newRow("all top, HARD") << 1 << Draws(9, kTop) << rules::Table{0, 3, 2, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("the largest float below 1") << 3 << Draws(9, double(0.99999994f))
                                               << rules::Table{0, 3, 2, 2, 2, 0, 0, 0, 0, 0};
    // Partners 5 6 6 7 7 8 8 9 9.
    QTest::newRow("all halves, HARD") << 1 << Draws(9, 0.5) << rules::Table{0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    // The bonus goes from 0 to 5, then 8, then 6. The win from cell 1 goes to 6 and back to 2; the
    // one from cell 3 goes to 7 and then 4; the one from cell 2 goes to 6, 8 and finally 9.
    QTest::newRow("all halves, NORMAL") << 3 << Draws(9, 0.5) << rules::Table{0, 0, 2, 0, 2, 0, 3, 0, 0, 2};
    // Partners 1 9 3 9 5 9 7 9 9: the ends in turn.
    QTest::newRow("0 and top in turn, EASY") << 5 << Draws{0.0, kTop, 0.0, kTop, 0.0, kTop, 0.0, kTop, 0.0}
                                             << rules::Table{2, 0, 2, 3, 2, 2, 0, 2, 0, 0};
}

void Rules::makeDAIKnownAnswers()
{
    QFETCH(int, winNum);
    QFETCH(Draws, draws);
    QFETCH(rules::Table, table);
    Script script{draws};
    rules::Table dai;
    dai.fill(1); // what the shuffle finds must not matter
    rules::makeDAI(dai, rules::Count(winNum), script);
    QCOMPARE(dai, table);
    QCOMPARE(script.next, draws.size()); // one fresh draw per swap
}

void Rules::shuffleIsOneCycle()
{
    // makeDAI shows where cell 0's value went (the bonus) and, with one more
    // win pocket each time, where cell k's went: replaying the same draws for
    // winNum 0 to 9 reads the whole move. It must be a single ten-cycle, for
    // the extreme draws as well as random ones.
    std::mt19937 gen(7);
    for (int round = 0; round < 1000; ++round) {
        Draws draws(9);
        // Round 0 draws only zeros and round 1 only the top value, the two extremes; later rounds
        // are random.
        for (auto &d : draws)
            d = round == 0 ? 0.0 : round == 1 ? kTop : double(uniform(gen));
        // to[k] is the cell where the value that began in cell k ends up.
        std::array<int, rules::kCells> to{};
        rules::Table before{};
        for (int winNum = 0; winNum <= 9; ++winNum) {
            rules::Table dai{};
            Script script{draws};
            rules::makeDAI(dai, rules::Count(winNum), script);
            for (int cell = 0; cell < rules::kCells; ++cell) {
                if (winNum == 0 && dai[cell] == rules::Bonus)
                    to[0] = cell;
                // The same draws make the same swaps, so going from winNum - 1 to winNum changes
                // one cell of the result: the one that starting cell winNum was moved to.
                if (winNum > 0 && dai[cell] == rules::Win && before[cell] != rules::Win)
                    to[winNum] = cell;
            }
            before = dai;
        }
        int length = 0;
        int at = 0;
        // Follows the moves from cell 0 until they lead back to it. With all zeros the path is 0,
        // 9, 8 and so on down to 1, then 0: ten steps. A shorter cycle comes back early, and the
        // bound ends the walk at eleven steps if it never returns, so either one fails the
        // comparison.
        do {
            at = to[at];
            ++length;
        } while (at != 0 && length <= rules::kCells);
        QCOMPARE(length, rules::kCells);
    }
}

void Rules::bonusLandsUniformlyOffCellZero()
{
    // The seed is fixed, so chi2 is the same on every run and the test cannot fail by chance now
    // and then.
    std::mt19937 gen(20261222);
    std::array<int, 10> hits{};
    const int rounds = 90000;
    for (int round = 0; round < rounds; ++round) {
        rules::Table dai{};
        rules::makeDAI(dai, 5, [&] { return uniform(gen); });
        ++hits[std::find(dai.begin(), dai.end(), rules::Bonus) - dai.begin()];
    }
    QCOMPARE(hits[0], 0);
    double chi2 = 0;
    // 90000 rounds over nine cells is 10000 each. A cell that is off by 100 adds 100 x 100 / 10000
    // = 1 to the sum.
    const double expected = rounds / 9.0;
    for (int i = 1; i <= 9; ++i)
        chi2 += (hits[i] - expected) * (hits[i] - expected) / expected;
    // 8 degrees of freedom: 26.12 is the 0.001 tail.
    QVERIFY2(chi2 < 26.12, qPrintable(QStringLiteral("chi2 = %1").arg(chi2)));
}

// Up adds one and then cuts to the stock, even when that leaves 0. Down takes one off and never
// goes below 1, but does not cut to the stock: 99999 with a stock of 10 steps down to 99998, yet
// up to 10.
void Rules::stakeStep_data()
{
    QTest::addColumn<qint64>("stake");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("stock");
    QTest::addColumn<qint64>("result");
    QTest::newRow("+ from 1") << qint64(1) << true << 10 << qint64(2);
    QTest::newRow("+ stops at the stock") << qint64(10) << true << 10 << qint64(10);
    QTest::newRow("+ with no stock gives 0") << qint64(0) << true << 0 << qint64(0);
    QTest::newRow("+ above the stock falls to it") << qint64(99999) << true << 10 << qint64(10);
    QTest::newRow("+ on the largest number gives the stock") << qint64(999'999'999'999'999) << true << 10 << qint64(10);
    QTest::newRow("- from 1 stays 1") << qint64(1) << false << 10 << qint64(1);
    QTest::newRow("- from 0 gives 1") << qint64(0) << false << 10 << qint64(1);
    QTest::newRow("- from negative gives 1") << qint64(-5) << false << 10 << qint64(1);
    QTest::newRow("- from the smallest number gives 1") << qint64(-999'999'999'999'999) << false << 10 << qint64(1);
    QTest::newRow("- from 5") << qint64(5) << false << 10 << qint64(4);
    QTest::newRow("+ from 0 gives 1") << qint64(0) << true << 10 << qint64(1);
    QTest::newRow("- from past 16 bits does not wrap") << qint64(99999) << false << 10 << qint64(99998);
    QTest::newRow("+ from the largest 16-bit value gives the stock") << qint64(32767) << true << 10 << qint64(10);
    // The ends of the wide type. The stake box never reads past its number
    // limit, but the rule takes any wide value and must not overflow.
    using L = std::numeric_limits<qint64>;
    const qint64 limit = 999'999'999'999'999; // the most the stake box reads
    QTest::newRow("- from the widest") << L::max() << false << 50 << qint64(L::max() - 1);
    QTest::newRow("+ from the widest") << L::max() << true << 50 << qint64(50);
    // Taking one off first would overflow here, so the lower bound has to be tested before the
    // subtraction.
    QTest::newRow("- from the most negative") << L::min() << false << 50 << qint64(1);
    // Up only adds one to a negative stake; unlike Down, it does not lift it to 1.
    QTest::newRow("+ from the most negative") << L::min() << true << 50 << qint64(L::min() + 1);
    QTest::newRow("- from the box's limit") << limit << false << 32767 << qint64(limit - 1);
    QTest::newRow("+ from the box's limit") << limit << true << 32767 << qint64(32767);
    QTest::newRow("- from minus the box's limit") << -limit << false << 32767 << qint64(1);
    QTest::newRow("+ from minus the box's limit") << -limit << true << 32767 << qint64(-limit + 1);
}

void Rules::stakeStep()
{
    QFETCH(qint64, stake);
    QFETCH(bool, up);
    QFETCH(int, stock);
    QFETCH(qint64, result);
    QCOMPARE(qint64(rules::stakeStep(stake, up ? rules::StakeStep::Up : rules::StakeStep::Down, rules::Count(stock))),
             result);
}

void Rules::checkStake_data()
{
    QTest::addColumn<qint64>("stake");
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("check");
    // The enum values travel as int, a type the test table already knows, so StakeCheck needs no
    // declaration of its own.
    const int low = int(rules::StakeCheck::TooLow), high = int(rules::StakeCheck::TooHigh);
    const int ok = int(rules::StakeCheck::Accepted);
    QTest::newRow("0 is too low") << qint64(0) << 10 << low;
    QTest::newRow("negative is too low") << qint64(-3) << 10 << low;
    QTest::newRow("0 with no stock is too low first") << qint64(0) << 0 << low;
    QTest::newRow("1") << qint64(1) << 10 << ok;
    QTest::newRow("the whole stock") << qint64(10) << 10 << ok;
    QTest::newRow("one past the stock") << qint64(11) << 10 << high;
    // Cut to 16 bits, 70000 would become 4464 and pass as affordable; the comparison has to be
    // made in the wide type.
    QTest::newRow("past 16 bits") << qint64(70000) << 32767 << high;
    QTest::newRow("any stake with no stock") << qint64(1) << 0 << high;
}

void Rules::checkStake()
{
    QFETCH(qint64, stake);
    QFETCH(int, stock);
    QFETCH(int, check);
    QCOMPARE(int(rules::checkStake(stake, rules::Count(stock))), check);
}

// A step moves the ball one cell round the ten and takes one off the power; the ball rests once
// the new power is 0 or less.
void Rules::flightStep_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("nextPos");
    QTest::addColumn<int>("nextPower");
    QTest::addColumn<bool>("rests");
    QTest::newRow("moves on") << 0 << 10 << 1 << 9 << false;
    QTest::newRow("9 wraps to 0") << 9 << 5 << 0 << 4 << false;
    QTest::newRow("the last power rests") << 4 << 1 << 5 << 0 << true;
    QTest::newRow("no power still steps and rests") << 2 << 0 << 3 << -1 << true;
    // Wrapping round would turn the power into 32767 and send the ball off again instead of
    // letting it rest.
    QTest::newRow("the bottom of 16 bits stays there") << 7 << -32768 << 8 << -32768 << true;
}

void Rules::flightStep()
{
    QFETCH(int, pos);
    QFETCH(int, power);
    QFETCH(int, nextPos);
    QFETCH(int, nextPower);
    QFETCH(bool, rests);
    const auto step = rules::flightStep(rules::Count(pos), rules::Count(power));
    QCOMPARE(int(step.tamaPos), nextPos);
    QCOMPARE(int(step.power), nextPower);
    QCOMPARE(step.rests, rests);
}

// The new stock is stock + stake x factor, held to 16 bits. In the last row that is 30000 +
// 300000, which has to be worked out in a wider type before it is cut to 32767.
void Rules::settle_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("stake");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("after");
    QTest::newRow("loss") << 10 << 3 << -1 << 7;
    QTest::newRow("win pocket") << 10 << 10 << 2 << 30;
    QTest::newRow("bonus waits") << 10 << 4 << 0 << 10;
    QTest::newRow("777") << 10 << 5 << 10 << 60;
    QTest::newRow("a payout past 16 bits stops at the top") << 30000 << 30000 << 10 << 32767;
}

void Rules::settle()
{
    QFETCH(int, stock);
    QFETCH(int, stake);
    QFETCH(int, factor);
    QFETCH(int, after);
    QCOMPARE(int(rules::settle(rules::Count(stock), rules::Count(stake), factor)), after);
}

// With the flag false, a power of 0 or less is replaced by kReleasePower; with it true, 0 is kept,
// or the release would count twice. A positive power goes through as it is.
void Rules::launchPower()
{
    QCOMPARE(int(rules::launchPower(0, false)), int(rules::kReleasePower));
    QCOMPARE(int(rules::launchPower(-4, false)), int(rules::kReleasePower));
    QCOMPARE(int(rules::launchPower(0, true)), 0); // the release will add its 10
    QCOMPARE(int(rules::launchPower(37, false)), 37);
    QCOMPARE(int(rules::leverRelease(300)), 310);
    QCOMPARE(int(rules::leverRelease(32765)), 32767); // a release past 16 bits stops at the top
    QCOMPARE(int(rules::leverRelease(32767)), 32767);
}

// The factor is the one settle multiplies the stake by: -1 takes the stake, 2 pays twice, and 0
// leaves the stock alone. A value that is no pocket gives an empty message, factor 0 and no slot.
void Rules::pocketOutcome_data()
{
    QTest::addColumn<int>("pocket");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("factor");
    QTest::addColumn<bool>("startsSlot");
    QTest::newRow("empty loses the stake") << 0 << QStringLiteral("YOU LOSE") << -1 << false;
    QTest::newRow("win pays twice the stake") << 2 << QStringLiteral("YOU WIN!") << 2 << false;
    QTest::newRow("bonus starts the slot, the stake waits") << 3 << QStringLiteral("BONUS CHANCE!") << 0 << true;
    // 1 is the ball's picture and never in the table; nor is anything else.
    QTest::newRow("the ball is no pocket") << 1 << QString() << 0 << false;
    QTest::newRow("4 is no pocket") << 4 << QString() << 0 << false;
    QTest::newRow("-1 is no pocket") << -1 << QString() << 0 << false;
}

void Rules::pocketOutcome()
{
    QFETCH(int, pocket);
    QFETCH(QString, message);
    QFETCH(int, factor);
    QFETCH(bool, startsSlot);
    const auto outcome = rules::pocketOutcome(rules::Count(pocket));
    // The length is passed along with the pointer, so the message need not end in a zero byte.
    QCOMPARE(QString::fromLatin1(outcome.message.data(), qsizetype(outcome.message.size())), message);
    QCOMPARE(outcome.factor, factor);
    QCOMPARE(outcome.startsSlot, startsSlot);
}

// Three reels make three pairs: front, back and outer. The count can be 0, 1 or 3 but never 2,
// because two equal pairs make the third equal as well. Only three sevens pay 10; a pair of sevens
// pays 3 like any other pair.
void Rules::slotOutcome_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("factor");
    QTest::newRow("777") << 7 << 7 << 7 << 3 << 777 << QStringLiteral("GREAT BONUS!!!") << 10;
    QTest::newRow("333") << 3 << 3 << 3 << 3 << 333 << QStringLiteral("BIG BONUS!!") << 5;
    QTest::newRow("000") << 0 << 0 << 0 << 3 << 0 << QStringLiteral("BIG BONUS!!") << 5;
    QTest::newRow("181 outer pair") << 1 << 8 << 1 << 1 << 181 << QStringLiteral("NORM BONUS!") << 3;
    QTest::newRow("771 front pair") << 7 << 7 << 1 << 1 << 771 << QStringLiteral("NORM BONUS!") << 3;
    QTest::newRow("177 back pair") << 1 << 7 << 7 << 1 << 177 << QStringLiteral("NORM BONUS!") << 3;
    // The number shown is 100a + 10b + c, so leading zeros drop out: 0, 0, 7 shows as 7.
    QTest::newRow("007 front pair of zeros") << 0 << 0 << 7 << 1 << 7 << QStringLiteral("NORM BONUS!") << 3;
    QTest::newRow("123 all differ") << 1 << 2 << 3 << 0 << 123 << QStringLiteral("NO BONUS") << -1;
    QTest::newRow("970 all differ") << 9 << 7 << 0 << 0 << 970 << QStringLiteral("NO BONUS") << -1;
}

// The pairs counted, the outcome they give, and the number the reel label shows.
void Rules::slotOutcome()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, pairs);
    QFETCH(int, shown);
    QFETCH(QString, message);
    QFETCH(int, factor);
    const rules::Reels reels{rules::Count(a), rules::Count(b), rules::Count(c)};
    QCOMPARE(rules::equalPairs(reels), pairs);
    QCOMPARE(rules::reelNumber(reels), shown);
    const auto outcome = rules::slotOutcome(reels);
    QCOMPARE(QString::fromLatin1(outcome.message.data(), qsizetype(outcome.message.size())), message);
    QCOMPARE(outcome.factor, factor);
}

void Rules::reelDigitNeverReachesTen()
{
    // In float, 10 x 0.99999994 rounds to exactly 10.
    QCOMPARE(int(rules::reelDigit(0.99999994f)), 9);
    QCOMPARE(int(rules::reelDigit(0.0f)), 0);
    QCOMPARE(int(rules::reelDigit(0.75f)), 7);
}

void Rules::reelDigitKnownAnswers_data()
{
    // The random source gives k / 2^24 for k in [0, 2^24); the digit is the
    // whole part of ten times it, which integer arithmetic gives exactly:
    // 10k / 2^24 rounded down.
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("digit");
    QTest::newRow("0") << 0 << 0;
    // 10 x 1677721 = 16777210 is just short of 2^24 = 16777216, and the next k gives 16777220,
    // just past it.
    QTest::newRow("just below 0.1") << 1677721 << 0;
    QTest::newRow("just above 0.1") << 1677722 << 1;
    QTest::newRow("0.75") << 12582912 << 7;
    // Ten times these is 6.99999988 and 8.99999976: a product taken in float
    // rounds them up to 7 and 9, the only two of the 2^24 values it gets wrong.
    QTest::newRow("11744051 / 2^24") << 11744051 << 6;
    // Ten times this k is 150994940, only 4 short of 9 x 2^24.
    QTest::newRow("15099494 / 2^24") << 15099494 << 8;
    QTest::newRow("largest") << 16777215 << 9;
}

void Rules::reelDigitKnownAnswers()
{
    QFETCH(int, k);
    QFETCH(int, digit);
    // Each k below 2^24 is exact as a float, and dividing by a power of two keeps it exact, so a
    // wrong digit can only come from reelDigit.
    QCOMPARE(int(rules::reelDigit(static_cast<float>(k) / 16777216.0f)), digit);
}

// saturate takes the int sum before it is narrowed, so 32777 becomes 32767 and not a negative
// number. leverTick adds one up to 300 and brings anything higher back down to 300.
void Rules::countsSaturate()
{
    QCOMPARE(int(rules::saturate(32767 + 10)), 32767);
    QCOMPARE(int(rules::saturate(-40000)), -32768);
    QCOMPARE(int(rules::leverTick(299)), 300);
    QCOMPARE(int(rules::leverTick(300)), 300);
    QCOMPARE(int(rules::leverTick(310)), 300); // leftover from a refused launch
    QCOMPARE(int(rules::leverTick(32767)), 300);
}

void Rules::gameEndTestsTheCapFirst()
{
    QCOMPARE(rules::gameEnd(100, 100), rules::GameEnd::Won);
    QCOMPARE(rules::gameEnd(99, 100), rules::GameEnd::None);
    QCOMPARE(rules::gameEnd(0, 100), rules::GameEnd::Lost);
    // The one case where both ends apply: the stock is at the cap and also at nothing. Testing for
    // 0 first would give Lost.
    QCOMPARE(rules::gameEnd(0, 0), rules::GameEnd::Won);
}

// Starts no application object; the rules are plain functions and need no event loop.
QTEST_APPLESS_MAIN(Rules)
#include "tst_rules.moc"
