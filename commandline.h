// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The game's options are read before any window system is touched, so that
// --help and --version answer on a console with no desktop at all.
namespace commandline {

// Returns the status to exit with when the options were the whole job
// (help, version, a mistake), or nothing when the game should start.
// Qt's own options (-platform, -session, -display, ...) are the toolkit's: they
// are left in argv for QApplication to take.
std::optional<int> handle(int argc, char *argv[]);

// Whether the command line names the platform or the display to open on, so
// that the toolkit needs neither DISPLAY nor WAYLAND_DISPLAY to find one.
bool namesDisplay(int argc, char *argv[]);

// What the command line gives Qt's -platform and -display, where it names
// them (the last one counts, as for Qt).
struct ToolkitChoice
{
    std::optional<QString> platform, display;
};
ToolkitChoice toolkitChoice(int argc, char *argv[]);

} // namespace commandline
