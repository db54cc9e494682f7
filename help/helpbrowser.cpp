// SPDX-License-Identifier: MIT
#include "helpbrowser.h"

#include "announce.h"
#include "helppage_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace help {

namespace {

// The block's layout, made now if it is not yet: the page lays out ahead of
// what is shown only when it has time.
QTextLayout *laidOut(const QTextBlock &block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout();
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    presentPageAsText();
    setFollowsCaret(false);
}

void HelpBrowser::setFollowsCaret(bool followsCaret)
{
    m_followsCaret = followsCaret;
    // Without a reader the page has no caret to lose: the keys scroll it.
    setTextInteractionFlags(followsCaret ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                         : Qt::TextSelectableByMouse);
}

int HelpBrowser::lineStart(int position, int lines) const
{
    // Qt's own move to the line above (QTextCursor::Up, which keeps the
    // caret's x) sticks for good at some Japanese line wraps on Qt 6.4 once
    // the caret has been at the right of a line; counting the layout's lines
    // cannot, and lands where a reader's line begins.
    QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return 0;
    int line = laidOut(block)->lineForTextPosition(position - block.position()).lineNumber();
    for (; lines > 0; --lines) {
        if (line + 1 < laidOut(block)->lineCount()) {
            ++line;
        } else if (QTextBlock next = block.next(); next.isValid()) {
            block = next;
            line = 0;
        }
    }
    for (; lines < 0; ++lines) {
        if (line > 0) {
            --line;
        } else if (QTextBlock previous = block.previous(); previous.isValid()) {
            block = previous;
            line = laidOut(block)->lineCount() - 1;
        }
    }
    return block.position() + laidOut(block)->lineAt(std::max(line, 0)).textStart();
}

void HelpBrowser::moveCaretByLines(int lines)
{
    QTextCursor c = textCursor();
    c.setPosition(lineStart(c.position(), lines));
    setTextCursor(c);
    ensureCursorVisible();
}

void HelpBrowser::goToHeading(bool forward)
{
    QTextBlock block = textCursor().block();
    do {
        block = forward ? block.next() : block.previous();
    } while (block.isValid() && block.blockFormat().headingLevel() == 0);
    if (!block.isValid())
        return;
    QTextCursor c(block);
    setTextCursor(c);
    // The heading at the top, with what it heads below it.
    verticalScrollBar()->setValue(int(document()->documentLayout()->blockBoundingRect(block).top()));
    platform::announce(this, block.text());
}

void HelpBrowser::bringIntoView(int start, int end)
{
    laidOut(document()->findBlock(end));
    QTextCursor from(document()), to(document());
    from.setPosition(start);
    to.setPosition(end);
    QScrollBar *bar = verticalScrollBar();
    const int top = bar->value() + cursorRect(from).top();
    const int bottom = bar->value() + cursorRect(to).bottom() + 1; // the first row below
    const int height = viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + height)
        bar->setValue(std::min(top, bottom - height));
}

void HelpBrowser::keyPressEvent(QKeyEvent *e)
{
    const auto modifiers = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_H && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        goToHeading(modifiers == Qt::NoModifier);
        return;
    }
    // Without a caret the page itself goes to its start or its end; with one,
    // the caret does (Qt's own move).
    if (!m_followsCaret && (e->matches(QKeySequence::MoveToStartOfDocument) || e->matches(QKeySequence::MoveToEndOfDocument))) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(e->matches(QKeySequence::MoveToStartOfDocument) ? bar->minimum() : bar->maximum());
        return;
    }
    if (m_followsCaret && modifiers == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Down: moveCaretByLines(1); return;
        case Qt::Key_Up: moveCaretByLines(-1); return;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            // A screenful less a line, as the page keys scroll.
            const int lineHeight = fontMetrics().lineSpacing();
            const int lines = std::max(1, (viewport()->height() - lineHeight) / lineHeight);
            moveCaretByLines(e->key() == Qt::Key_PageDown ? lines : -lines);
            return;
        }
        default: break;
        }
    }
    QTextBrowser::keyPressEvent(e);
}

} // namespace help
