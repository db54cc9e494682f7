// SPDX-License-Identifier: MIT
#include "announce.h"

#include <QAccessible>
#include <QWidget>

// The one place that knows which Qt runs the game. The announcement is a class
// that Qt 6.4 does not have, so no test at run time can reach it there; the
// header's presence tells the compiler what this Qt offers, with no version
// number to keep in step.
#if __has_include(<QAccessibleAnnouncementEvent>)
#include <QAccessibleAnnouncementEvent>
#define QUENLO_HAS_ANNOUNCEMENTS 1
#endif

namespace platform {

namespace {
AnnouncementListener &listener()
{
    static AnnouncementListener l;
    return l;
}
} // namespace

bool announce(QWidget *source, const QString &text)
{
    if (listener())
        listener()(source, text);
#ifdef QUENLO_HAS_ANNOUNCEMENTS
    QAccessibleAnnouncementEvent event(source, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
    return true;
#else
    // Qt 6.4's bridge drops an Alert, and a change of a name or text is
    // spoken only for the object with the focus: nothing here would be heard
    // without moving the focus or adding to the window.
    Q_UNUSED(source);
    return false;
#endif
}

void setAnnouncementListener(AnnouncementListener l)
{
    listener() = std::move(l);
}

} // namespace platform
