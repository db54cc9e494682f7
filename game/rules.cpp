// SPDX-License-Identifier: MIT
#include "rules.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace rules {

// Works out the game's numbers: lever power, stakes, the ball's flight, outcomes and the end of
// play. The functions keep no state, so a result depends on the arguments and the constant tables
// alone. Sums that could leave 16 bits are made in 64 bits and narrowed by saturate. The factor in
// a pocket or slot outcome is what settle multiplies the stake by.
Count winNumFor(Count diff, Count current)
{
    if (diff < 0 || diff >= Count(kWinNums.size()))
        return current;
    return kWinNums[static_cast<std::size_t>(diff)];
}

Count saturate(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<Count>::min();
    constexpr std::int64_t hi = std::numeric_limits<Count>::max();
    return static_cast<Count>(std::clamp(v, lo, hi));
}

Count leverTick(Count power)
{
    const Count p = saturate(std::int64_t{power} + 1);
    // A release can leave more than the cap; the next tick brings 310 back to 300.
    return p > kLeverMax ? kLeverMax : p;
}

Count leverRelease(Count power)
{
    return saturate(std::int64_t{power} + kReleasePower);
}

Count launchPower(Count power, bool leverOn)
{
    return power <= 0 && !leverOn ? kReleasePower : power;
}

StakeCheck checkStake(std::int64_t stake, Count stock)
{
    if (stake <= 0)
        return StakeCheck::TooLow;
    if (stake > stock)
        return StakeCheck::TooHigh;
    return StakeCheck::Accepted;
}

FlightStep flightStep(Count tamaPos, Count power)
{
    assert(tamaPos >= 0 && tamaPos < kCells);
    // From 8 the ball goes to 9; from 9 the sum is 10, past the last cell, so it goes to 0.
    const Count next = tamaPos + 1 > kCells - 1 ? 0 : static_cast<Count>(tamaPos + 1);
    const Count left = saturate(std::int64_t{power} - 1);
    return {next, left, left <= 0};
}

std::int64_t stakeStep(std::int64_t stake, StakeStep step, Count stock)
{
    // Compared before stepping: a stake at either end of the wide type would
    // overflow on the step itself.
    if (step == StakeStep::Down)
        return stake <= 1 ? 1 : stake - 1;
    // A stake already above the stock drops straight to it: 50 with a stock of 30 gives 30.
    return stake >= stock ? stock : stake + 1;
}

PocketOutcome pocketOutcome(Count pocket)
{
    switch (pocket) {
    case Empty: return {"YOU LOSE", -1, false};
    case Win: return {"YOU WIN!", 2, false};
    case Bonus: return {"BONUS CHANCE!", 0, true};
    default: return {{}, 0, false};
    }
}

Count settle(Count stock, Count stake, int factor)
{
    // With 32000 in stock, a stake of 1000 and factor 2, the sum 34000 stops at 32767.
    return saturate(std::int64_t{stock} + std::int64_t{factor} * stake);
}

Count reelDigit(float r)
{
    const int d = static_cast<int>(static_cast<double>(r) * 10.0);
    return static_cast<Count>(std::clamp(d, 0, 9));
}

int equalPairs(const Reels &reels)
{
    return int(reels[0] == reels[1]) + int(reels[0] == reels[2]) + int(reels[1] == reels[2]);
}

SlotOutcome slotOutcome(const Reels &reels)
{
    switch (equalPairs(reels)) {
    case 0: return {"NO BONUS", -1};
    case 1: return {"NORM BONUS!", 3};
    // Two equal pairs force the third, so this is three of a kind and the first reel speaks for
    // all.
    default: return reels[0] == 7 ? SlotOutcome{"GREAT BONUS!!!", 10} : SlotOutcome{"BIG BONUS!!", 5};
    }
}

int reelNumber(const Reels &reels)
{
    return 100 * reels[0] + 10 * reels[1] + reels[2];
}

GameEnd gameEnd(Count stock, Count cap)
{
    if (stock >= cap)
        return GameEnd::Won;
    if (stock <= 0)
        return GameEnd::Lost;
    return GameEnd::None;
}

} // namespace rules
