// SPDX-License-Identifier: MIT
#include "fontwarmup.h"

// The one place that knows how to find fontconfig. It is not linked in: a
// library of the executable's own would stand in the dynamic linker's way of
// every symbol the game imports (half a million instructions at each start).
// Where Qt draws its fonts through fontconfig, as on Linux, Qt has loaded it
// before main(), and the reader finds FcInit among the symbols already there.
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <malloc.h>

#include <cstdlib>
#include <system_error>
#include <thread>
#define QUENLO_CAN_READ_AHEAD 1
#endif

namespace platform {

namespace {

#ifdef QUENLO_CAN_READ_AHEAD
std::thread startReading()
{
    // Fontconfig reads the environment as it loads, and Qt takes a
    // launcher's startup token out of it while it starts (DESKTOP_STARTUP_ID
    // on X11, XDG_ACTIVATION_TOKEN on Wayland): a change to the environment
    // while another thread reads it is a race. With a token there, the
    // configuration is read as it always was, when Qt first needs it.
    if (std::getenv("DESKTOP_STARTUP_ID") || std::getenv("XDG_ACTIVATION_TOKEN"))
        return {};
    using FcInit = int (*)();
    const auto init = reinterpret_cast<FcInit>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init)
        return {};
    // glibc gives each thread that allocates an arena of its own. What the
    // reader allocates is the configuration the process keeps, and in an
    // arena of its own it would sit among the reading's freed scraps: 0.13 MiB
    // more for as long as the game runs. The few threads here are the
    // toolkit's, which allocate little; one arena serves them all.
    mallopt(M_ARENA_MAX, 1);
    // FcInit loads the configuration a process uses once and for all; the
    // toolkit's own first call then finds it loaded. Were the toolkit to ask
    // first, fontconfig would load it for each caller and keep one, so an
    // early ask costs time but never changes a face.
    try {
        return std::thread([init] { init(); });
    } catch (const std::system_error &) {
        // No thread to be had: the toolkit reads it when it needs it.
        return {};
    }
}
#endif

} // namespace

struct FontWarmUp::Reader
{
#ifdef QUENLO_CAN_READ_AHEAD
    std::thread thread = startReading();
#endif
};

FontWarmUp::FontWarmUp()
    : m_reader(std::make_unique<Reader>())
{
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
#ifdef QUENLO_CAN_READ_AHEAD
    if (m_reader->thread.joinable())
        m_reader->thread.join();
#endif
}

} // namespace platform
