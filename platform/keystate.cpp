// SPDX-License-Identifier: MIT
#include "keystate.h"

#include <QGuiApplication>
#include <QKeyEvent>

// The X server is asked directly: Qt has no call for the state of a key.
// Where Qt is built without X11 (Windows) there is no server to ask.
#if defined(QUENLO_HAS_XCB) && QT_CONFIG(xcb)
#define QUENLO_ASKS_X11 1
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace platform {

namespace {
KeyStateSource &source()
{
    static KeyStateSource s;
    return s;
}

bool serverHoldsKey(quint32 keycode)
{
#ifdef QUENLO_ASKS_X11
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || keycode > 255)
        return false;
    xcb_connection_t *connection = x11->connection();
    // The offscreen platform offers the interface without a server behind it.
    if (!connection)
        return false;
    xcb_query_keymap_reply_t *reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply)
        return false;
    const bool down = (reply->keys[keycode / 8] >> (keycode % 8)) & 1;
    std::free(reply);
    return down;
#else
    Q_UNUSED(keycode);
    return false;
#endif
}
} // namespace

bool keyStillDown(const QKeyEvent &release)
{
    if (source())
        return source()(release);
    // On X11 the event's native scan code is the server's key code.
    return serverHoldsKey(release.nativeScanCode());
}

void setKeyStateSource(KeyStateSource s)
{
    source() = std::move(s);
}

} // namespace platform
