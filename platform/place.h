// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// A control's rectangle in pixels of its parent's client area, as the
// windows' layout tables give it.
struct Place
{
    int x, y, w, h;
};

// Names a control and puts it at its place. The name is what tests and
// screen shots find the control by.
void place(QWidget *w, const Place &p, const char *name);

// Opens a window beside another (to its right where the screen has room, else
// to its left, else a title bar's height down and along from it), so that
// neither hides the other; leaves it where the window system would put it
// when there is no other.
void placeBeside(QWidget *window, const QWidget *other);

// The same, returning the control, so that a layout reads one line a control.
template <class W>
W *placed(W *w, const Place &p, const char *name)
{
    place(w, p, name);
    return w;
}

// Shows a top-level window at its own size, where the platform puts a new
// window. In a browser, which has no window manager, that is the middle of
// the page, kept there as the page changes size; Qt would fill the page with it.
void showWindow(QWidget *w);

} // namespace platform
