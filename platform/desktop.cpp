// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <QVersionNumber>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool isGnome()
{
    return currentDesktopIs("GNOME");
}

bool isPlasma()
{
    return currentDesktopIs("KDE");
}

bool namesPlatform(int argc, char *argv[])
{
    // Read as QGuiApplication reads it: "-platform NAME", one or two dashes.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "-platform" || arg == "--platform")
            return true;
    }
    return false;
}

// Mutter draws no title bar for a Wayland window: the client draws its own.
// Qt's Wayland plugin draws one in GNOME's style, with only the buttons the
// window asks for, from Qt 6.8 on (its "adwaita" decoration), and tells
// mutter that a message box is modal, so that it is attached over its window.
// Before that it has only "bradient": a grey bar with minimise and maximise
// buttons on windows that ask for neither, and boxes that float free of the
// window they block. Through XWayland, mutter draws and attaches as for any
// other application; Qt 5 preferred XWayland on GNOME for the same reason.
bool qtDrawsGnomeTitleBars(const QVersionNumber &qt)
{
    return qt >= QVersionNumber(6, 8);
}

// KWin draws the title bars on Wayland too, but learns that a box is modal
// only from xdg_dialog_v1, which Qt's Wayland plugin speaks from 6.8 on.
// Before that KWin has the box as a plain window beside the one it blocks: a
// click on the board takes the keyboard from the box, and the box's title
// bar can minimise it alone. Through XWayland KWin reads the box's modal
// state and keeps it over its window with the keyboard.
bool qtTellsPlasmaOfModalBoxes(const QVersionNumber &qt)
{
    return qt >= QVersionNumber(6, 8);
}

} // namespace

bool currentDesktopIs(const char *name)
{
    // One name, or a list such as "ubuntu:GNOME" or "GNOME-Classic:GNOME".
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return std::any_of(desktops.begin(), desktops.end(),
                       [name](const QByteArray &d) { return d.compare(name, Qt::CaseInsensitive) == 0; });
}

bool desktopSessionFound()
{
    // Windows always has its desktop, and a page its browser.
#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
    return true;
#else
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

QByteArray platformRequest(int argc, char *argv[])
{
    return platformRequest(argc, argv, QLibraryInfo::version());
}

QByteArray platformRequest(int argc, char *argv[], const QVersionNumber &qt)
{
    // The player's choice stands (Qt takes an empty QT_QPA_PLATFORM for none).
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || namesPlatform(argc, argv))
        return {};
    // Qt itself starts on Wayland wherever either says the session is Wayland.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    // No DISPLAY, no XWayland to ask; with one that does not answer, Qt goes on to Wayland.
    if (!wayland || !qEnvironmentVariableIsSet("DISPLAY"))
        return {};
    if ((isGnome() && !qtDrawsGnomeTitleBars(qt)) || (isPlasma() && !qtTellsPlasmaOfModalBoxes(qt)))
        return QByteArrayLiteral("xcb;wayland");
    return {};
}

void prepareDesktopSession(int argc, char *argv[])
{
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENLO_APP_ID));
    if (const QByteArray request = platformRequest(argc, argv); !request.isEmpty())
        qputenv("QT_QPA_PLATFORM", request);
}

} // namespace platform
