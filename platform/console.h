// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// A Windows program built for the desktop starts with no console, so what
// --help and --version print would go nowhere: join the console of the shell
// that started the game, where there is one, writing UTF-8 to it until the
// program ends. Output already sent to a file or a pipe stays there. Does
// nothing on other systems, where the terminal is always the program's.
void useParentConsole();

} // namespace platform
