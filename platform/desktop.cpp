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
    // "GNOME", or a list such as "ubuntu:GNOME" or "GNOME-Classic:GNOME".
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return std::any_of(desktops.begin(), desktops.end(),
                       [](const QByteArray &d) { return d.compare("GNOME", Qt::CaseInsensitive) == 0; });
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

} // namespace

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
    if (!wayland || !qEnvironmentVariableIsSet("DISPLAY") || !isGnome() || qtDrawsGnomeTitleBars(qt))
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

void prepareDesktopSession(int argc, char *argv[])
{
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENLO_APP_ID));
    if (const QByteArray request = platformRequest(argc, argv); !request.isEmpty())
        qputenv("QT_QPA_PLATFORM", request);
}

} // namespace platform
