// SPDX-License-Identifier: MIT
#include "place.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

void place(QWidget *w, const Place &p, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(p.x, p.y, p.w, p.h);
}

#if defined(Q_OS_WASM)
namespace {

// The frame's middle on the page's. A window that may change size and is
// larger than the page is narrowed to it (a phone's page is narrower than the
// help), and given its own size back once the page has room; a fixed one
// larger than the page keeps its title bar, and so its close box, in view.
void centre(QWidget *w)
{
    const QScreen *screen = w->screen();
    if (!screen)
        return;
    const QRect page = screen->availableGeometry();
    // The platform window's own margins: QWidget's frame is learnt later.
    const QMargins margins = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    if (w->minimumSize() != w->maximumSize()) {
        const QSize own = w->property("quenloOwnSize").toSize();
        const QSize fitted = own.boundedTo(page.size().shrunkBy(margins)).expandedTo(w->minimumSize());
        if (fitted != w->size())
            w->resize(fitted);
    }
    const QSize frame = w->size().grownBy(margins);
    // A window's position is its frame's.
    w->move(page.x() + std::max(0, (page.width() - frame.width()) / 2),
            page.y() + std::max(0, (page.height() - frame.height()) / 2));
}

// A window opens as on a desktop: with the focus on the control it gave it
// (Qt on the web activates a window as if tabbed into, which moves the focus
// on by one), and in the middle, its frame now known.
class AsOnTheDesktop : public QObject
{
public:
    AsOnTheDesktop(QWidget *w, QWidget *focus)
        : QObject(w), m_focus(focus)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowActivate && !m_opened) {
            m_opened = true;
            centre(w);
            if (QWidget *focus = m_focus.data(); focus && focus->isEnabled())
                QTimer::singleShot(0, focus, [focus] { focus->setFocus(Qt::ActiveWindowFocusReason); });
        }
        return false;
    }

private:
    QPointer<QWidget> m_focus;
    bool m_opened = false;
};

} // namespace
#endif

void showWindow(QWidget *w)
{
#if defined(Q_OS_WASM)
    // Watched before it shows: its first activation may come with the show.
    w->installEventFilter(new AsOnTheDesktop(w, w->focusWidget()));
    w->setProperty("quenloOwnSize", w->size());
    w->showNormal();
    centre(w);
    // Again once Qt has framed it: a window's frame is known only then.
    QTimer::singleShot(0, w, [w] { centre(w); });
    if (QScreen *screen = w->screen())
        QObject::connect(screen, &QScreen::availableGeometryChanged, w, [w] { centre(w); });
    // A fixed-size window stays at its size: Qt's title bar on the web
    // maximises on a double click whatever the window's limits.
    if (QWindow *window = w->windowHandle(); window && w->minimumSize() == w->maximumSize())
        QObject::connect(window, &QWindow::windowStateChanged, w, [w](Qt::WindowState state) {
            if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
                QTimer::singleShot(0, w, [w] {
                    w->setWindowState(Qt::WindowNoState);
                    centre(w);
                });
        });
#else
    w->show();
#endif
}

} // namespace platform
