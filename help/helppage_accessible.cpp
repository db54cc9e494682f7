// SPDX-License-Identifier: MIT
#include "helppage_accessible.h"

#include "helpbrowser.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace help {

namespace {

// Answers a screen reader's questions about the help page by reading the HelpBrowser at the time
// of the call, with no copy of the text, caret or selection. presentPageAsText registers
// pageFactory with Qt, which then gets one of these objects for a page from it. Offsets coming in
// are clamped to the text before they reach a cursor or the layout. Lines are found through the
// browser's lineStart, so what is spoken follows the wrapping on the screen.
class AccessiblePage : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessiblePage(HelpBrowser *page)
        : QAccessibleWidget(page, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The caller gets a bare void pointer, so the cast must pick the text base here; the
        // object's own address need not be that of this base.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The role given in the constructor is that of an editable text; this flag tells the
        // reader that typing is not possible.
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // --- the caret and the selection, those of the page
    int cursorPosition() const override { return page()->textCursor().position(); }
    void setCursorPosition(int position) override { select(position, position); }
    int selectionCount() const override { return page()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        // There is at most one selection, index 0; another index, or no selection, gives the empty
        // range 0 to 0.
        const QTextCursor c = page()->textCursor();
        *start = index == 0 && c.hasSelection() ? c.selectionStart() : 0;
        *end = index == 0 && c.hasSelection() ? c.selectionEnd() : 0;
    }
    // The page holds a single selection, so adding one replaces it, and the index in the calls
    // below has no effect.
    void addSelection(int start, int end) override { select(start, end); }
    void setSelection(int, int start, int end) override { select(start, end); }
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }

    // --- the text, a visual line being a line as the page wraps it
    // (the widget's text(Text) stays: the page's name and description are its own)
    using QAccessibleWidget::text;
    // Qt counts the closing paragraph separator too; without it an empty page has 0 characters,
    // and this is also the last valid caret position.
    int characterCount() const override { return page()->document()->characterCount() - 1; }
    QString text(int start, int end) const override
    {
        QTextCursor c(page()->document());
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        // One character replaces one, so offsets into the returned string still match positions in
        // the document.
        return c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        // Only lines depend on the page's layout; Qt's own code finds the other boundaries.
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        return line(page()->lineStart(clamp(offset), 0), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        const int here = page()->lineStart(clamp(offset), 0);
        const int before = page()->lineStart(here, -1);
        // lineStart stays put on the first line, so an equal start means there is nothing before
        // it.
        if (before == here) {
            *start = *end = here;
            return {};
        }
        return line(before, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        const int here = page()->lineStart(clamp(offset), 0);
        const int after = page()->lineStart(here, 1);
        // Likewise on the last line: the answer is an empty range at the end of the text.
        if (after == here) {
            *start = *end = characterCount();
            return {};
        }
        return line(after, start, end);
    }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // --- where the text is on the screen
    QRect characterRect(int offset) const override
    {
        QTextCursor c(page()->document());
        c.setPosition(clamp(offset));
        QRect r = page()->cursorRect(c);
        // A cursor's rectangle is only as wide as the caret, so it gets an average character's
        // width, an estimate rather than the glyph's own.
        r.setWidth(page()->fontMetrics().averageCharWidth());
        return r.translated(page()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The reverse of characterRect: the screen point must be in viewport coordinates before
        // the page can look it up.
        return page()->cursorForPosition(page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int end) override { page()->bringIntoView(clamp(start), clamp(end)); }

private:
    HelpBrowser *page() const { return static_cast<HelpBrowser *>(widget()); }
    int clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // The start becomes the anchor and the end the caret; equal ends just move the caret and drop
    // any selection. textCursor gives a copy, so nothing changes on the page until it is set back.
    void select(int start, int end)
    {
        QTextCursor c = page()->textCursor();
        c.setPosition(clamp(start));
        c.setPosition(clamp(end), QTextCursor::KeepAnchor);
        page()->setTextCursor(c);
    }

    // The line that starts at `from`, up to the next one's start or the end.
    QString line(int from, int *start, int *end) const
    {
        // With lines starting at 0 and 40 in a text of 70, the first runs 0 to 40; from 40
        // lineStart returns 40 again, so the last runs to 70.
        const int next = page()->lineStart(from, 1);
        *start = from;
        *end = next > from ? next : characterCount();
        return text(*start, *end);
    }
};

QAccessibleInterface *pageFactory(const QString &className, QObject *object)
{
    // The class name is what makes the cast here, and the one in page(), valid; it must change
    // with the class or its namespace. A null result leaves the object to Qt's other factories.
    if (className == QLatin1String("help::HelpBrowser") && object && object->isWidgetType())
        return new AccessiblePage(static_cast<HelpBrowser *>(object));
    return nullptr;
}

} // namespace

void presentPageAsText()
{
    // Every HelpBrowser constructor comes through here, but a static is initialised once, so the
    // factory is installed on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(pageFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace help
