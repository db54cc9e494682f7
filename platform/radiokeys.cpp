// SPDX-License-Identifier: MIT
#include "radiokeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace platform {

namespace {

// One filter object serves a whole group: it finds the pressed button in its list, then walks from
// there to the next enabled one.
class ArrowKeys : public QObject
{
public:
    ArrowKeys(const QList<QAbstractButton *> &group, QObject *parent)
        : QObject(parent)
        , m_group(group)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        int step = 0;
        switch (static_cast<QKeyEvent *>(e)->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down: step = 1; break;
        case Qt::Key_Left:
        case Qt::Key_Up: step = -1; break;
        default: return false;
        }
        const auto at = m_group.indexOf(static_cast<QAbstractButton *>(watched));
        if (at < 0)
            return false;
        const auto n = m_group.size();
        for (qsizetype k = 1; k < n; ++k) {
            // Adding n before the second % keeps the index in range when stepping back: with n =
            // 3, at = 0, step = -1 and k = 1, -1 becomes 2.
            QAbstractButton *to = m_group[((at + step * k) % n + n) % n];
            if (!to->isEnabled())
                continue;
            to->setFocus(Qt::OtherFocusReason);
            to->setChecked(true);
            break;
        }
        // Consumed even when no other button is enabled, so the button's own arrow handling does
        // not run as well.
        return true;
    }

private:
    QList<QAbstractButton *> m_group;
};

} // namespace

void stepWithArrowKeys(const QList<QAbstractButton *> &group)
{
    if (group.isEmpty())
        return;
    auto *filter = new ArrowKeys(group, group.front()->parent());
    for (QAbstractButton *b : group)
        b->installEventFilter(filter);
}

} // namespace platform
