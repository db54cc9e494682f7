// SPDX-License-Identifier: MIT
#pragma once

#include <QTextBrowser>

namespace help {

// The help's page. Read by a screen reader it keeps a caret that the arrows
// move a line at a time and the page keys a screenful at a time, so that the
// reader speaks each line it lands on; seen only, the same keys scroll the
// page as a document viewer does. H and Shift+H go to the next and the
// previous heading either way, and the heading is announced. A reader meets
// the page as a read-only text (helppage_accessible.h).
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // Chosen when the help opens: whether the keys move a caret for a reader.
    void setFollowsCaret(bool followsCaret);
    bool followsCaret() const { return m_followsCaret; }

    // Where the line `lines` lines after (or, negative, before) the one that
    // holds `position` starts; the first or last line's start past either end.
    int lineStart(int position, int lines) const;

    // Scrolls the page, as little as it takes, to show the text from start to end.
    void bringIntoView(int start, int end);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void moveCaretByLines(int lines);
    void goToHeading(bool forward);

    bool m_followsCaret = false;
};

} // namespace help
