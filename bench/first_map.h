// SPDX-License-Identifier: MIT
#pragma once

// What a player waits for when a desktop starts a program: from the exec to
// the first window the window manager maps, watched from outside the program
// on the X display, and the program's memory a second later.

#include <string>
#include <vector>

namespace bench {

// A spread of runs: the median and the quartiles.
struct Spread
{
    double median = 0;
    double q1 = 0;
    double q3 = 0;
    int runs = 0;
};

struct FirstMap
{
    Spread mapMs;  // exec to the first mapped window
    Spread rssMiB; // resident memory 1 s after it
};

// "46.4 (44.7-48.9)": the median, then the first and third quartiles.
std::string spreadText(const Spread &s);

// Starts the session's accessibility bus on `display` as a desktop session
// does (its launcher also marks the X root window with the bus's address),
// then runs each program `runs` times, interleaved, one at a time, each
// ended once measured. The programs are the bench's own, started with
// QUENLO_BENCH_MODE=none so that their probe stays out. An empty result
// where the display, the bus or a program fails.
std::vector<FirstMap> firstMapped(const std::vector<std::string> &programs, const std::string &display,
                                  const std::string &busAddress, int runs);

} // namespace bench
