// SPDX-License-Identifier: MIT
// The benchmark: the game against a bare Qt window, side by side, and the
// game's core (Game, no window) on its own. Prints one table of figures; it passes or fails
// nothing, because the machines it runs on are shared and noisy.
//
//   quenlo_bench [--runs N]
//
// Wall times move with the load of the machine; instruction counts (under
// callgrind, when valgrind is installed) and memory do not. The parts: the
// harness starts the programs and reads their figures, the desktop gives them
// a display, odds and statistics hold the game core's figures, the report
// the table; this file says what is measured in which order.

#include "desktop.h"
#include "harness.h"
#include "odds.h"
#include "report.h"

#include "random.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace bench;

namespace {

const std::string kPrograms[Programs] = {QUENLO_BENCH_GAME, QUENLO_BENCH_BARE, QUENLO_BENCH_CONTROLS};

// Interleaved, and which goes first rotates too, so a drift in the machine's
// load falls on all alike. One warm-up each fills the caches.
void alternate(const std::vector<std::string> &env, Series series[], int sides, int n, const std::string &what)
{
    std::fprintf(stderr, "quenlo_bench: %s (runs each: %d)...\n", what.c_str(), n);
    for (int side = 0; side < sides; ++side) {
        Child c = spawn({kPrograms[side]}, env);
        collect(c);
    }
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < sides; ++k) {
            const int side = (r + k) % sides;
            Child c = spawn({kPrograms[side]}, env);
            series[side].add(collect(c));
        }
}

std::vector<std::string> offscreen(const char *mode)
{
    return environmentWith({{"QT_QPA_PLATFORM", "offscreen"}, {"QUENLO_BENCH_MODE", mode}});
}

void measureRulesCore(Measurements &m)
{
    std::fprintf(stderr, "quenlo_bench: the game core and the odds...\n");
    platform::randomize();
    m.shotNs = nsPerShot();
    m.spinNs = nsPerSpin();
    m.odds = odds();
}

void measureOffscreen(Measurements &m)
{
    alternate(offscreen("open"), m.open, Programs, m.runs, "start-up, board open and memory, offscreen");
    if (m.counting) {
        std::fprintf(stderr, "quenlo_bench: instructions to the first frame, offscreen (callgrind)...\n");
        for (int side : {Game, Bare})
            m.instructions[1][side] = instructionsToFirstFrame(kPrograms[side], {{"QT_QPA_PLATFORM", "offscreen"}});
    }
}

void measureOnDisplay(Measurements &m)
{
    auto d = findDisplay();
    if (!d)
        return;
    m.displayName = d->name;
    alternate(environmentWith({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", d->name}, {"QUENLO_BENCH_MODE", "open"}}),
              m.onDisplay, Programs, m.runs, "start-up, board open and memory on display " + d->name);
    if (m.counting) {
        std::fprintf(stderr, "quenlo_bench: instructions to the first frame on display %s (callgrind)...\n",
                     d->name.c_str());
        for (int side : {Game, Bare})
            m.instructions[0][side] =
                instructionsToFirstFrame(kPrograms[side], {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", d->name}});
    }
    stop(d->xvfb);
}

// Wall time to the first frame where a window manager reparents the window
// before it maps and the accessibility bus answers Qt at start: waits that a
// bare Xvfb never makes. Short runs, so at least 15 each; then, on the same
// desktop, the exec to the first mapped window, watched from outside.
void measureOnDesktop(Measurements &m)
{
    m.desktopRuns = std::max(m.runs, 15);
    m.mapRuns = std::max(m.runs, 21);
    auto desk = startDesktop();
    if (!desk)
        return;
    m.desktopName = desk->display.name;
    alternate(environmentWith({{"QT_QPA_PLATFORM", "xcb"},
                               {"DISPLAY", desk->display.name},
                               {"DBUS_SESSION_BUS_ADDRESS", desk->busAddress},
                               {"QUENLO_BENCH_MODE", "startup"}}),
              m.onDesktop, Programs, m.desktopRuns, "start-up on a desktop, display " + m.desktopName);
    std::fprintf(stderr, "quenlo_bench: exec to the first mapped window, accessibility bus up (runs each: %d)...\n",
                 m.mapRuns);
    m.firstMaps = firstMapped({kPrograms[Game], kPrograms[Bare], kPrograms[Plain]}, desk->display.name,
                              desk->busAddress, m.mapRuns);
}

// Idle, lever and flight take seconds of wall time each, so the two run side
// by side, started together, instead of one after the other: each process
// only counts its own CPU time and wake-ups, and the two timers each wake a
// core for microseconds.
void measureTiming(Measurements &m)
{
    std::fprintf(stderr, "quenlo_bench: idle, lever and flight side by side (runs each: %d, about %d s)...\n",
                 m.runs, m.runs * 18);
    const auto longEnv = offscreen("long");
    for (int r = 0; r < m.runs; ++r) {
        Child c[2];
        for (int k = 0; k < 2; ++k) {
            const int side = (r + k) % 2;
            c[side] = spawn({kPrograms[side]}, longEnv);
        }
        for (int side = 0; side < 2; ++side)
            m.timing[side].add(collect(c[side]));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Measurements m;
    m.runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            m.runs = std::max(1, std::atoi(argv[++i]));
        else
            die("usage: quenlo_bench [--runs N]");
    }
    std::signal(SIGPIPE, SIG_IGN);
    for (auto &row : m.instructions)
        row[0] = row[1] = std::nan("");
    m.counting = haveValgrind();

    measureRulesCore(m);
    measureOffscreen(m);
    measureOnDisplay(m);
    measureOnDesktop(m);
    measureTiming(m);

    printReport(m, reportRows(m));
    return 0;
}
