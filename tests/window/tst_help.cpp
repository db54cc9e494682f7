// SPDX-License-Identifier: MIT
// The help on F1: one window, opened from either game window and raised
// again, never modal and never the window that keeps the program; one
// document with headings in each language; and the keys it lists are the
// keys the windows answer, key by key.

#include "fixture.h"
#include "announce.h"
#include "gamebutton.h"
#include "help.h"
#include "helptext.h"
#include "language.h"
#include "module1.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextBrowser>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

using platform::Language;

namespace {

QTextBrowser *helpText()
{
    QWidget *w = help::openWindow();
    return w ? w->findChild<QTextBrowser *>() : nullptr;
}

int openHelpWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QTextBrowser *>())
            ++n;
    return n;
}

// The keys each list of the help names, by the list's id, as printed in its <kbd>s.
std::map<QString, std::set<QString>> listedKeys(const QString &html)
{
    std::map<QString, std::set<QString>> keys;
    QXmlStreamReader xml(QStringLiteral("<help>") + html + QStringLiteral("</help>"));
    QString list;
    int depth = 0, listDepth = -1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            if (id.startsWith(QLatin1String("keys-"))) {
                list = id;
                listDepth = depth;
                keys[list];
            } else if (xml.name() == QLatin1String("kbd") && !list.isEmpty()) {
                keys[list].insert(xml.readElementText());
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == listDepth) {
                list.clear();
                listDepth = -1;
            }
            --depth;
        }
    }
    if (xml.hasError())
        keys[QStringLiteral("unreadable: ") + xml.errorString()];
    return keys;
}

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// A key as the help prints it, as the keyboard sends it.
Key keyNamed(const QString &name)
{
    static const std::map<QString, Key> named{
        {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier, {}}},
        {QStringLiteral("Shift+Tab"), {Qt::Key_Tab, Qt::ShiftModifier, {}}},
        {QStringLiteral("←"), {Qt::Key_Left, Qt::NoModifier, {}}},
        {QStringLiteral("→"), {Qt::Key_Right, Qt::NoModifier, {}}},
        {QStringLiteral("↑"), {Qt::Key_Up, Qt::NoModifier, {}}},
        {QStringLiteral("↓"), {Qt::Key_Down, Qt::NoModifier, {}}},
        {QStringLiteral("Space"), {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, Qt::NoModifier, {}}},
        {QStringLiteral("F1"), {Qt::Key_F1, Qt::NoModifier, {}}},
        {QStringLiteral("Page Up"), {Qt::Key_PageUp, Qt::NoModifier, {}}},
        {QStringLiteral("Page Down"), {Qt::Key_PageDown, Qt::NoModifier, {}}},
        {QStringLiteral("Ctrl+Home"), {Qt::Key_Home, Qt::ControlModifier, {}}},
        {QStringLiteral("Ctrl+End"), {Qt::Key_End, Qt::ControlModifier, {}}},
        {QStringLiteral("H"), {Qt::Key_H, Qt::NoModifier, QStringLiteral("h")}},
        {QStringLiteral("Shift+H"), {Qt::Key_H, Qt::ShiftModifier, QStringLiteral("H")}},
    };
    if (const auto it = named.find(name); it != named.end())
        return it->second;
    if (name.size() == 1 && name[0].isDigit())
        return {Qt::Key(Qt::Key_0 + name[0].digitValue()), Qt::NoModifier, name};
    return {Qt::Key_unknown, Qt::NoModifier, {}};
}

void press(QWidget *w, const Key &k)
{
    QTest::keyClick(w, k.key, k.modifiers);
}

// The key in the stake box moves neither the focus, the text nor the cursor.
bool stakeBoxIgnores(frmQuenlo *b, const Key &k)
{
    const BoardProbe ui(b);
    ui.txtShotTama->setFocus();
    ui.txtShotTama->setText(QStringLiteral("123"));
    ui.txtShotTama->setCursorPosition(1);
    press(ui.txtShotTama, k);
    return QApplication::focusWidget() == ui.txtShotTama && ui.txtShotTama->text() == QStringLiteral("123")
        && ui.txtShotTama->cursorPosition() == 1;
}

// The keys each window answers, as the tests below try them.
const std::map<QString, std::set<QString>> &handledKeys()
{
    static const std::map<QString, std::set<QString>> keys{
        {QStringLiteral("keys-settings"), {"Tab", "Shift+Tab", "←", "→", "↑", "↓", "Space", "Enter", "F1"}},
        {QStringLiteral("keys-board"), {"Tab", "Shift+Tab", "←", "→", "↑", "↓", "Space", "Enter", "0", "9", "F1"}},
        {QStringLiteral("keys-box"), {"Enter", "Space", "Esc"}},
        {QStringLiteral("keys-help"), {"↑", "↓", "Page Up", "Page Down", "Ctrl+Home", "Ctrl+End", "H", "Shift+H", "Esc"}},
    };
    return keys;
}

