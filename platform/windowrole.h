// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class QWidget;

namespace platform {

// Makes a plain top-level QWidget a window ("frame", named by its title) to a
// screen reader, which otherwise meets it as a "filler", a layout box it looks
// through. Call it first thing in the window's constructor: Qt keeps the first
// interface it makes for an object.
void presentAsWindow(QWidget *window);

// The window's controls as a screen reader walks them, in the order a player
// reads the window; a child left out is not there for the reader. The
// widgets' own order, which is the order they are painted in, stays as it is.
// Without it a reader walks the children as created.
void setReadingOrder(QWidget *window, const QList<QWidget *> &children);

} // namespace platform
