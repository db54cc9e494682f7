// SPDX-License-Identifier: MIT
#pragma once

// The probe linked into both programs under measurement: the game and the bare
// window. It drives each through the same steps, measures them the same way
// and prints "@key value" lines for the bench driver to read.

#include <functional>

class QTimer;
class QWidget;

namespace bench {

// What the two programs do differently at each step.
struct Side
{
    std::function<void()> openBoard; // the start button, or showing a bare window of the board's size
    std::function<bool(const QWidget *window)> isBoard;
    std::function<QTimer *()> leverTimer;
    std::function<void()> pressLever;
    std::function<void()> releaseLever;
    std::function<QTimer *()> flightTimer;
    std::function<void()> launch; // a flight that ends by itself after kFlightSteps ticks
};

inline constexpr int kLeverTicks = 50;
inline constexpr int kFlightSteps = 100;

// Call from a Q_COREAPP_STARTUP_FUNCTION, so the probe is in place before
// main() builds its first window. QUENLO_BENCH_MODE picks how far it goes:
// "frame" (first paint, then out at once, for counting instructions),
// "startup" (first paint), "settings" (the settings window's memory), "open"
// (board open and memory), "long" (idle, lever and flight as well) or "none"
// (no probe at all: the bench watches the program from outside).
void attach(Side side);

} // namespace bench
