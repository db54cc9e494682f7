// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QTextBrowser;

namespace help {

// The help: one read-only document with its headings, in the game's face,
// read by the keyboard's arrows and page keys, closed by Escape. It deletes
// itself when closed and never counts as a window that keeps the program.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

} // namespace help