QStringList sorted(const std::set<QString> &s)
{
    return QStringList(s.begin(), s.end());
}

// The headings of the help as its text writes them, in order.
QStringList headingsOf(const QString &html)
{
    QStringList headings;
    QXmlStreamReader xml(QStringLiteral("<help>") + html + QStringLiteral("</help>"));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && QRegularExpression(QStringLiteral("^h[1-6]$")).match(xml.name().toString()).hasMatch())
            headings << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return headings;
}

// Where every line of the page starts, top to bottom, as its layout breaks it.
QList<int> lineStarts(const QTextDocument *doc)
{
    QList<int> starts;
    // The whole page laid out first: it does so only when it has time.
    doc->documentLayout()->documentSize();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            starts << block.position() + block.layout()->lineAt(i).textStart();
    return starts;
}

// Opens the help, as a screen reader would find it when one is listening.
QTextBrowser *openHelpForAReader(int width)
{
    platform::pretendReaderListening(true);
    frmTitle::open();
    help::show();
    QWidget *h = help::openWindow();
    if (!h || !QTest::qWaitForWindowActive(h))
        return nullptr;
    h->resize(width, h->height());
    QCoreApplication::processEvents();
    return helpText();
}

} // namespace

class tst_help : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void f1OpensOneWindow_data();
    void f1OpensOneWindow();
    void escapeOrTheCloseBoxCloses_data();
    void escapeOrTheCloseBoxCloses();
    void theGameGoesOnBehindIt_data();
    void theGameGoesOnBehindIt();
    void neverKeepsTheProgram_data();
    void neverKeepsTheProgram();

    void oneDocumentWithHeadings_data();
    void oneDocumentWithHeadings();
    void bothLanguagesListTheSameKeys();
    void keyNamesKeepEveryFaceOfTheText();
    void listedKeysAreTheHandledKeys_data();
    void listedKeysAreTheHandledKeys();
    void listedKeyWorks_data();
    void listedKeyWorks();

    void aReaderReadsItLineByLine_data();
    void aReaderReadsItLineByLine();
    void aReaderGoesFromHeadingToHeading();
    void aReaderReadingItAllScrollsItQuietly();
    void aReaderSetsTheCaretSelectsAndPoints();

private:
    frmQuenlo *openBoard();
    MessageLog *boxes = nullptr;
};

void tst_help::init()
{
    Module1::diff = 0;
    Module1::utidome = 100;
    boxes = new MessageLog;
}

void tst_help::cleanup()
{
    platform::pretendReaderListening(false);
    platform::setAnnouncementListener({});
    platform::useLanguage(Language::Japanese);
    closeAllWindows();
    delete boxes;
    boxes = nullptr;
}

frmQuenlo *tst_help::openBoard()
{
    auto *t = frmTitle::open();
    t->cmdPlay_Click();
    settle();
    frmQuenlo *b = openWindows<frmQuenlo>().value(0);
    if (!b || !QTest::qWaitForWindowActive(b))
        return nullptr;
    BoardProbe(b).arrange([](Game::State &s) { s.DAI.fill(rules::Empty); });
    return b;
}

// ------------------------------------------------------------ the window

void tst_help::f1OpensOneWindow_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("settings window") << "settings";
    QTest::newRow("board") << "board";
    QTest::newRow("board, the stake box focused") << "stake box";
}

void tst_help::f1OpensOneWindow()
{
    QFETCH(QString, from);
    QWidget *window = nullptr;
    QWidget *focus = nullptr;
    if (from == u"settings") {
        window = frmTitle::open();
        QVERIFY(QTest::qWaitForWindowActive(window));
        focus = window->focusWidget();
    } else {
        auto *b = openBoard();
        QVERIFY(b);
        const BoardProbe ui(b);
        window = b;
        focus = from == u"board" ? static_cast<QWidget *>(ui.cmdShot) : ui.txtShotTama;
        focus->setFocus();
    }
    QVERIFY(focus);
    QVERIFY(!help::openWindow());

    QTest::keyClick(focus, Qt::Key_F1);
    QWidget *h = help::openWindow();
    QVERIFY(h);
    QVERIFY(h->isVisible());
    QCOMPARE(h->windowTitle(), QStringLiteral("遊び方"));
    QVERIFY(h->isWindow());
    QVERIFY(!h->parentWidget());
    QVERIFY(!h->isModal());
    QCOMPARE(openHelpWindows(), 1);
    QVERIFY(QTest::qWaitForWindowActive(h));
    // Beside the window that asked, on its screen: neither hides the other.
    QVERIFY2(!h->frameGeometry().intersects(window->frameGeometry()),
             qPrintable(QStringLiteral("the help at %1,%2 %3x%4 covers its window")
                            .arg(h->frameGeometry().x()).arg(h->frameGeometry().y())
                            .arg(h->frameGeometry().width()).arg(h->frameGeometry().height())));
    QVERIFY(window->screen()->availableGeometry().contains(h->frameGeometry()));

    // Back in the game window, F1 again raises the same one.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(focus, Qt::Key_F1);
    QCOMPARE(help::openWindow(), h);
    QCOMPARE(openHelpWindows(), 1);
    QVERIFY(QTest::qWaitForWindowActive(h));
    // F1 in the help itself changes nothing.
    QTest::keyClick(helpText(), Qt::Key_F1);
    QCOMPARE(help::openWindow(), h);
    QCOMPARE(openHelpWindows(), 1);
    QVERIFY(boxes->boxes.empty());
}

