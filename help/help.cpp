// SPDX-License-Identifier: MIT
#include "help.h"

#include "helpwindow.h"
#include "place.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

namespace help {

namespace {
QPointer<HelpWindow> &current()
{
    static QPointer<HelpWindow> w;
    return w;
}
} // namespace

void show()
{
    if (!current()) {
        current() = new HelpWindow;
        platform::showWindow(current());
    } else {
        current()->raise();
    }
    current()->activateWindow();
}

QWidget *openWindow()
{
    return current();
}

void answerHelpKey(QWidget *window)
{
    // A window shortcut: it answers wherever the focus is inside the window,
    // the stake box included, and never while a message box is in front.
    new QShortcut(QKeySequence::HelpContents, window, &help::show);
}

} // namespace help
