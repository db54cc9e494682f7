// SPDX-License-Identifier: MIT
#include "announce.h"

#include <QAccessible>
#include <QWidget>

// The one place that knows which Qt runs the game, and only here, in
// announce(). The announcement is a class Qt 6.4 does not have, so no test at
// run time can reach it and the choice must be the compiler's; asking for the
// header rather than a version number tests the very thing we use.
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

bool &pretending()
{
    static bool p = false;
    return p;
}
} // namespace

bool readerListening()
{
    return pretending() || QAccessible::isActive();
}

void pretendReaderListening(bool listening)
{
    pretending() = listening;
}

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
    // Nothing in Qt 6.4 reaches a screen reader as speech without moving the
    // focus or adding to the window: its AT-SPI bridge drops an Alert event
    // unsent, and a label's new text arrives as a name change, which a reader
    // speaks only for the object it is on.
    Q_UNUSED(source);
    return false;
#endif
}

void setAnnouncementListener(AnnouncementListener l)
{
    listener() = std::move(l);
}

} // namespace platform