void tst_help::escapeOrTheCloseBoxCloses_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close box") << false;
}

void tst_help::escapeOrTheCloseBoxCloses()
{
    QFETCH(bool, escape);
    auto *t = frmTitle::open();
    help::show();
    QPointer<QWidget> h = help::openWindow();
    QVERIFY(h);
    QVERIFY(QTest::qWaitForWindowActive(h));
    if (escape)
        QTest::keyClick(helpText(), Qt::Key_Escape);
    else
        h->close();
    settle();
    QVERIFY(!h);
    QVERIFY(!help::openWindow());
    QVERIFY(t->isVisible());
    // And it opens again, fresh.
    help::show();
    QVERIFY(help::openWindow());
    QCOMPARE(helpText()->verticalScrollBar()->value(), 0);
}

enum class Busy { PointerHeld, DownKeyHeld, Flying, SlotRunning };
Q_DECLARE_METATYPE(Busy)

void tst_help::theGameGoesOnBehindIt_data()
{
    QTest::addColumn<Busy>("busy");
    QTest::newRow("lever held by the pointer") << Busy::PointerHeld;
    QTest::newRow("lever held by the Down key") << Busy::DownKeyHeld;
    QTest::newRow("ball flying") << Busy::Flying;
    QTest::newRow("slot running") << Busy::SlotRunning;
}

