// SPDX-License-Identifier: MIT
#include "console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace platform {

#ifdef Q_OS_WIN
namespace {
UINT g_shellCodePage = 0;

// The console is the shell's: it gets its own code page back as the game ends.
void restoreCodePage()
{
    SetConsoleOutputCP(g_shellCodePage);
}

bool writable(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
} // namespace

void useParentConsole()
{
    const bool out = writable(STD_OUTPUT_HANDLE);
    const bool err = writable(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
    g_shellCodePage = GetConsoleOutputCP();
    if (g_shellCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreCodePage);
}
#else
void useParentConsole() {}
#endif

} // namespace platform
