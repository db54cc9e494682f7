// SPDX-License-Identifier: MIT
// The game's own random source, unscripted: every other suite scripts it or
// only counts, so a source that covered half the range would pass them all.

#include "random.h"
#include "rules.h"

#include <QTest>

#include <algorithm>

class Random : public QObject
{
    Q_OBJECT
private slots:
    void init() { platform::randomize(); }
    void staysBelowOne();
    void reachesEveryReelDigitAndBonusCell();
};

void Random::staysBelowOne()
{
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 1'000'000; ++i) {
        const float r = platform::rnd();
        QVERIFY2(r >= 0.0f && r < 1.0f, qPrintable(QString::number(double(r), 'g', 9)));
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // Both ends of the range are reached, not only its middle.
    QVERIFY(lo < 0.001f);
    QVERIFY(hi > 0.999f);
}

void Random::reachesEveryReelDigitAndBonusCell()
{
    // 3000 draws miss a digit with odds of about 10 x 0.9^3000, and 3000
    // tables miss a bonus cell with about 9 x (8/9)^3000: never, in practice.
    std::array<int, 10> digits{};
    for (int i = 0; i < 3000; ++i)
        ++digits[rules::reelDigit(platform::rnd())];
    std::array<int, rules::kCells> bonus{};
    for (int i = 0; i < 3000; ++i) {
        rules::Table dai{};
        rules::makeDAI(dai, 3, platform::rnd);
        ++bonus[std::find(dai.begin(), dai.end(), rules::Bonus) - dai.begin()];
    }
    for (int d = 0; d < 10; ++d)
        QVERIFY2(digits[d] > 0, qPrintable(QStringLiteral("reel digit %1 never came").arg(d)));
    QCOMPARE(bonus[0], 0);
    for (int cell = 1; cell < rules::kCells; ++cell)
        QVERIFY2(bonus[cell] > 0, qPrintable(QStringLiteral("the bonus never landed in cell %1").arg(cell)));
}

QTEST_APPLESS_MAIN(Random)
#include "tst_random.moc"