void tst_help::theGameGoesOnBehindIt()
{
    QFETCH(Busy, busy);
    frmQuenlo *b = openBoard();
    QVERIFY(b);
    const BoardProbe ui(b);
    if (busy == Busy::SlotRunning)
        ui.arrange([](Game::State &s) { s.DAI.fill(rules::Bonus); });
    if (busy == Busy::DownKeyHeld) {
        // The Down key's release goes to whichever window has the focus, so
        // the help, taking it, lets go of the lever as any other window does.
        QTest::keyPress(ui.cmdShot, Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            ui.timLever_Timer();
        QTest::keyClick(ui.cmdShot, Qt::Key_F1);
        QVERIFY(QTest::qWaitForWindowActive(help::openWindow()));
        QVERIFY(!ui.state().leverOn && !ui.timLever->isActive());
        QCOMPARE(int(ui.state().power), 3 + rules::kReleasePower);
        QVERIFY(!ui.timTama->isActive());
        QTest::keyRelease(helpText(), Qt::Key_Down);
        QCOMPARE(int(ui.state().power), 3 + rules::kReleasePower);
        return;
    }
    QTest::mousePress(ui.cmdShot, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        ui.timLever_Timer();
    if (busy != Busy::PointerHeld)
        QTest::mouseRelease(ui.cmdShot, Qt::LeftButton);
    if (busy == Busy::SlotRunning)
        flyToRest(b);
    const auto power = ui.state().power;
    const auto tamaPos = ui.state().tamaPos;
    const bool lever = ui.timLever->isActive(), flight = ui.timTama->isActive(), slot = ui.timSlot->isActive();
    const bool leverOn = ui.state().leverOn, slotOn = ui.state().slotOn, shotEnabled = ui.cmdShot->isEnabled();
    QCOMPARE(lever, busy == Busy::PointerHeld);
    QCOMPARE(flight, busy == Busy::Flying);
    QCOMPARE(slot, busy == Busy::SlotRunning);

    QTest::keyClick(b, Qt::Key_F1);
    QWidget *h = help::openWindow();
    QVERIFY(h);
    QVERIFY(QTest::qWaitForWindowActive(h));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(ui.timLever->isActive(), lever);
    QCOMPARE(ui.timTama->isActive(), flight);
    QCOMPARE(ui.timSlot->isActive(), slot);
    QCOMPARE(ui.state().leverOn, leverOn);
    QCOMPARE(ui.state().slotOn, slotOn);
    QCOMPARE(ui.state().power, power);
    QCOMPARE(ui.state().tamaPos, tamaPos);
    QCOMPARE(ui.cmdShot->isEnabled(), shotEnabled);

    // And each goes on to its end with the help still open.
    switch (busy) {
    case Busy::PointerHeld:
        // The lever charges on behind the help. Its release is the pointer's
        // all the same, but the button lost its pressed look with the focus,
        // as to any window that takes it: no launch, the power waits for the
        // next shot, as after a release outside.
        ui.timLever_Timer();
        QTest::mouseRelease(ui.cmdShot, Qt::LeftButton);
        QCOMPARE(int(ui.state().power), 4 + rules::kReleasePower);
        QVERIFY(!ui.state().leverOn && !ui.timLever->isActive());
        QVERIFY(!ui.timTama->isActive());
        emit ui.cmdShot->activated();
        QCOMPARE(flyToRest(b), 4 + rules::kReleasePower);
        break;
    case Busy::DownKeyHeld:
        break;
    case Busy::Flying:
        QCOMPARE(flyToRest(b), int(power));
        QCOMPARE(ui.labMes->text(), QStringLiteral("YOU LOSE"));
        break;
    case Busy::SlotRunning:
        ui.timSlot_Timer();
        emit ui.cmdShot->activated();
        QVERIFY(!ui.state().slotOn);
        break;
    }
    QVERIFY(help::openWindow());
}

enum class Ending { QuitButton, SettingsClosed, BoardClosed, HelpClosed };
Q_DECLARE_METATYPE(Ending)

void tst_help::neverKeepsTheProgram_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("quit button, help open") << Ending::QuitButton << true;
    QTest::newRow("settings closed by its close box, help open") << Ending::SettingsClosed << true;
    QTest::newRow("board closed, help open: back to the settings") << Ending::BoardClosed << false;
    QTest::newRow("help closed: the settings stay") << Ending::HelpClosed << false;
}

// Run in the application's own loop, which ends the program as main does.
void tst_help::neverKeepsTheProgram()
{
    QFETCH(Ending, ending);
    QFETCH(bool, programEnds);
    QVERIFY(QApplication::quitOnLastWindowClosed());

    constexpr int kStillRunning = 42;
    // Gone with this test, so that it cannot end a later loop.
    QObject scope;
    QTimer::singleShot(0, &scope, [ending, &scope] {
        frmTitle *t = frmTitle::open();
        if (ending == Ending::BoardClosed) {
            t->cmdPlay_Click();
            t = nullptr;
        }
        help::show();
        QTimer::singleShot(0, &scope, [ending, t, &scope] {
            switch (ending) {
            case Ending::QuitButton: t->cmdQuit->click(); break;
            case Ending::SettingsClosed: t->close(); break;
            case Ending::BoardClosed: openWindows<frmQuenlo>().value(0)->close(); break;
            case Ending::HelpClosed: help::openWindow()->close(); break;
            }
            // Whatever is still running after the events that follow goes on.
            QTimer::singleShot(200, &scope, [] { QCoreApplication::exit(kStillRunning); });
        });
    });
    const int rc = QApplication::exec();
    QCOMPARE(rc != kStillRunning, programEnds);
    if (!programEnds) {
        QCOMPARE(openWindows<frmTitle>().size(), 1);
        QVERIFY(openWindows<frmQuenlo>().isEmpty());
        QCOMPARE(help::openWindow() != nullptr, ending != Ending::HelpClosed);
    }
}

// ------------------------------------------------------------ the document

void tst_help::oneDocumentWithHeadings_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Japanese") << Language::Japanese << "遊び方" << "クエンロゲームの遊び方";
    QTest::newRow("English") << Language::English << "How to play" << "How to play Quenlo";
}

void tst_help::oneDocumentWithHeadings()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QCOMPARE(platform::useLanguage(language), language);
    help::show();
    QWidget *h = help::openWindow();
    QVERIFY(h);
    QCOMPARE(h->windowTitle(), title);
    QVERIFY(QTest::qWaitForWindowActive(h));
    // Met as a window named by its title, as the game's windows are.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(h);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), title);
    QTextBrowser *text = helpText();
    QVERIFY(text->isReadOnly());

    QStringList h1, h2;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1)
            h1 << block.text();
        if (block.blockFormat().headingLevel() == 2)
            h2 << block.text();
    }
    QCOMPARE(h1, QStringList{heading});
    // Settings, staking, the launch, the pockets, the slot, the end, the keys.
    QCOMPARE(h2.size(), 7);

    // A screen reader reads it as one text, the whole document.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(text);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), title);
    QAccessibleTextInterface *t = a->textInterface();
    QVERIFY(t);
    QCOMPARE(t->text(0, t->characterCount()), text->document()->toPlainText());
    QVERIFY(a->state().readOnly);
    // Lines to read one by one, not one line of text.
    QVERIFY(a->state().multiLine);
    QVERIFY(a->state().selectableText);
    QVERIFY(a->state().focused);
    // A text, read at its caret line by line: Qt makes a read-only text edit
    // a label, whose whole text a reader speaks as one when it takes the focus.
    QCOMPARE(a->role(), QAccessible::EditableText);
    QVERIFY(!a->editableTextInterface());
}

