// SPDX-License-Identifier: MIT
#include "rules.h"

#include <algorithm>
#include <limits>

namespace rules {

// Stateless arithmetic for the board, where each result depends on the arguments alone: win
// pockets by difficulty, lever charge, stake steps, payouts and the end of a game. The two outcome
// functions return a message with a factor for the stake and leave the stock to the caller. A
// difficulty outside 0 to 2 hands back the current count.
Count winNumFor(Count diff, Count current)
{
    switch (diff) {
    case 0: return 5;
    case 1: return 3;
    case 2: return 1;
    default: return current;
    }
}

Count saturate(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<Count>::min();
    constexpr std::int64_t hi = std::numeric_limits<Count>::max();
    return static_cast<Count>(std::clamp(v, lo, hi));
}

Count leverTick(Count power)
{
    // Added in 64 bits and saturated, so a power at the type's maximum cannot wrap before the cap.
    const Count p = saturate(std::int64_t{power} + 1);
    return p > kLeverMax ? kLeverMax : p;
}

std::int64_t stakeStep(std::int64_t stake, StakeStep step, Count stock)
{
    // Compared before stepping: a stake at either end of the wide type would
    // overflow on the step itself.
    if (step == StakeStep::Down)
        return stake <= 1 ? 1 : stake - 1;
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
    // Two equal pairs force the third, so the default means three alike: 777 gives 10, 444 gives
    // 5.
    default: return reels[0] == 7 ? SlotOutcome{"GREAT BONUS!!!", 10} : SlotOutcome{"BIG BONUS!!", 5};
    }
}

int reelNumber(const Reels &reels)
{
    return 100 * reels[0] + 10 * reels[1] + reels[2];
}

GameEnd gameEnd(Count stock, Count cap)
{
    // Tested first, so a stock of 0 with a cap of 0 is won.
    if (stock >= cap)
        return GameEnd::Won;
    if (stock <= 0)
        return GameEnd::Lost;
    return GameEnd::None;
}

} // namespace rules
