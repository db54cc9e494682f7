// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace help {

// Opens the one help window, or raises it when it is already open. It is
// never modal and never keeps the program running: the windows behind it go
// on as they were, and the program ends as if it were not there.
void show();

// The help window now open, or nullptr.
QWidget *openWindow();

// Lets the platform's help key (F1 on Linux desktops) in `window` open the help.
void answerHelpKey(QWidget *window);

} // namespace help