// ------------------------------------------------------------ the keys

void tst_help::bothLanguagesListTheSameKeys()
{
    const auto japanese = listedKeys(help::document());
    QCOMPARE(platform::useLanguage(Language::English), Language::English);
    const auto english = listedKeys(help::document());
    QCOMPARE(japanese.size(), handledKeys().size());
    for (const auto &[list, keys] : japanese) {
        QVERIFY2(english.count(list), qPrintable(list));
        QCOMPARE(sorted(english.at(list)), sorted(keys));
    }
}

void tst_help::listedKeysAreTheHandledKeys_data()
{
    QTest::addColumn<QString>("list");
    for (const auto &entry : handledKeys())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

// Every key the help names is one the tests below find answered, and every
// key they find answered is named: a key added to a window or to the help
// alone fails here.
void tst_help::listedKeysAreTheHandledKeys()
{
    QFETCH(QString, list);
    const auto listed = listedKeys(help::document());
    QVERIFY2(listed.count(list), qPrintable(QStringLiteral("the help has no list ") + list));
    QCOMPARE(sorted(listed.at(list)), sorted(handledKeys().at(list)));
    for (const QString &name : listed.at(list))
        QVERIFY2(keyNamed(name).key != Qt::Key_unknown, qPrintable(name));
}

void tst_help::listedKeyWorks_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    for (const auto &[list, keys] : listedKeys(help::document()))
        for (const QString &name : keys)
            QTest::addRow("%s %s", qPrintable(list), qPrintable(name)) << list << name;
}

