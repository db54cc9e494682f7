// SPDX-License-Identifier: MIT
#pragma once

// The two windows a baseline program shows where the game shows its settings
// window and its board: bare_label.cpp gives a label and an empty window,
// bare_controls.cpp the game's controls built by plain Qt code.

class QWidget;

namespace bench {

QWidget *makeFirstWindow();
QWidget *makeBoardWindow();

} // namespace bench
