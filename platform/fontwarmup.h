// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace platform {

// Reads the system's font configuration on a thread of its own, so that the
// files and caches the toolkit's first font needs are read while it connects
// to the display instead of after. That reading is a third of the work before
// the first window, and it holds up nothing else: it only fills the
// configuration the toolkit asks for later. Where fonts come from no such
// configuration (Windows), it does nothing. Where it reads, every thread of
// the process allocates from one arena from then on (see fontwarmup.cpp).
//
// Create it before the QApplication, after the last change the game makes to
// the environment; wait() before the first font is resolved. Destroying it
// waits too, so no early return leaves it running.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void wait();

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
};

} // namespace platform
