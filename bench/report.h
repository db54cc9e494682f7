// SPDX-License-Identifier: MIT
#pragma once

// The report: what the bench measured, turned into one table of rows, each
// a figure of the game beside its baseline, the goal and whether it is met.

#include "first_map.h"
#include "odds.h"
#include "statistics.h"

#include <string>
#include <vector>

namespace bench {

// The game, the bare label window and the game's windows in plain Qt.
enum Program { Game, Bare, Plain, Programs };

struct Measurements
{
    int runs = 0;
    double shotNs = 0;
    double spinNs = 0;
    Odds odds{};

    Series open[Programs]; // offscreen
    std::string displayName; // empty with no display and no Xvfb
    Series onDisplay[Programs];
    bool counting = false; // valgrind is there
    double instructions[2][2]; // [on a display, offscreen][game, bare]; NaN where not counted
    std::string desktopName; // empty without Xvfb and openbox
    int desktopRuns = 0;
    Series onDesktop[Programs];
    int mapRuns = 0;
    std::vector<FirstMap> firstMaps; // game, bare, plain; empty without the desktop and its accessibility bus
    Series timing[2]; // [game, bare]
};

struct Row
{
    std::string measure, game, base, ratio, goal, met;
};

std::string fmt(const char *f, double v);
const char *yes(bool ok);
// The game's figure against the baseline's, met when their ratio is at most limit.
Row ratioRow(const std::string &measure, const char *f, double game, double base, double limit);
// A period against its nominal value, met within the tolerance.
Row timingRow(const std::string &measure, const char *f, double game, double base, double nominal, double tolerance,
              const std::string &goal);

std::vector<Row> reportRows(const Measurements &m);
// The heading, the table and any note on how the runs went.
void printReport(const Measurements &m, const std::vector<Row> &rows);

} // namespace bench