// Each key does what its line in the help says, in the window it is listed for.
void tst_help::listedKeyWorks()
{
    QFETCH(QString, list);
    QFETCH(QString, name);
    const Key key = keyNamed(name);
    QVERIFY(key.key != Qt::Key_unknown);

    if (list == u"keys-settings") {
        frmTitle *t = frmTitle::open();
        QVERIFY(QTest::qWaitForWindowActive(t));
        QCOMPARE(QApplication::focusWidget(), t->optDiff[0]);
        QPointer<frmTitle> alive(t);
        if (key.key == Qt::Key_F1) {
            press(t->optDiff[0], key);
            QVERIFY(help::openWindow());
        } else if (key.key == Qt::Key_Tab) {
            press(t->optDiff[0], key);
            QCOMPARE(QApplication::focusWidget(),
                     key.modifiers ? static_cast<QWidget *>(t->optUtidome[0]) : t->cmdPlay);
        } else if (key.key == Qt::Key_Space || key.key == Qt::Key_Return) {
            t->cmdPlay->setFocus();
            press(t->cmdPlay, key);
            settle();
            QVERIFY(!alive);
            QCOMPARE(openWindows<frmQuenlo>().size(), 1);
        } else {
            press(t->optDiff[0], key);
            const bool forward = key.key == Qt::Key_Right || key.key == Qt::Key_Down;
            QVERIFY(t->optDiff[forward ? 1 : 2]->isChecked());
            QVERIFY(t->optUtidome[0]->isChecked());
        }
    } else if (list == u"keys-board") {
        frmQuenlo *b = openBoard();
        QVERIFY(b);
        const BoardProbe ui(b);
        QCOMPARE(QApplication::focusWidget(), ui.cmdShot);
        if (key.key == Qt::Key_F1) {
            press(ui.cmdShot, key);
            QVERIFY(help::openWindow());
        } else if (key.key == Qt::Key_Tab) {
            press(ui.cmdShot, key);
            QCOMPARE(QApplication::focusWidget(),
                     key.modifiers ? static_cast<QWidget *>(ui.cmdTamaPlusMinus[1]) : ui.txtShotTama);
        } else if (key.key == Qt::Key_Space || key.key == Qt::Key_Return) {
            press(ui.cmdShot, key);
            QVERIFY(ui.timTama->isActive());
        } else if (key.key == Qt::Key_Down) {
            QTest::keyPress(ui.cmdShot, key.key);
            QVERIFY(ui.state().leverOn);
            ui.timLever_Timer();
            QTest::keyRelease(ui.cmdShot, key.key);
            QCOMPARE(int(ui.state().power), 1 + rules::kReleasePower);
            QVERIFY(!ui.timTama->isActive());
            // On "+" the next button; in the stake box nothing.
            ui.cmdTamaPlusMinus[0]->setFocus();
            press(ui.cmdTamaPlusMinus[0], key);
            QCOMPARE(QApplication::focusWidget(), ui.cmdTamaPlusMinus[1]);
            QVERIFY(stakeBoxIgnores(b, key));
        } else if (key.key == Qt::Key_Up) {
            // From the launch button to "-", where Space lowers the stake.
            ui.txtShotTama->setText(QStringLiteral("5"));
            press(ui.cmdShot, key);
            QCOMPARE(QApplication::focusWidget(), ui.cmdTamaPlusMinus[1]);
            press(ui.cmdTamaPlusMinus[1], keyNamed(QStringLiteral("Space")));
            QCOMPARE(ui.txtShotTama->text(), QStringLiteral("4"));
            QVERIFY(!ui.timTama->isActive());
            QVERIFY(stakeBoxIgnores(b, key));
        } else if (key.key == Qt::Key_Left || key.key == Qt::Key_Right) {
            // On the buttons, back and on as Shift+Tab and Tab.
            press(ui.cmdShot, key);
            QCOMPARE(QApplication::focusWidget(),
                     key.key == Qt::Key_Left ? static_cast<QWidget *>(ui.cmdTamaPlusMinus[1]) : ui.txtShotTama);
            ui.txtShotTama->setFocus();
            ui.txtShotTama->setText(QStringLiteral("123"));
            ui.txtShotTama->setCursorPosition(1);
            press(ui.txtShotTama, key);
            QCOMPARE(ui.txtShotTama->cursorPosition(), key.key == Qt::Key_Left ? 0 : 2);
        } else {
            ui.txtShotTama->setFocus();
            ui.txtShotTama->clear();
            QTest::keyClick(ui.txtShotTama, key.key, Qt::NoModifier);
            QCOMPARE(ui.txtShotTama->text(), key.text);
        }
    } else if (list == u"keys-box") {
        // A real box of each kind, answered by the key sent to whatever has
        // the focus in it: Escape answers No, or OK where OK is all there is.
        delete boxes;
        boxes = nullptr;
        platform::setMessageResponder({});
        frmQuenlo *b = openBoard();
        QVERIFY(b);
        for (const auto buttons : {platform::MsgButtons::YesNo, platform::MsgButtons::Ok}) {
            // The key goes where the keyboard would send it: to the box's
            // focus, once the box is in front and has it, which a window
            // manager may take a while to give. A key that does nothing
            // leaves the box open until the deadline closes it.
            QTimer probe;
            probe.setInterval(0);
            bool pressed = false, timedOut = false;
            const QDeadlineTimer deadline(10000);
            connect(&probe, &QTimer::timeout, [&] {
                QWidget *box = QApplication::activeModalWidget();
                if (!box)
                    return;
                QWidget *focus = QApplication::focusWidget();
                if (!pressed && box->isActiveWindow() && focus && box->isAncestorOf(focus)) {
                    pressed = true;
                    press(focus, key);
                } else if (deadline.hasExpired()) {
                    timedOut = true;
                    box->close();
                }
            });
            probe.start();
            const bool yesNo = buttons == platform::MsgButtons::YesNo;
            const auto answer = platform::messageBox(b, QStringLiteral("もう一度しますか？"), buttons,
                                                     platform::MsgIcon::Information);
            QVERIFY2(pressed, "the box never took the focus");
            QVERIFY2(!timedOut, "the key left the box open");
            QCOMPARE(answer, !yesNo                         ? platform::MsgAnswer::Ok
                             : key.key == Qt::Key_Escape ? platform::MsgAnswer::No
                                                         : platform::MsgAnswer::Yes);
        }
    } else if (list == u"keys-help") {
        frmTitle::open();
        help::show();
        QPointer<QWidget> h = help::openWindow();
        QVERIFY(QTest::qWaitForWindowActive(h));
        QTextBrowser *text = helpText();
        QScrollBar *bar = text->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        if (key.key == Qt::Key_Escape) {
            press(text, key);
            settle();
            QVERIFY(!h);
            return;
        }
        if (key.key == Qt::Key_H) {
            // From the top the next heading, from the end the previous one, in sight.
            const bool forward = !key.modifiers;
            if (!forward) {
                text->moveCursor(QTextCursor::End);
                bar->setValue(bar->maximum());
            }
            const int from = text->textCursor().position();
            press(text, key);
            QVERIFY(text->textCursor().block().blockFormat().headingLevel() > 0);
            QVERIFY(forward ? text->textCursor().position() > from : text->textCursor().position() < from);
            QVERIFY(text->viewport()->rect().contains(text->cursorRect()));
            if (forward)
                QVERIFY(bar->value() > 0);
            return;
        }
        const bool down = key.key == Qt::Key_Down || key.key == Qt::Key_PageDown || key.key == Qt::Key_End;
        if (!down)
            bar->setValue(bar->maximum());
        const int from = bar->value();
        QCOMPARE(from, down ? 0 : bar->maximum());
        press(text, key);
        QVERIFY(down ? bar->value() > from : bar->value() < from);
        // The start and the end of the page, whatever lies between.
        if (key.key == Qt::Key_Home || key.key == Qt::Key_End)
            QCOMPARE(bar->value(), down ? bar->maximum() : 0);
    } else {
        QFAIL("a list of keys no test knows");
    }
}

