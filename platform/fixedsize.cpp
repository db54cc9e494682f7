// SPDX-License-Identifier: MIT
#include "fixedsize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

constexpr Qt::WindowStates kGrown = Qt::WindowMaximized | Qt::WindowFullScreen;

void shrinkBack(QWindow *handle)
{
    if (handle->windowStates() & kGrown)
        handle->setWindowStates(handle->windowStates() & ~kGrown);
}

// Watches the native window as soon as there is one: a title bar that Qt
// draws sets its state there, and the widget never hears of it.
class SizeKeeper : public QObject
{
public:
    explicit SizeKeeper(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
            watch();
        return false;
    }

private:
    void watch()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle)
            return;
        if (handle != m_watched) {
            m_watched = handle;
            connect(handle, &QWindow::windowStateChanged, this, [handle] { shrinkBack(handle); });
        }
        shrinkBack(handle);
    }

    QWidget *m_window;
    QWindow *m_watched = nullptr;
};

} // namespace

void keepSizeFixed(QWidget *window)
{
    new SizeKeeper(window);
}

} // namespace platform
