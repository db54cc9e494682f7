// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class QAbstractButton;

namespace platform {

// Makes the arrow keys step through one group of radio buttons in the order
// given, as the windows the game comes from do: Right and Down select the
// next button, Left and Up the previous one, wrapping at both ends, and the
// focus goes with the selection. Qt alone moves by geometry, so in a row Up
// and Down would find nothing. A disabled button is passed over. The
// buttons' parent owns what this installs.
void stepWithArrowKeys(const QList<QAbstractButton *> &group);

} // namespace platform
