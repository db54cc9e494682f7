// SPDX-License-Identifier: MIT
#include "odds.h"
#include "statistics.h"

#include "random.h"
#include "rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace bench {

namespace {

// Times the rules without any window, and tests the random source behind them against fixed odds.
// The two timing functions run a million shots or spins through one timer and return mean
// nanoseconds, each leaving its sum in a shared volatile so that the work has a visible result.
// The odds come from two untimed loops, over spins and over shuffled tables, whose counts become z
// scores and a chi-square tail.
volatile std::int64_t g_sink;

// The mean includes the loop itself and the random draws made inside f; n is the divisor, so it
// must not be zero.
template <class F>
double nsPerCall(int n, F &&f)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
}

} // namespace

// One shot as the board plays it: the lever held for a random number of
// ticks and let go, the ball stepped until its power runs out, the pocket
// settled; a finished game is dealt a new board.
double nsPerShot()
{
    rules::Table dai{};
    rules::makeDAI(dai, 5, platform::rnd);
    // Both carry over between calls: a shot starts from the cell where the last one rested, and a
    // new board resets only tama.
    rules::Count tama = 10, pos = 0;
    std::int64_t sum = 0;
    const double ns = nsPerCall(1'000'000, [&] {
        rules::Count power = 0;
        const int ticks = static_cast<int>(platform::rnd() * rules::kLeverMax);
        for (int t = 0; t < ticks; ++t)
            power = rules::leverTick(power);
        power = rules::leverRelease(power);
        for (bool rests = false; !rests;) {
            const auto step = rules::flightStep(pos, power);
            pos = step.tamaPos;
            power = step.power;
            rests = step.rests;
        }
        const auto outcome = rules::pocketOutcome(dai[pos]);
        tama = rules::settle(tama, 1, outcome.factor);
        if (rules::gameEnd(tama, 100) != rules::GameEnd::None) {
            tama = 10;
            rules::makeDAI(dai, 5, platform::rnd);
        }
        sum += pos;
    });
    g_sink = sum;
    return ns;
}

// One tick of the running slot and the outcome it would stop on.
double nsPerSpin()
{
    std::int64_t sum = 0;
    const double ns = nsPerCall(1'000'000, [&] {
        rules::Reels reels;
        for (auto &r : reels)
            r = rules::reelDigit(platform::rnd());
        sum += rules::reelNumber(reels) + rules::slotOutcome(reels).factor;
    });
    g_sink = sum;
    return ns;
}

Odds odds()
{
    constexpr int n = 1'000'000;
    constexpr double expected[4] = {0.72, 0.27, 0.009, 0.001};
    long counts[4] = {};
    for (int i = 0; i < n; ++i) {
        rules::Reels reels;
        for (auto &r : reels)
            r = rules::reelDigit(platform::rnd());
        const int pairs = rules::equalPairs(reels);
        // More than one pair is taken as a triple, so the first reel alone tells 777 from the
        // others.
        ++counts[pairs == 0 ? 0 : pairs == 1 ? 1 : reels[0] == 7 ? 3 : 2];
    }
    Odds o{};
    for (int k = 0; k < 4; ++k) {
        o.freq[k] = double(counts[k]) / n;
        // Distance from the binomial mean in standard deviations: 777 is expected 1000 times with
        // a deviation of about 31.6, so 1063 hits give z of about 1.99.
        o.z[k] = (double(counts[k]) - n * expected[k]) / std::sqrt(n * expected[k] * (1 - expected[k]));
    }

    long at[rules::kCells] = {};
    constexpr rules::Count winNums[3] = {5, 3, 1};
    rules::Table dai{};
    for (int i = 0; i < n; ++i) {
        rules::makeDAI(dai, winNums[i % 3], platform::rnd);
        ++at[std::find(dai.begin(), dai.end(), rules::Bonus) - dai.begin()];
    }
    o.bonusAtZero = at[0];
    for (int c = 1; c < rules::kCells; ++c) {
        // Cell 0 is left out and reported apart; the remaining hits are spread evenly over nine
        // cells, which leaves the eight degrees of freedom used for the tail.
        const double e = double(n - at[0]) / 9;
        o.chi2 += (double(at[c]) - e) * (double(at[c]) - e) / e;
    }
    o.p = chiSquare8Tail(o.chi2);
    return o;
}

} // namespace bench
