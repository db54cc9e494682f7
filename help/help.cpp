// SPDX-License-Identifier: MIT
#include "help.h"

#include "helpwindow.h"
#include "place.h"

#include <QApplication>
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
        // The window whose key asked for it stays in sight beside it.
        const QWidget *asking = QApplication::activeWindow();
        current() = new HelpWindow;
        platform::placeBeside(current(), asking);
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
