// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The game's options are read before any window system is touched, so that
// --help and --version answer on a console with no desktop at all.
namespace commandline {

// Returns the status to exit with when the options were the whole job
// (help, version, a mistake), or nothing when the game should start.
std::optional<int> handle(int argc, char *argv[]);

} // namespace commandline
