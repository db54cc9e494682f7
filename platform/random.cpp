// SPDX-License-Identifier: MIT
#include "random.h"

#include <chrono>
#include <random>

namespace platform {

namespace {
struct Generator
{
    std::mt19937 engine{std::random_device{}()};
    RandomSource source;
};

Generator &generator()
{
    // Built and seeded on first use, so rnd() works without a prior randomize().
    static Generator g;
    return g;
}
} // namespace

float rnd()
{
    auto &g = generator();
    if (g.source)
        return g.source();
    // The top 24 of 32 bits fit a float exactly, so the largest result is 16777215/16777216, still
    // below 1.
    return static_cast<float>(g.engine() >> 8) * (1.0f / 16777216.0f);
}

void randomize()
{
    auto &g = generator();
    if (g.source)
        return;
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Both halves of the clock count are mixed with a random_device draw.
    std::seed_seq seq{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32), std::random_device{}()};
    g.engine.seed(seq);
}

void setRandomSource(RandomSource source)
{
    generator().source = std::move(source);
}

} // namespace platform
