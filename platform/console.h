// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdio>

namespace platform {

// A Windows program built for the desktop starts with no console, so what
// --help and --version print would go nowhere: join the console of the shell
// that started the game, where there is one, for the streams that lead
// nowhere. Output already sent to a file or a pipe stays there. Does nothing
// on other systems, where the terminal is always the program's.
void useParentConsole();

// Writes text to stdout or stderr as the reader at the other end expects it.
// On Windows a console is given the characters themselves, whatever its code
// page; a file or a pipe gets the bytes of the console's code page (of the
// system's where there is no console), as `type` and PowerShell read them.
// Elsewhere, UTF-8.
void writeText(std::FILE *stream, const QString &text);

// Where --help sends the player for how to play and the keys: the manual page
// where the system has manual pages, else the help the game opens on F1.
QString manualPointer();

} // namespace platform
