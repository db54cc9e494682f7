// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

class QWidget;
class QWindow;

namespace platform {

// The keyboard while a modal box blocks a window, on X11. Qt gives the X
// focus to any window the pointer presses, even a blocked one, and KWin 5
// lets that window have it: the keys still reach the box, but KWin shows the
// blocked window active. When the box is then answered KWin, still counting
// the box as that window's modal, gives the focus to nobody, and Qt, which
// heeds no focus the pointer alone gives, has no window active: the keys
// reach the board without its focus and Tab moves nothing the player sees.
// Made before the box runs, it has the blocked window refuse the focus, so
// a click on it gives KWin's focus to the box, as GNOME does anyway; gone
// after the box, it gives the window the X focus back. Elsewhere it does
// nothing: GNOME does both itself, and with this on GNOME 43 no window had
// the focus once the box was answered.
class BoxKeyboard
{
public:
    explicit BoxKeyboard(QWidget *blocked);
    ~BoxKeyboard();
    BoxKeyboard(const BoxKeyboard &) = delete;
    BoxKeyboard &operator=(const BoxKeyboard &) = delete;

private:
    QPointer<QWidget> m_blocked;
    QPointer<QWindow> m_window;
};

} // namespace platform
