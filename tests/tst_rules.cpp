// SPDX-License-Identifier: MIT
#include "rules.h"

#include <QTest>

#include <cmath>
#include <random>

// The pocket table, the stake step and the two outcome tables.
class Rules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot named with the _data suffix first, then calls the matching test once for
    // each row it added.
    void tableComposition_data();
    void tableComposition();
    void shuffleIsOneCycle();
    void bonusLandsUniformlyOffCellZero();
    void stakeStep_data();
    void stakeStep();
    void slotOutcome_data();
    void slotOutcome();
    void reelDigitNeverReachesTen();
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

void Rules::tableComposition()
{
    QFETCH(int, diff);
    QFETCH(int, wins);
    const auto winNum = rules::winNumFor(rules::Count(diff), 0);
    QCOMPARE(int(winNum), wins);
    // Seeding from the row's own number makes a failing round come back the same on the next run.
    std::mt19937 gen(diff);
    for (int round = 0; round < 2000; ++round) {
        rules::Table dai{};
        // The top 24 bits of a draw over 2^24 fit a float exactly, so the value can be 0 but stays
        // below 1; the largest is 0.99999994.
        rules::makeDAI(dai, winNum, [&] { return float(gen() >> 8) / 16777216.0f; });
        QCOMPARE(int(std::count(dai.begin(), dai.end(), rules::Bonus)), 1);
        QCOMPARE(int(std::count(dai.begin(), dai.end(), rules::Win)), wins);
        // The three counts add up to the ten cells, for EASY 1 + 5 + 4, which leaves no room for
        // another value.
        QCOMPARE(int(std::count(dai.begin(), dai.end(), rules::Empty)), 9 - wins);
        QVERIFY(dai[0] != rules::Bonus);
    }
}

// The swap loop is written out here and makeDAI is not called, so a change to the draws there has
// to be repeated here.
void Rules::shuffleIsOneCycle()
{
    // Shuffle the identity (labels 0..9) with the same draws: the result must
    // be a single ten-cycle, for the extreme draws as well as random ones.
    std::mt19937 gen(7);
    const std::vector<float> extremes{0.0f, 0.99999994f};
    for (int round = 0; round < 1000; ++round) {
        std::array<int, 10> perm;
        for (int i = 0; i < 10; ++i)
            perm[i] = i;
        for (int i = 0; i <= 8; ++i) {
            const float r = round < 2 ? extremes[round] : float(gen() >> 8) / 16777216.0f;
            // The partner always lies above i; allowing j == i could leave a label in place and
            // split the cycle. For i = 0, a draw of 0 gives 1 and 0.99999994 gives 1 +
            // int(8.9999995) = 9.
            const int j = (i + 1) + int(double(r) * (9 - i));
            QVERIFY(j > i && j <= 9);
            std::swap(perm[i], perm[j]);
        }
        int length = 0;
        int at = 0;
        // The walk starts on 0, so the test for being back there must come after the first step. A
        // shorter cycle gets back early and fails on its length.
        do {
            at = perm[at];
            ++length;
        } while (at != 0 && length <= 10);
        QCOMPARE(length, 10);
    }
}

void Rules::bonusLandsUniformlyOffCellZero()
{
    // With a fixed seed chi2 comes out the same on each run, so the limit cannot fail now and then
    // by chance.
    std::mt19937 gen(20261222);
    std::array<int, 10> hits{};
    const int rounds = 90000;
    for (int round = 0; round < rounds; ++round) {
        rules::Table dai{};
        rules::makeDAI(dai, 5, [&] { return float(gen() >> 8) / 16777216.0f; });
        // The distance from begin is the bonus's cell. This needs a bonus in the table, which
        // tableComposition checks.
        ++hits[std::find(dai.begin(), dai.end(), rules::Bonus) - dai.begin()];
    }
    QCOMPARE(hits[0], 0);
    double chi2 = 0;
    // Nine cells share 90000 rounds, 10000 each; a cell hit 10200 times would add 200 * 200 /
    // 10000 = 4 to chi2.
    const double expected = rounds / 9.0;
    for (int i = 1; i <= 9; ++i)
        chi2 += (hits[i] - expected) * (hits[i] - expected) / expected;
    // 8 degrees of freedom: 26.12 is the 0.001 tail.
    QVERIFY2(chi2 < 26.12, qPrintable(QStringLiteral("chi2 = %1").arg(chi2)));
}

