// SPDX-License-Identifier: MIT
#pragma once

// The resident memory a process's status file (/proc/self/status,
// /proc/<pid>/status) reports, in KiB; -1 where it cannot be read.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

inline long vmRssKiB(const char *statusFile)
{
    std::FILE *f = std::fopen(statusFile, "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

} // namespace bench
