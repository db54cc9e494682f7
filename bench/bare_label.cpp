// SPDX-License-Identifier: MIT
// The bare window: one label that shows Japanese, as every game window does,
// and an empty window of the board's size.

#include "bare_windows.h"

#include <QLabel>

namespace bench {

QWidget *makeFirstWindow()
{
    auto *w = new QLabel(QStringLiteral("クエンロゲーム"));
    // The settings window's size, as the bare board has the board's: filling
    // and handing on the pixels of a larger window takes time that no code of
    // the game could save.
    w->setFixedSize(310, 255);
    return w;
}

QWidget *makeBoardWindow()
{
    auto *w = new QWidget;
    w->setFixedSize(313, 438);
    return w;
}

} // namespace bench
