// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace platform {

// Called just before QApplication is made, with what the command line gives
// Qt's -platform and -display (nothing where it names none).
// - A QT_SCALE_FACTOR that is not a positive number is dropped with one line
//   on standard error, and the game plays at the desktop's scale: Qt crashes
//   on a negative factor and shows no window at 0.
// - Should Qt then fail to open its platform or display, the program ends
//   with status 1 and one line naming what it could not open, instead of
//   Qt's abort and its advice to reinstall. Nothing is opened to find out:
//   Qt's own failure is caught. What Qt says on the way is held back until
//   its platform is open, then passed on as it would have been.
void guardToolkitStart(const std::optional<QString> &platformArg, const std::optional<QString> &displayArg);

} // namespace platform
