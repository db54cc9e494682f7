// SPDX-License-Identifier: MIT
#include "timers.h"

#include <QTimer>

namespace platform {

QTimer *makeTimer(QObject *parent, int intervalMs)
{
    auto *t = new QTimer(parent);
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(intervalMs);
    // The caller connects and starts it; a non-null parent deletes it.
    return t;
}

} // namespace platform
