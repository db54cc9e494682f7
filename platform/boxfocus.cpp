// SPDX-License-Identifier: MIT
#include "boxfocus.h"
#include "desktop.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if defined(QUENLO_HAS_XCB) && QT_CONFIG(xcb)
#define QUENLO_ASKS_X11 1
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

void giveX11Focus(QWidget *window)
{
#ifdef QUENLO_ASKS_X11
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // The X server answers a focus request for an unmapped window with an error, so a window
    // hidden by now is passed over.
    if (!connection || !window->isVisible())
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    // xcb only queues the request; unflushed, it could wait there until something else is sent.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace

BoxKeyboard::BoxKeyboard(QWidget *blocked)
{
    if (!blocked || QGuiApplication::platformName() != QLatin1String("xcb") || !currentDesktopIs("KDE"))
        return;
    m_blocked = blocked->window();
    QWindow *window = m_blocked->windowHandle();
    // A window that already refuses the focus leaves m_window null, so of two of these on one
    // window only the one that set the flag clears it.
    if (window && !(window->flags() & Qt::WindowDoesNotAcceptFocus)) {
        m_window = window;
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    }
}

BoxKeyboard::~BoxKeyboard()
{
    if (!m_window)
        return;
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    // After the box is deleted, which its caller does next.
    QTimer::singleShot(0, m_blocked, [blocked = m_blocked] {
        // The lambda carries its own QPointer, as this object is gone once the event loop runs it.
        if (blocked)
            giveX11Focus(blocked);
    });
}

} // namespace platform
