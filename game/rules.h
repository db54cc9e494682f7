// SPDX-License-Identifier: MIT
#pragma once

// The board's rules as plain values: no toolkit, so they can be tested and
// measured without a window.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace rules {

using Count = std::int16_t;

inline constexpr int kCells = 10;
using Table = std::array<Count, kCells>;
using Reels = std::array<Count, 3>;

// Pocket values double as the indexes of the four sprites; 1 is the ball and
// never lies in the table.
enum Picture : Count { Empty = 0, Ball = 1, Win = 2, Bonus = 3 };

inline constexpr Count kLeverMax = 300;
inline constexpr Count kReleasePower = 10;

// Win pockets by difficulty index: EASY, NORMAL, HARD. The one table of them.
inline constexpr std::array<Count, 3> kWinNums{5, 3, 1};

// Win pockets for a difficulty index; an unknown index keeps the current value.
Count winNumFor(Count diff, Count current);

// One bonus pocket, winNum win pockets, the rest empty, then nine swaps of
// cell i with a partner drawn from i+1..9. The values move along a single
// cycle through all ten cells, so none stays where it started: the bonus
// never stays in cell 0 and lands in 1..9 with equal chance.
template <class Uniform>
void makeDAI(Table &dai, Count winNum, Uniform &&rnd)
{
    dai.fill(Empty);
    dai[0] = Bonus;
    for (int i = 1; i <= winNum && i < kCells; ++i)
        dai[i] = Win;
    for (int i = 0; i <= 8; ++i) {
        const double r = static_cast<double>(rnd());
        int j = (i + 1) + static_cast<int>(r * (9 - i));
        if (j > 9) // only a source that breaks r < 1 gets here
            j = 9;
        std::swap(dai[i], dai[j]);
    }
}

// Counts never wrap: they stop at the ends of the 16-bit range.
Count saturate(std::int64_t v);

// One tick of the held lever.
Count leverTick(Count power);

// Letting go of the lever adds its 10, over the cap of the ticks.
Count leverRelease(Count power);

// A launch with no power and no lever held (the keyboard's) would never come
// to rest: it gets one lap, like a quick click.
Count launchPower(Count power, bool leverOn);

// The stake at a launch, tested low end first.
enum class StakeCheck { TooLow, TooHigh, Accepted };
StakeCheck checkStake(std::int64_t stake, Count stock);

// One step of the flight: the ball moves on a cell, from 9 back to 0, and
// spends one power. It rests at or below zero, not only at zero, so a flight
// ends however it began.
struct FlightStep
{
    Count tamaPos;
    Count power;
    bool rests;
};
FlightStep flightStep(Count tamaPos, Count power);

// The stake buttons: "-" never goes below 1, "+" never above the stock.
enum class StakeStep { Up, Down };
std::int64_t stakeStep(std::int64_t stake, StakeStep step, Count stock);

// What the pocket under the resting ball does with the stake.
struct PocketOutcome
{
    std::string_view message; // empty for a value that is no pocket
    int factor;               // stock change in stakes
    bool startsSlot;
};
PocketOutcome pocketOutcome(Count pocket);

// The stock once a stake is settled by an outcome's factor (in stakes).
Count settle(Count stock, Count stake, int factor);

// A reel digit from a uniform value, the product taken in double: in float,
// 10 x (the largest value below 1) rounds up to 10.
Count reelDigit(float r);

// Pairs (0,1), (0,2), (1,2) with equal digits: 0, 1 or 3.
int equalPairs(const Reels &reels);

struct SlotOutcome
{
    std::string_view message;
    int factor;
};
SlotOutcome slotOutcome(const Reels &reels);

// The reels as the one number the reel label shows.
int reelNumber(const Reels &reels);

enum class GameEnd { None, Won, Lost };
// The cap is tested before zero.
GameEnd gameEnd(Count stock, Count cap);

} // namespace rules
