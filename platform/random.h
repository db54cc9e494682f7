// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace platform {

// A uniform value r with 0 <= r < 1. Built from 24 random bits over 2^24, so
// 1.0 cannot come out: the standard float distributions (and a double just
// below 1 rounded to float) can return exactly 1, one past every table.
float rnd();

// Reseeds the generator from the clock.
void randomize();

// Tests script the values here; an empty source brings the generator back.
// While a source is set, randomize() leaves it alone.
using RandomSource = std::function<float()>;
void setRandomSource(RandomSource source);

} // namespace platform
