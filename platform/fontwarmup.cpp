// SPDX-License-Identifier: MIT
#include "fontwarmup.h"

// The one place that knows whether the toolkit's fonts come from fontconfig,
// as they do on Linux; the build says so where it finds the library.
#ifdef QUENLO_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>
#endif

namespace platform {

struct FontWarmUp::Reader
{
#ifdef QUENLO_HAS_FONTCONFIG
    // FcInit loads the configuration a process uses once and for all; the
    // toolkit's own first call then finds it loaded. Were the toolkit to ask
    // first, fontconfig would load it for each caller and keep one, so an
    // early ask costs time but never changes a face. Without a thread to be
    // had, the toolkit reads it when it needs it, as it always did.
    std::thread thread = [] {
        try {
            return std::thread([] { FcInit(); });
        } catch (const std::system_error &) {
            return std::thread();
        }
    }();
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
#ifdef QUENLO_HAS_FONTCONFIG
    if (m_reader->thread.joinable())
        m_reader->thread.join();
#endif
}

} // namespace platform
