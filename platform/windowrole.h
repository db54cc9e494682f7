// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform {

// Makes a plain top-level QWidget a window ("frame", named by its title) to a
// screen reader, which otherwise meets it as a "filler", a layout box it looks
// through. Call it first thing in the window's constructor: Qt keeps the first
// interface it makes for an object.
void presentAsWindow(QWidget *window);

} // namespace platform
