// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace help {

class HelpBrowser;

// The help: one read-only document with its headings, in the game's face,
// read by the keyboard's arrows, page keys and H, closed by Escape. It deletes
// itself when closed and never counts as a window that keeps the program.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    HelpBrowser *browser() const { return m_browser; }

private:
    HelpBrowser *m_browser;
};

} // namespace help
