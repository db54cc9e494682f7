// SPDX-License-Identifier: MIT
#include "place.h"

#include <QWidget>

namespace platform {

void place(QWidget *w, const Place &p, const char *name)
{
    // The name is read as Latin-1, so UTF-8 text beyond ASCII would garble.
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(p.x, p.y, p.w, p.h);
}

} // namespace platform
