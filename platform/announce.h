// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// Asks the screen reader to say text politely, after what it is saying, with
// no focus moved and nothing drawn. Qt 6.8 and later pass it on as an
// announcement; Qt 6.4 has no way to, and the text goes nowhere. Returns
// whether it was passed on.
bool announce(QWidget *source, const QString &text);

// Whether a screen reader, or another assistive technology, follows the
// program now. Offscreen Qt knows of none; tests say there is one with
// pretendReaderListening.
bool readerListening();
void pretendReaderListening(bool listening);

// Tests hear every text announce() is given, whichever Qt runs them.
// An empty listener stops it.
using AnnouncementListener = std::function<void(QWidget *source, const QString &text)>;
void setAnnouncementListener(AnnouncementListener listener);

} // namespace platform
