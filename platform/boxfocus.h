// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

class QWidget;
class QWindow;

namespace platform {

// The keyboard around a modal box on KWin's X11 (Plasma on X11, and on
// Wayland through XWayland). Qt gives the X focus to any window the pointer
// presses, even one a box blocks, and KWin lets it keep it: the keys still
// reach the box, but KWin shows that window active. Once the box is
// answered KWin, still counting the box as that window's modal, focuses
// nothing, and Qt, which heeds no focus the pointer alone gives, has no
// window active: Tab moves a focus the player cannot see and typed text
// lands where the caret was. Held while the box runs, this has the blocked
// window refuse the focus, so that KWin gives a click on it to the box; let
// go, it gives the window the X focus back once the box is gone. Elsewhere
// it does nothing: GNOME does both itself, and with this held on GNOME 43 no
// window had the focus once the box was answered.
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