// A key name names every face of the page's text, in its order: named by its
// first face alone, it fell back on Qt's default (a serif) wherever the
// system lacks that face.
void tst_help::keyNamesKeepEveryFaceOfTheText()
{
    frmTitle::open();
    help::show();
    QTextBrowser *text = helpText();
    QVERIFY(text);
    const QStringList faces = text->font().families();
    QVERIFY(!faces.isEmpty());
    int keys = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.text() != u"Esc" && f.text() != u"Page Down")
                continue;
            ++keys;
            QCOMPARE(f.charFormat().fontFamilies().toStringList(), faces);
            QCOMPARE(f.charFormat().fontWeight(), int(QFont::Bold));
        }
    }
    QVERIFY(keys >= 3);
}

// ------------------------------------------------------------ a reader

void tst_help::aReaderReadsItLineByLine_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("width");
    // Where a Japanese line wraps moves with the width; Qt 6.4's own move up
    // a line sticks at some of those places (at 243 and 249 px, for one).
    for (int width : {440, 243, 249, 300, 361, 517, 640})
        QTest::addRow("%d px", width) << Language::Japanese << width;
    QTest::newRow("English") << Language::English << 440;
}

// With a screen reader the arrows move a caret through every line of the
// page, once each, down to the end and up again, and the reader is given the
// line the caret lands on; the page keeps the caret in sight.
void tst_help::aReaderReadsItLineByLine()
{
    QFETCH(Language, language);
    QFETCH(int, width);
    QCOMPARE(platform::useLanguage(language), language);
    QTextBrowser *text = openHelpForAReader(width);
    QVERIFY(text);
    QCOMPARE(text->width(), width);
    const QList<int> lines = lineStarts(text->document());
    QVERIFY(lines.size() > 30);
    QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(text)->textInterface();
    QVERIFY(reader);

    // The line shown from the k-th line start, as the page lays it out;
    // nothing before the first or after the last.
    const auto shown = [&](qsizetype k) {
        if (k < 0 || k >= lines.size())
            return QString();
        const QTextBlock block = text->document()->findBlock(lines[k]);
        const QTextLine line = block.layout()->lineForTextPosition(lines[k] - block.position());
        return block.text().mid(line.textStart(), line.textLength()).trimmed();
    };
    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
    const auto heard = [&](Ask ask) {
        int start = 0, end = 0;
        return (reader->*ask)(reader->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed();
    };
    const auto landOn = [&](int expected) {
        const int at = text->textCursor().position();
        if (at != expected)
            return QStringLiteral("the caret is at %1, not at the line starting %2").arg(at).arg(expected);
        const qsizetype k = lines.indexOf(at);
        // A reader says the line at the caret, and looks at the lines around it.
        const struct
        {
            Ask ask;
            qsizetype line;
            const char *which;
        } asked[] = {{&QAccessibleTextInterface::textAtOffset, k, "at"},
                     {&QAccessibleTextInterface::textBeforeOffset, k - 1, "before"},
                     {&QAccessibleTextInterface::textAfterOffset, k + 1, "after"}};
        for (const auto &a : asked)
            if (const QString h = heard(a.ask); h != shown(a.line))
                return QStringLiteral("the reader is given \"%1\" %2 the line starting %3, not \"%4\"")
                    .arg(h, QLatin1String(a.which))
                    .arg(at)
                    .arg(shown(a.line));
        if (!text->viewport()->rect().contains(text->cursorRect()))
            return QStringLiteral("the line starting %1 is out of sight").arg(at);
        return QString();
    };
    QCOMPARE(landOn(0), QString());
    // Up from the very end, the caret at the right of the last line: where
    // Qt's own move up a line sticks.
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(text->textCursor().position(), text->document()->characterCount() - 1);
    for (int i = int(lines.size()) - 2; i >= 0; --i) {
        QTest::keyClick(text, Qt::Key_Up);
        QCOMPARE(landOn(lines[i]), QString());
    }
    QTest::keyClick(text, Qt::Key_Up);
    QCOMPARE(landOn(0), QString());
    for (int i = 1; i < lines.size(); ++i) {
        QTest::keyClick(text, Qt::Key_Down);
        QCOMPARE(landOn(lines[i]), QString());
    }
    QTest::keyClick(text, Qt::Key_Down);
    QCOMPARE(landOn(lines.last()), QString());
    text->moveCursor(QTextCursor::Start);
    // A page down and back up lands on lines too, further on and back at the top.
    QTest::keyClick(text, Qt::Key_PageDown);
    const int paged = int(lines.indexOf(text->textCursor().position()));
    QVERIFY(paged > 5);
    QCOMPARE(landOn(lines[paged]), QString());
    QTest::keyClick(text, Qt::Key_PageUp);
    QCOMPARE(landOn(0), QString());
}

// H and Shift+H take the caret from heading to heading and announce each.
void tst_help::aReaderGoesFromHeadingToHeading()
{
    QStringList heard;
    platform::setAnnouncementListener([&](QWidget *, const QString &t) { heard << t; });
    QTextBrowser *text = openHelpForAReader(440);
    QVERIFY(text);
    const QStringList headings = headingsOf(help::document());
    QVERIFY(headings.size() > 8);
    for (int i = 1; i < headings.size(); ++i)
        QTest::keyClick(text, Qt::Key_H);
    QTest::keyClick(text, Qt::Key_H); // past the last one: nowhere to go, nothing said
    QCOMPARE(heard, headings.mid(1));
    QCOMPARE(text->textCursor().block().text(), headings.last());
    heard.clear();
    for (int i = int(headings.size()) - 2; i >= 0; --i)
        QTest::keyClick(text, Qt::Key_H, Qt::ShiftModifier);
    QStringList back = headings.mid(0, headings.size() - 1);
    std::reverse(back.begin(), back.end());
    QCOMPARE(heard, back);
    QCOMPARE(text->textCursor().position(), 0);
}

namespace {
QStringList g_messages;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &m)
{
    g_messages << m;
}
} // namespace

