// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QVersionNumber>

// How the game meets the desktop it runs on: the name the desktop knows it by
// and the window system Qt is asked for.
namespace platform {

// Whether the game may open a window here: Windows always has its desktop, and
// the web its page; on
// X11 and Wayland one is named by DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
bool desktopSessionFound();

// Call once, before the QApplication exists. Names the desktop entry, so that
// a desktop that lists windows (GNOME's top bar, overview and Alt+Tab) shows
// the entry's name and icon; on Wayland this is the window's app id. Then
// asks Qt for the window system that platformRequest() gives, if any.
void prepareDesktopSession(int argc, char *argv[]);

// Whether XDG_CURRENT_DESKTOP names this desktop ("GNOME", "KDE"), alone or
// in a list.
bool currentDesktopIs(const char *name);

// The QT_QPA_PLATFORM list to start with, or an empty one for Qt's own
// choice. Reads the session's variables and the command line; the answer
// depends on whether the Qt in use (or the release of Qt given) draws GNOME's
// title bar itself.
QByteArray platformRequest(int argc, char *argv[]);
QByteArray platformRequest(int argc, char *argv[], const QVersionNumber &qt);

} // namespace platform
