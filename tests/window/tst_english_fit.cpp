// SPDX-License-Identifier: MIT
// Every English text fits its control: measured with the fonts the game sets
// up, at the windows' own geometry, against the room the style gives it.

#include "fixture.h"
#include "fonts.h"
#include "help.h"
#include "language.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using platform::Language;

namespace {

// The room a control gives its text, as the style lays the text out there.
QRect roomFor(QWidget *w, const QString &text)
{
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = text;
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    }
    if (auto *r = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(r);
        o.text = text;
        return r->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, r);
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = text;
        o.textAlignment = g->alignment();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // The title may run to the frame's right edge less the margin it keeps on the left.
        return QRect(label.left(), label.top(), g->width() - 2 * label.left(), label.height());
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int indent =
            l->indent() >= 0 ? l->indent() : (l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(u'x') / 2 : 0);
        r.setLeft(r.left() + indent);
        return r;
    }
    return {};
}

// Both windows as a player in that language opens them, the board in the
// slot when asked.
struct Windows
{
    std::unique_ptr<frmTitle> title;
    std::unique_ptr<frmQuenlo> board;
    Windows(Language language, bool slotRunning)
    {
        platform::useLanguage(language);
        title = std::make_unique<frmTitle>();
        board = std::make_unique<frmQuenlo>();
        if (slotRunning)
            BoardProbe(board.get()).modeSlot(true);
    }
    QWidget *find(const QString &window, const QString &control) const
    {
        QWidget *top = window == u"frmTitle" ? static_cast<QWidget *>(title.get()) : board.get();
        return top->findChild<QWidget *>(control);
    }
};

} // namespace

class tst_english_fit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void englishTextFits_data();
    void englishTextFits();
    void helpFitsItsWindow_data();
    void helpFitsItsWindow();
};

void tst_english_fit::initTestCase()
{
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
}

void tst_english_fit::cleanup()
{
    platform::useLanguage(Language::Japanese);
    closeAllWindows();
}

void tst_english_fit::englishTextFits_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("slotRunning");
    auto row = [](const char *window, const char *control, bool slot = false) {
        QTest::addRow("%s %s%s", window, control, slot ? " (slot running)" : "")
            << QString::fromLatin1(window) << QString::fromLatin1(control) << slot;
    };
    row("frmTitle", "Label1");
    row("frmTitle", "Frame1");
    row("frmTitle", "Frame2");
    row("frmTitle", "optUtidome(0)");
    row("frmTitle", "optUtidome(1)");
    row("frmTitle", "optUtidome(2)");
    row("frmTitle", "cmdPlay");
    row("frmTitle", "cmdQuit");
    row("frmQuenlo", "Label1");
    row("frmQuenlo", "Label2");
    row("frmQuenlo", "cmdShot");
    row("frmQuenlo", "cmdShot", true);
}

// Measured with the fonts the game sets up, at the windows' own geometry.
void tst_english_fit::englishTextFits()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(bool, slotRunning);

    QString japanese;
    int japaneseWidth = 0;
    {
        const Windows ja(Language::Japanese, slotRunning);
        QWidget *w = ja.find(window, control);
        QVERIFY(w);
        japanese = captionOf(w);
        japaneseWidth = QFontMetrics(w->font()).horizontalAdvance(japanese);
    }
    const Windows en(Language::English, slotRunning);
    QWidget *w = en.find(window, control);
    QVERIFY(w);
    const QString text = captionOf(w);
    QVERIFY2(text != japanese, qPrintable(QStringLiteral("not translated: ") + japanese));

    const QFontMetrics fm(w->font());
    const QRect room = roomFor(w, text);
    const int width = fm.horizontalAdvance(text);
    qInfo("%s: \"%s\" %d px (Japanese \"%s\" %d px) in %d x %d px of %d x %d", qPrintable(control), qPrintable(text),
          width, qPrintable(japanese), japaneseWidth, room.width(), room.height(), w->width(), w->height());
    QVERIFY2(width <= room.width(), qPrintable(QStringLiteral("%1 px wide in %2 px").arg(width).arg(room.width())));
    QVERIFY2(fm.height() <= room.height(),
             qPrintable(QStringLiteral("%1 px high in %2 px").arg(fm.height()).arg(room.height())));
}

void tst_english_fit::helpFitsItsWindow_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Japanese") << Language::Japanese;
    QTest::newRow("English") << Language::English;
}

// The help wraps its paragraphs, so what can overflow is a word wider than
// the page or a heading that breaks: at the window's own size, nothing
// scrolls sideways and every heading holds one line.
void tst_english_fit::helpFitsItsWindow()
{
    QFETCH(Language, language);
    QCOMPARE(platform::useLanguage(language), language);
    help::show();
    QWidget *window = help::openWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *text = window->findChild<QTextBrowser *>();
    QVERIFY(text);
    QCoreApplication::processEvents();
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    int headings = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        ++headings;
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
    qInfo("%d headings, document %d px wide in %d px", headings, int(text->document()->idealWidth()),
          text->viewport()->width());
    QVERIFY(headings > 0);
    QVERIFY(text->document()->idealWidth() <= text->viewport()->width());
    window->close();
}

QTEST_MAIN(tst_english_fit)
#include "tst_english_fit.moc"
