// SPDX-License-Identifier: MIT
// A library the game must never load: it is built as libgcc_s.so.1, a name
// the game needs, and left in the folder the game is started from. Were that
// folder on the game's library search path, this would run inside the game.

#include <unistd.h>

extern "C" __attribute__((constructor)) void quenloStandInLoaded()
{
    static const char message[] = "quenlo: the stand-in libgcc_s.so.1 in the working directory was loaded\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(99);
}