// Up rows expect the smaller of stake + 1 and the stock, so the result can be 0. Down rows expect
// stake - 1 but at least 1.
void Rules::stakeStep_data()
{
    QTest::addColumn<qint64>("stake");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("stock");
    QTest::addColumn<qint64>("result");
    // The casts are needed because a value's type must match its column's exactly, which is
    // checked only at run time.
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

void Rules::slotOutcome_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("factor");
    QTest::newRow("777") << 7 << 7 << 7 << QStringLiteral("GREAT BONUS!!!") << 10;
    QTest::newRow("333") << 3 << 3 << 3 << QStringLiteral("BIG BONUS!!") << 5;
    // Three zeros count as a triple like any other digit; only 777 pays more.
    QTest::newRow("000") << 0 << 0 << 0 << QStringLiteral("BIG BONUS!!") << 5;
    QTest::newRow("181 outer pair") << 1 << 8 << 1 << QStringLiteral("NORM BONUS!") << 3;
    QTest::newRow("771 front pair") << 7 << 7 << 1 << QStringLiteral("NORM BONUS!") << 3;
    QTest::newRow("177 back pair") << 1 << 7 << 7 << QStringLiteral("NORM BONUS!") << 3;
    QTest::newRow("123 all differ") << 1 << 2 << 3 << QStringLiteral("NO BONUS") << -1;
}

void Rules::slotOutcome()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(QString, message);
    QFETCH(int, factor);
    const rules::Reels reels{rules::Count(a), rules::Count(b), rules::Count(c)};
    const auto outcome = rules::slotOutcome(reels);
    // The length is passed along, so the message needs no terminating zero.
    QCOMPARE(QString::fromLatin1(outcome.message.data(), qsizetype(outcome.message.size())), message);
    QCOMPARE(outcome.factor, factor);
}

void Rules::reelDigitNeverReachesTen()
{
    // In float, 10 x 0.99999994 rounds to exactly 10.
    QCOMPARE(int(rules::reelDigit(0.99999994f)), 9);
    QCOMPARE(int(rules::reelDigit(0.0f)), 0);
    // 7.5 is cut down to 7, not rounded to 8.
    QCOMPARE(int(rules::reelDigit(0.75f)), 7);
}

void Rules::countsSaturate()
{
    QCOMPARE(int(rules::saturate(32767 + 10)), 32767);
    // Wrapping to 16 bits would give 25536 here, a large positive count.
    QCOMPARE(int(rules::saturate(-40000)), -32768);
    QCOMPARE(int(rules::leverTick(299)), 300);
    QCOMPARE(int(rules::leverTick(300)), 300);
    QCOMPARE(int(rules::leverTick(310)), 300); // leftover from a refused launch
    QCOMPARE(int(rules::leverTick(32767)), 300);
}

// The first argument is tested against the cap in the second, and reaching it exactly already
// wins.
void Rules::gameEndTestsTheCapFirst()
{
    QCOMPARE(rules::gameEnd(100, 100), rules::GameEnd::Won);
    QCOMPARE(rules::gameEnd(99, 100), rules::GameEnd::None);
    QCOMPARE(rules::gameEnd(0, 100), rules::GameEnd::Lost);
    // Both endings apply when count and cap are 0, so this case alone fixes the order of the
    // tests.
    QCOMPARE(rules::gameEnd(0, 0), rules::GameEnd::Won);
}

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(Rules)
#include "tst_rules.moc"
