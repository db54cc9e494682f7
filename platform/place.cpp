// SPDX-License-Identifier: MIT
#include "place.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

void place(QWidget *w, const Place &p, const char *name)
{
    // The name is read as Latin-1, so UTF-8 text beyond ASCII would garble.
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(p.x, p.y, p.w, p.h);
}

void placeBeside(QWidget *window, const QWidget *other)
{
    if (!other || !other->isVisible())
        return;
    const QRect beside = other->frameGeometry();
    // The new window's frame, taken to be the other's, as both are the
    // window system's.
    const QMargins frame(other->geometry().left() - beside.left(), other->geometry().top() - beside.top(),
                         beside.right() - other->geometry().right(), beside.bottom() - other->geometry().bottom());
    const QSize outer = window->size().grownBy(frame);
    const QRect room = other->screen()->availableGeometry();
    const int gap = other->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int space = std::max(gap, 8);
    const int top = std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    QPoint at;
    if (beside.right() + space + outer.width() <= room.right() + 1)
        at = QPoint(beside.right() + 1 + space, top);
    else if (beside.left() - space - outer.width() >= room.left())
        at = QPoint(beside.left() - space - outer.width(), top);
    else {
        // No room either side: down and along by a title bar, so that the
        // other's title and its left edge stay in sight.
        const int step = std::max(frame.top(), 2 * space);
        at = QPoint(std::min(beside.left() + step, std::max(room.left(), room.right() + 1 - outer.width())),
                    std::min(beside.top() + step, std::max(room.top(), room.bottom() + 1 - outer.height())));
    }
    window->move(at);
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
