// SPDX-License-Identifier: MIT
#include "place.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

void place(QWidget *w, const Place &p, const char *name)
{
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

} // namespace platform
