// SPDX-License-Identifier: MIT
#include "place.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

void place(QWidget *w, const Place &p, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(p.x, p.y, p.w, p.h);
}

#if defined(Q_OS_WASM)
namespace {

// The frame's middle on the page's; a window larger than the page keeps its
// title bar, and so its close box, in view.
void centre(QWidget *w)
{
    const QScreen *screen = w->screen();
    if (!screen)
        return;
    const QRect page = screen->availableGeometry();
    const QSize frame = w->frameGeometry().size();
    // A window's position is its frame's.
    w->move(page.x() + std::max(0, (page.width() - frame.width()) / 2),
            page.y() + std::max(0, (page.height() - frame.height()) / 2));
}

// A fixed-size window stays at its size: Qt's title bar on the web maximises
// on a double click whatever the window's limits.
class KeepsItsSize : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange
            && (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            w->setWindowState(Qt::WindowNoState);
            centre(w);
        }
        return false;
    }
};

} // namespace
#endif

void showWindow(QWidget *w)
{
#if defined(Q_OS_WASM)
    w->showNormal();
    centre(w);
    if (QScreen *screen = w->screen())
        QObject::connect(screen, &QScreen::availableGeometryChanged, w, [w] { centre(w); });
    if (w->minimumSize() == w->maximumSize())
        w->installEventFilter(new KeepsItsSize(w));
#else
    w->show();
#endif
}

} // namespace platform