// A reader's say-all asks the page to bring each stretch it reads into sight.
void tst_help::aReaderReadingItAllScrollsItQuietly()
{
    QTextBrowser *text = openHelpForAReader(440);
    QVERIFY(text);
    QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(text)->textInterface();
    // The last heading, far below the top.
    QTextBlock block = text->document()->lastBlock();
    while (block.isValid() && block.blockFormat().headingLevel() == 0)
        block = block.previous();
    QVERIFY(block.isValid());
    const QString last = block.text();
    const int at = block.position();
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    reader->scrollToSubstring(at, at + int(last.size()));
    qInstallMessageHandler(previous);
    QCOMPARE(g_messages, QStringList());
    QTextCursor c(text->document());
    c.setPosition(at);
    QVERIFY(text->viewport()->rect().contains(text->cursorRect(c)));
}

// A reader moves the caret and selects through the page's text as well as
// reading it: the page's own caret and selection are what it moves and
// reads, and a place on the screen is the character the reader says is there.
void tst_help::aReaderSetsTheCaretSelectsAndPoints()
{
    QTextBrowser *text = openHelpForAReader(440);
    QVERIFY(text);
    QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(text)->textInterface();
    QVERIFY(reader);
    const int count = reader->characterCount();
    QCOMPARE(count, text->document()->characterCount() - 1);

    // Far down the page: the page follows the caret there.
    const int far = count - 10;
    reader->setCursorPosition(far);
    QCOMPARE(text->textCursor().position(), far);
    QCOMPARE(reader->cursorPosition(), far);
    QVERIFY(text->viewport()->rect().contains(text->cursorRect()));
    // Past the end, at the end.
    reader->setCursorPosition(count + 100);
    QCOMPARE(reader->cursorPosition(), count);

    QCOMPARE(reader->selectionCount(), 0);
    reader->addSelection(2, 8);
    QCOMPARE(text->textCursor().selectedText(), text->document()->toPlainText().mid(2, 6));
    int start = -1, end = -1;
    reader->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(2, 8));
    QCOMPARE(reader->selectionCount(), 1);
    reader->removeSelection(0);
    QCOMPARE(reader->selectionCount(), 0);

    // A character in sight, where the reader says it is on the screen, the
    // window away from the screen's corner.
    text->window()->move(240, 160);
    text->moveCursor(QTextCursor::Start);
    for (int offset : {0, 5, 40}) {
        const QRect r = reader->characterRect(offset);
        QVERIFY(QRect(text->viewport()->mapToGlobal(QPoint(0, 0)), text->viewport()->size()).contains(r.center()));
        QCOMPARE(reader->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), offset);
    }
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"
