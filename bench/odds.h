// SPDX-License-Identifier: MIT
#pragma once

// The game on its own, with no window: what one shot and one slot spin cost,
// and the odds the random source gives the slot and the bonus pocket.

namespace bench {

// Nanoseconds per simulated shot, and per slot spin.
double nsPerShot();
double nsPerSpin();

struct Odds
{
    double freq[4];  // all differ, one pair, triple other than 777, 777
    double z[4];
    double chi2;
    double p;
    long bonusAtZero;
};

// A million spins and a million shuffles.
Odds odds();

} // namespace bench
