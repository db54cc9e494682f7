// SPDX-License-Identifier: MIT
#include "odds.h"
#include "statistics.h"

#include "game.h"
#include "random.h"

#include <algorithm>
#include <array>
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

// One shot as the board plays it, on the board's own Game: the lever held
// for a random number of ticks and let go, a stake of one launched, the ball
// stepped until it rests, the pocket settled (a slot spun once and stopped),
// and a finished game played again.
double nsPerShot()
{
    Game game(0, 100);
    game.load(platform::rnd);
    std::int64_t sum = 0;
    const double ns = nsPerCall(1'000'000, [&] {
        const int ticks = static_cast<int>(platform::rnd() * rules::kLeverMax);
        game.press();
        for (int t = 0; t < ticks; ++t)
            game.leverTick();
        game.release();
        game.launch(1, false);
        while (!game.flightStep().rests) {
        }
        if (game.checkPocket().startsSlot) {
            game.spin(platform::rnd);
            game.stopSlot();
        }
        if (game.checkResult() != rules::GameEnd::None)
            game.restart(platform::rnd);
        sum += game.state().tamaPos;
    });
    g_sink = sum;
    return ns;
}

// One tick of the running slot and the outcome it would stop on.
double nsPerSpin()
{
    Game game(0, 100);
    std::int64_t sum = 0;
    const double ns = nsPerCall(1'000'000, [&] {
        sum += game.spin(platform::rnd) + rules::slotOutcome(game.state().slotNum).factor;
    });
    g_sink = sum;
    return ns;
}

Odds odds()
{
    constexpr int n = 1'000'000;
    // Of the 1000 equally likely reels: 720 all differ, 270 hold one pair,
    // 9 three alike other than 777, and 1 is 777.
    constexpr double expected[4] = {0.72, 0.27, 0.009, 0.001};
    long counts[4] = {};
    Game slot(0, 100);
    for (int i = 0; i < n; ++i) {
        slot.spin(platform::rnd);
        const int factor = slot.stopSlot().factor;
        ++counts[factor < 0 ? 0 : factor == 3 ? 1 : factor == 5 ? 2 : 3];
    }
    Odds o{};
    for (int k = 0; k < 4; ++k) {
        o.freq[k] = double(counts[k]) / n;
        o.z[k] = (double(counts[k]) - n * expected[k]) / std::sqrt(n * expected[k] * (1 - expected[k]));
    }

    // The three difficulties in turn, each load a fresh table.
    long at[rules::kCells] = {};
    std::array<Game, 3> boards{Game(0, 100), Game(1, 100), Game(2, 100)};
    for (int i = 0; i < n; ++i) {
        Game &board = boards[static_cast<std::size_t>(i % 3)];
        board.load(platform::rnd);
        const auto &dai = board.state().DAI;
        ++at[std::find(dai.begin(), dai.end(), rules::Bonus) - dai.begin()];
    }
    o.bonusAtZero = at[0];
    for (int c = 1; c < rules::kCells; ++c) {
        const double e = double(n - at[0]) / 9;
        o.chi2 += (double(at[c]) - e) * (double(at[c]) - e) / e;
    }
    o.p = chiSquare8Tail(o.chi2);
    return o;
}

} // namespace bench
