// SPDX-License-Identifier: MIT
// The English face: which language a desktop gets, that every English text
// fits its control, that no marked string ships untranslated, that the
// windows read English or the game's own Japanese under each environment, and
// that a game settles the same in both.
//
// The environment is read once per process, so the windows are read in a
// child: this same binary, started with QUENLO_DUMP_TEXTS set, builds both
// windows as the game does and prints every text a player or a screen reader
// meets, one "key<TAB>text" line each.

#include "fixture.h"
#include "fonts.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "language.h"
#include "module1.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using platform::Language;
// Test columns and QFETCH carry their values through the meta-type system, so the enum is declared
// to it before addColumn<Language>() is used. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(platform::Language)

namespace {

// What the windows say, in the game's Japanese and in English. Keys name the
// control; "#name" and "#description" are what a screen reader hears.
struct Text
{
    // The key must match, letter for letter, what dumpTexts() prints.
    // windowsSpeakTheDesktopsLanguage() compares the two key sets in both directions, so a new row
    // here needs a new line in the dump, and the other way round.
    const char *key;
    const char *japanese;
    const char *english;
};
// The order of the rows is free, since the keys are sorted before they are compared. Line breaks
// stand here as a written backslash and letter because line() prints them so. Texts that read
// alike in both columns are kept too, which pins them as untranslated on purpose.
const Text kTexts[] = {
    {"frmTitle", "初期設定", "Settings"},
    {"frmTitle.Label1", "クエンロゲーム", "Quenlo"},
    {"frmTitle.Frame1", "台の難易度", "Difficulty"},
    {"frmTitle.optDiff(0)", "EASY", "EASY"},
    {"frmTitle.optDiff(1)", "NORMAL", "NORMAL"},
    {"frmTitle.optDiff(2)", "HARD", "HARD"},
    {"frmTitle.optDiff(0)#name", "やさしい（EASY）", "Easy"},
    {"frmTitle.optDiff(1)#name", "ふつう（NORMAL）", "Normal"},
    {"frmTitle.optDiff(2)#name", "むずかしい（HARD）", "Hard"},
    {"frmTitle.Frame2", "打ち止めの個数", "Balls to win"},
    {"frmTitle.optUtidome(0)", "100個", "100"},
    {"frmTitle.optUtidome(1)", "500個", "500"},
    {"frmTitle.optUtidome(2)", "1000個", "1000"},
    {"frmTitle.cmdPlay", "プレイ開始", "Play"},
    {"frmTitle.cmdQuit", "プレイ終了", "Quit"},
    {"frmQuenlo", "クエンロゲーム", "Quenlo"},
    {"frmQuenlo.Label1", "残り玉の数：", "Balls left:"},
    {"frmQuenlo.labTama", "10/100", "10/100"},
    {"frmQuenlo.labSlot", "999", "999"},
    {"frmQuenlo.Label2", "個打つ", "per shot"},
    {"frmQuenlo.cmdShot", "玉を打つ！", "Launch!"},
    {"frmQuenlo.cmdShot while the slot runs", "スロットを止める！", "Stop the slot!"},
    {"frmQuenlo.txtShotTama", "1", "1"},
    {"frmQuenlo.cmdTamaPlusMinus(0)", "+", "+"},
    {"frmQuenlo.cmdTamaPlusMinus(1)", "-", "-"},
    {"frmQuenlo.cmdShot#description",
     "押している間に力がたまり、離すと玉が飛ぶ。キーボードでは↓キーを押している間に力をため、スペースで打つ",
     "Hold it down to build up power and let go to launch the ball. On the keyboard, hold the Down arrow to "
     "build up power, then press Space to launch."},
    {"frmQuenlo.txtShotTama#name", "打つ玉の数", "Balls to stake"},
    {"frmQuenlo.cmdTamaPlusMinus(0)#name", "打つ玉を増やす", "Stake one ball more"},
    {"frmQuenlo.cmdTamaPlusMinus(1)#name", "打つ玉を減らす", "Stake one ball fewer"},
    {"frmQuenlo.labTama#description", "残り玉の数／打ち止めの個数", "Balls left / balls to win"},
    {"frmQuenlo.labMes#description", "結果", "Result"},
    {"frmQuenlo.labSlot#description", "スロット", "Slot"},
    {"frmQuenlo.imgSample(0)#name", "絵の見本 1: 空き", "Sample picture 1: empty"},
    {"frmQuenlo.imgSample(1)#name", "絵の見本 2: 玉", "Sample picture 2: ball"},
    {"frmQuenlo.imgSample(2)#name", "絵の見本 3: 当たり", "Sample picture 3: win"},
    {"frmQuenlo.imgSample(3)#name", "絵の見本 4: ボーナス", "Sample picture 4: bonus"},
    {"frmQuenlo.imgBall(0)#name", "玉の通り道 1: 玉", "Track 1: ball"},
    {"frmQuenlo.imgBall(9)#name", "玉の通り道 10: 空き", "Track 10: empty"},
    // Draws of 0 move every pocket one cell back: the bonus ends in the last.
    {"frmQuenlo.imgTable(0)#name", "ポケット 1: 当たり", "Pocket 1: win"},
    {"frmQuenlo.imgTable(5)#name", "ポケット 6: 空き", "Pocket 6: empty"},
    {"frmQuenlo.imgTable(9)#name", "ポケット 10: ボーナス", "Pocket 10: bonus"},
    {"frmQuenlo.labMes after a win", "YOU WIN!", "YOU WIN!"},
    {"box: stake 0", "打つ玉は0個以下にはできません！", "You must stake at least one ball!"},
    {"box: stake above the stock", "持っている玉以上を打つことはできません！",
     "You cannot stake more balls than you have!"},
    {"box: won", "おめでとう！ 打ち止めです！\\r\\nもう一度しますか？", "Congratulations! You have won!\\r\\nPlay again?"},
    {"box: lost", "残念でした。　ゲームオーバーです\\r\\nもう一度しますか？", "Too bad. Game over.\\r\\nPlay again?"},
    {"box title", "Quenlo", "Quenlo"},
    {"box button Yes", "はい(&Y)", "&Yes"},
    {"box button No", "いいえ(&N)", "&No"},
    {"box button OK", "OK", "OK"},
};

// One line of the dump; line breaks are written out so a line stays a line.
QString line(const char *key, const QString &text)
{
    // A text of "A", CR, LF, "B" leaves as A\r\nB on one physical line. Without this the parent
    // process, which splits the output at newlines, would take "B" for a line of its own.
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QString::fromUtf8(key) + QLatin1Char('\t') + t;
}

// The real box's title and buttons, read inside its own loop and answered.
void readRealBox(QStringList &out, platform::MsgButtons buttons)
{
    // dumpTexts() has a responder in place that answers without a window. An empty one takes its
    // place here, so that a real QMessageBox opens and can be read.
    platform::setMessageResponder({});
    // The timer has to be armed before messageBox() blocks. Its zero timeout then fires inside the
    // box's own event loop, while the box is the active modal widget; armed afterwards it would
    // come too late. The capture of out by reference holds because the caller's list outlives that
    // loop.
    QTimer::singleShot(0, [&out] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        out << line("box title", box->windowTitle());
        // button() gives null for a button the box doesn't have, so a YesNo box prints two button
        // lines and an Ok box one. A button that fails to appear leaves its key out of the dump,
        // and the parent then reports that key as not shown.
        for (auto [which, key] : {std::pair{QMessageBox::Yes, "box button Yes"}, std::pair{QMessageBox::No, "box button No"},
                                  std::pair{QMessageBox::Ok, "box button OK"}})
            if (QAbstractButton *b = box->button(which))
                out << line(key, b->text());
        // Clicking ends the box's loop and lets messageBox() return. Which button comes first
        // doesn't matter, because the answer is dropped.
        box->buttons().first()->click();
    });
    platform::messageBox(nullptr, QStringLiteral("?"), buttons, platform::MsgIcon::Information);
}

// The child's side of windowsSpeakTheDesktopsLanguage(). It sets up the application and the
// translation from the environment it was given, walks both windows through the states that show a
// text, and prints the result in one go at the end. It checks nothing itself; a text that can't be
// reached is simply absent and fails in the parent.
int dumpTexts(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::installTranslation();
    // A constant draw gives the same pockets on each run, which the imgTable rows of kTexts depend
    // on.
    platform::setRandomSource([] { return 0.0f; });
    QStringList out;
    {
        frmTitle t;
        out << line("frmTitle", t.windowTitle()) << line("frmTitle.Label1", t.Label1->text())
            << line("frmTitle.Frame1", t.Frame1->title()) << line("frmTitle.Frame2", t.Frame2->title())
            << line("frmTitle.cmdPlay", t.cmdPlay->text()) << line("frmTitle.cmdQuit", t.cmdQuit->text());
        for (int i = 0; i < 3; ++i) {
            // For i = 2 this gives "frmTitle.optDiff(2)", the spelling used in kTexts. line()
            // copies the key, so the temporary made by adding "#name" need not outlive the
            // statement.
            const QByteArray diff = "frmTitle.optDiff(" + QByteArray::number(i) + ")";
            const QByteArray cap = "frmTitle.optUtidome(" + QByteArray::number(i) + ")";
            out << line(diff, t.optDiff[i]->text()) << line(diff + "#name", t.optDiff[i]->accessibleName())
                << line(cap, t.optUtidome[i]->text());
        }
    }

    // Set before the board is built. The 100 is the right-hand number in the "10/100" expected of
    // labTama, and the stock that counts as a win further down.
    Module1::diff = 0;
    Module1::utidome = 100;
    QStringList boxes;
    // Boxes are recorded in the order they appear and answered at once. Yes is the answer to the
    // play-again question, so the board stays usable for the next step. The lambda refers to the
    // local list, which is sound because readRealBox() replaces the responder before this function
    // returns.
    platform::setMessageResponder([&boxes](const platform::MsgRequest &r) {
        boxes << r.text;
        return r.buttons == platform::MsgButtons::Ok ? platform::MsgAnswer::Ok : platform::MsgAnswer::Yes;
    });
    auto b = std::make_unique<frmQuenlo>();
    out << line("frmQuenlo", b->windowTitle()) << line("frmQuenlo.Label1", b->Label1->text())
        << line("frmQuenlo.labTama", b->labTama->text()) << line("frmQuenlo.labSlot", b->labSlot->text())
        << line("frmQuenlo.Label2", b->Label2->text()) << line("frmQuenlo.cmdShot", b->cmdShot->text())
        << line("frmQuenlo.txtShotTama", b->txtShotTama->text())
        << line("frmQuenlo.cmdTamaPlusMinus(0)", b->cmdTamaPlusMinus[0]->text())
        << line("frmQuenlo.cmdTamaPlusMinus(1)", b->cmdTamaPlusMinus[1]->text())
        << line("frmQuenlo.cmdShot#description", b->cmdShot->accessibleDescription())
        << line("frmQuenlo.txtShotTama#name", b->txtShotTama->accessibleName())
        << line("frmQuenlo.cmdTamaPlusMinus(0)#name", b->cmdTamaPlusMinus[0]->accessibleName())
        << line("frmQuenlo.cmdTamaPlusMinus(1)#name", b->cmdTamaPlusMinus[1]->accessibleName())
        << line("frmQuenlo.labTama#description", b->labTama->accessibleDescription())
        << line("frmQuenlo.labMes#description", b->labMes->accessibleDescription())
        << line("frmQuenlo.labSlot#description", b->labSlot->accessibleDescription())
        << line("frmQuenlo.imgBall(0)#name", b->imgBall[0]->accessibleName())
        << line("frmQuenlo.imgBall(9)#name", b->imgBall[9]->accessibleName())
        << line("frmQuenlo.imgTable(0)#name", b->imgTable[0]->accessibleName())
        << line("frmQuenlo.imgTable(5)#name", b->imgTable[5]->accessibleName())
        << line("frmQuenlo.imgTable(9)#name", b->imgTable[9]->accessibleName());
    // The four sample pictures are named in a loop; their keys need constData() because the sum is
    // a temporary byte array that lives until the end of the statement.
    for (int i = 0; i < 4; ++i)
        out << line(("frmQuenlo.imgSample(" + QByteArray::number(i) + ")#name").constData(),
                    b->imgSample[i]->accessibleName());

    // Four boxes are provoked in a fixed order: a stake of 0, a stake of 11 against a stock of 10,
    // a stock that has reached the limit of 100, and a stock of 0. The indexes used below rely on
    // that order.
    b->txtShotTama->setText(QStringLiteral("0"));
    b->cmdShot_Click();
    b->txtShotTama->setText(QStringLiteral("11"));
    b->cmdShot_Click();
    b->tama = 100;
    b->checkResult();
    b->tama = 0;
    b->checkResult();
    // With any other count the indexes could name the wrong box, so all four lines are left out
    // and the parent fails on the first missing key.
    if (boxes.size() == 4)
        out << line("box: stake 0", boxes[0]) << line("box: stake above the stock", boxes[1])
            << line("box: won", boxes[2]) << line("box: lost", boxes[3]);

    // The launch button has a second caption while the slot runs. The mode is switched on just to
    // read it and off again before the pocket is checked.
    b->modeSlot(true);
    out << line("frmQuenlo.cmdShot while the slot runs", b->cmdShot->text());
    b->modeSlot(false);
    // A winning pocket is put where the ball is, so checkPocket() writes the win text without a
    // shot having to be played.
    b->DAI[b->tamaPos] = rules::Win;
    b->shotTama = 1;
    b->checkPocket();
    out << line("frmQuenlo.labMes after a win", b->labMes->text());
    b.reset();

    // Two calls are needed to see all three buttons. Both print the "box title" line, and the
    // parent's map folds the two into one entry.
    readRealBox(out, platform::MsgButtons::YesNo);
    readRealBox(out, platform::MsgButtons::Ok);

    // The bytes are encoded here and written with their length, so the locale under test has no
    // say in how they come out. The parent decodes them as UTF-8 again.
    const QByteArray bytes = out.join(QLatin1Char('\n')).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return 0;
}

// The messages of a .ts file, as lupdate and the translator left them.
struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete"; empty when finished
};

// A file that can't be opened gives an empty list, which both callers turn into a failure. A file
// broken halfway gives the messages read up to that point and a warning, so callers can't tell it
// from a short file by the list alone.
QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a .ts file the name of a context comes before its messages, so the last name read
        // belongs to each message that follows until the next one.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message m{context, {}, {}, {}};
            // The loop ends when the reader meets the closing message tag. Each child must
            // therefore be read to its own end.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    m.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // The attribute is taken first, because readElementText() moves the reader to
                    // the closing tag, where the attributes are gone.
                    m.type = xml.attributes().value(QLatin1String("type")).toString();
                    m.translation = xml.readElementText();
                } else {
                    // Children such as location are stepped over whole. If one were left open, the
                    // next call would meet its closing tag, return false and end the message
                    // before its source or translation was read.
                    xml.skipCurrentElement();
                }
            }
            messages << m;
        }
    }
    if (xml.hasError())
        qWarning() << path << xml.errorString();
    return messages;
}

// Sorting lets a translation change the order of its markers: "%1 of %2" and "%2: %1" both give
// %1, %2. Repeats are kept, so a marker used twice must be used twice in the other language, and
// %L1 does not count as %1.
QStringList placeholders(const QString &s)
{
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%L?\\d+"));
    for (const auto &m : marker.globalMatch(s))
        found << m.captured();
    found.sort();
    return found;
}

// The room a control gives its text, as the style lays the text out there.
QRect roomFor(QWidget *w, const QString &text)
{
    // The style is asked for the contents rectangle, which leaves out the button's frame and
    // padding; the widget's full width would promise room the text doesn't get.
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = text;
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    }
    // Here the rectangle leaves out the round indicator and the gap beside it as well.
    if (auto *r = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton o;
        o.initFrom(r);
        o.text = text;
        return r->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, r);
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        // The label rectangle is sized to the title itself, so measuring against its width would
        // prove nothing. Its left edge, top and height are used, and the width is worked out from
        // the box: 200 px wide with the label at 9 gives 200 - 18 = 182 px.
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
        // The contents rectangle already excludes the frame; the margin then comes off all four
        // sides.
        QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // This follows QLabel's own rule. An indent of 0 or more is used as it is; a negative one
        // means half the width of an "x" when the label has a frame, and nothing when it has none.
        // With an "x" of 8 px a framed label loses 4 px.
        const int indent =
            l->indent() >= 0 ? l->indent() : (l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(u'x') / 2 : 0);
        r.setLeft(r.left() + indent);
        return r;
    }
    // A control of another kind gets a null rectangle of width 0, so englishTextFits() fails on it
    // and doesn't pass it unmeasured.
    return {};
}

// Push buttons and radio buttons share the first branch. Another kind of control gives an empty
// text in both languages, which the caller reports as not translated.
QString shownText(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
}

// Both windows as a player in that language opens them, the board in the
// slot when asked.
struct Windows
{
    // The language is process-wide, so two of these for different languages must not be alive
    // together. It also stays switched after the windows are gone; cleanup() puts it back.
    std::unique_ptr<frmTitle> title;
    std::unique_ptr<frmQuenlo> board;
    Windows(Language language, bool slotRunning)
    {
        platform::useLanguage(language);
        title = std::make_unique<frmTitle>();
        board = std::make_unique<frmQuenlo>();
        if (slotRunning)
            board->modeSlot(true);
    }
    // Any window name other than "frmTitle" means the board. The control is looked up by object
    // name at any depth, and the result is null if there is none, which callers must check.
    QWidget *find(const QString &window, const QString &control) const
    {
        QWidget *top = window == u"frmTitle" ? static_cast<QWidget *>(title.get()) : board.get();
        return top->findChild<QWidget *>(control);
    }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The texts are checked at three levels: the .ts file against the sources, the translated
// windows inside this process, and the windows of a child process under a chosen environment.
class tst_language : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void languageFor_data();
    void languageFor();
    void japaneseLoadsNoTranslator();

    void englishTextFits_data();
    void englishTextFits();

    void translationFinished_data();
    void translationFinished();
    void translationsHoldEveryMarkedString();

    void windowsSpeakTheDesktopsLanguage_data();
    void windowsSpeakTheDesktopsLanguage();

    void englishGameSettlesAsTheJapanese();
};

void tst_language::initTestCase()
{
    // The fonts must be in place before the first window is built, since englishTextFits()
    // measures with the fonts the controls then hold.
    platform::installFontSubstitutions();
    QApplication::setFont(platform::windowDefaultFont());
    // A box nobody answers would hang the suite.
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
}

// Runs after each row as well as after each plain test, so a language chosen by one can't leak
// into the next.
void tst_language::cleanup()
{
    platform::useLanguage(Language::Japanese);
    closeAllWindows();
}

void tst_language::languageFor_data()
{
    // The rows pin one rule: the first entry in the list that is English or Japanese decides, and
    // Japanese is the answer when none is. So de-DE, de, en gives English, while de-DE, fr gives
    // Japanese.
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("expected");
    QTest::newRow("English alone") << QStringList{"en"} << Language::English;
    QTest::newRow("American English, as Qt lists it") << QStringList{"en-US", "en", "en-Latn-US"} << Language::English;
    QTest::newRow("English before Japanese") << QStringList{"en-GB", "ja-JP"} << Language::English;
    QTest::newRow("Japanese before English") << QStringList{"ja-JP", "ja", "en-US"} << Language::Japanese;
    QTest::newRow("Japanese alone") << QStringList{"ja"} << Language::Japanese;
    QTest::newRow("Japanese with its script") << QStringList{"ja-Jpan-JP", "en"} << Language::Japanese;
    QTest::newRow("English after a language without a translation") << QStringList{"de-DE", "de", "en"}
                                                                     << Language::English;
    QTest::newRow("only languages without a translation") << QStringList{"de-DE", "fr"} << Language::Japanese;
    QTest::newRow("C locale") << QStringList{"C"} << Language::Japanese;
    QTest::newRow("POSIX locale") << QStringList{"POSIX"} << Language::Japanese;
    QTest::newRow("empty list") << QStringList{} << Language::Japanese;
    QTest::newRow("empty tag") << QStringList{""} << Language::Japanese;
    // Posix names and odd case must be accepted too: en_GB.UTF-8 and EN-us both count as English.
    QTest::newRow("locale name with underscore and codeset") << QStringList{"en_GB.UTF-8"} << Language::English;
    QTest::newRow("upper case") << QStringList{"EN-us"} << Language::English;
    // The whole language code has to match, not its first two letters. "enm" is passed over and
    // "ja" decides; in the next row "jam" is passed over and "en" decides.
    QTest::newRow("a language whose code starts with en") << QStringList{"enm", "ja"} << Language::Japanese;
    QTest::newRow("a language whose code starts with ja") << QStringList{"jam", "en"} << Language::English;
}

void tst_language::languageFor()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(Language, expected);
    QCOMPARE(platform::languageFor(uiLanguages), expected);
}

// Japanese is the source: choosing it must leave no translator behind, and
// the game must read exactly as written even after English was in use.
void tst_language::japaneseLoadsNoTranslator()
{
    const QString source = QStringLiteral("玉を打つ！");
    // English goes first so that there is a translator to remove. The lookup of "Launch!" proves
    // it was really active, without which the checks after the switch back would hold for nothing.
    QCOMPARE(platform::useLanguage(Language::English), Language::English);
    QCOMPARE(QCoreApplication::translate("frmQuenlo", "玉を打つ！"), QStringLiteral("Launch!"));
    QCOMPARE(platform::useLanguage(Language::Japanese), Language::Japanese);
    QCOMPARE(QCoreApplication::translate("frmQuenlo", "玉を打つ！"), source);
    // Counts the translators owned by the application object.
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator *>().size(), 0);
}

void tst_language::englishTextFits_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("slotRunning");
    // The difficulty buttons have no row, because EASY, NORMAL and HARD read the same in both
    // languages and would fail the check that the text was translated.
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
void tst_language::englishTextFits()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(bool, slotRunning);

    // The Japanese text and width are copied out, and that pair of windows is destroyed at the end
    // of the block, before the English pair switches the language.
    QString japanese;
    int japaneseWidth = 0;
    {
        const Windows ja(Language::Japanese, slotRunning);
        QWidget *w = ja.find(window, control);
        QVERIFY(w);
        japanese = shownText(w);
        japaneseWidth = QFontMetrics(w->font()).horizontalAdvance(japanese);
    }
    const Windows en(Language::English, slotRunning);
    QWidget *w = en.find(window, control);
    QVERIFY(w);
    const QString text = shownText(w);
    // An untranslated string falls back to its Japanese source, so equal texts mean the
    // translation is missing. It might well fit, and would pass the measurements below.
    QVERIFY2(text != japanese, qPrintable(QStringLiteral("not translated: ") + japanese));

    const QFontMetrics fm(w->font());
    const QRect room = roomFor(w, text);
    const int width = fm.horizontalAdvance(text);
    qInfo("%s: \"%s\" %d px (Japanese \"%s\" %d px) in %d x %d px of %d x %d", qPrintable(control), qPrintable(text),
          width, qPrintable(japanese), japaneseWidth, room.width(), room.height(), w->width(), w->height());
    // A text exactly as wide as its room passes.
    QVERIFY2(width <= room.width(), qPrintable(QStringLiteral("%1 px wide in %2 px").arg(width).arg(room.width())));
    // The height compared is that of a full line in the font, so it doesn't depend on which
    // letters the text has.
    QVERIFY2(fm.height() <= room.height(),
             qPrintable(QStringLiteral("%1 px high in %2 px").arg(fm.height()).arg(room.height())));
}

void tst_language::translationFinished_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("type");
    const auto messages = readTs(QStringLiteral(QUENLO_TS_FILE));
    if (messages.isEmpty())
        QTest::newRow("no messages read") << QStringLiteral("(none)") << QString() << QStringLiteral("unreadable");
    for (const Message &m : messages)
        QTest::addRow("%s: %s", qPrintable(m.context), qPrintable(m.source)) << m.source << m.translation << m.type;
}

void tst_language::translationFinished()
{
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(QString, type);
    // Any type at all fails, so a vanished entry left in the file is caught here as well as an
    // unfinished one.
    QVERIFY2(type.isEmpty(), qPrintable(QStringLiteral("marked ") + type));
    // A translation of blanks alone counts as missing.
    QVERIFY(!translation.trimmed().isEmpty());
    // A lost %1 drops the number from the text; an extra one makes arg() warn.
    QCOMPARE(placeholders(translation), placeholders(source));
}

// lupdate over today's sources must find exactly the strings the .ts holds:
// a new tr() text missing from it, or a stale one left in it, fails here.
void tst_language::translationsHoldEveryMarkedString()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ts = dir.filePath(QStringLiteral("quenlo_en.ts"));
    // lupdate rewrites the file it is given, so it works on a copy; the temporary directory takes
    // the copy with it when the test ends.
    QVERIFY(QFile::copy(QStringLiteral(QUENLO_TS_FILE), ts));
    // The copy takes over the permissions of its source, and a read-only checkout would leave
    // lupdate unable to write.
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    // The leading @ makes lupdate read the list of sources from a file. The options are cut at
    // spaces, so no single option may contain one, and empty pieces are dropped so that an empty
    // option string adds no argument.
    lupdate.start(QStringLiteral(QUENLO_LUPDATE),
                  QStringList{QStringLiteral("@" QUENLO_TR_SOURCE_LIST)}
                      << QString::fromUtf8(QUENLO_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts)
                      << QStringLiteral("-ts") << ts);
    // False both when the tool can't be started and when it runs longer than a minute.
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    // A string is identified by context and source together, so the same text in two classes
    // counts as two. lupdate can keep a string it no longer finds and mark it vanished or
    // obsolete; leaving those out makes such a string absent from the new list, which is how it
    // shows up as stale.
    auto keys = [](const QList<Message> &messages) {
        QStringList k;
        for (const Message &m : messages)
            if (m.type != u"vanished" && m.type != u"obsolete")
                k << m.context + QStringLiteral(": ") + m.source;
        k.sort();
        return k;
    };
    const QStringList committed = keys(readTs(QStringLiteral(QUENLO_TS_FILE)));
    const QStringList found = keys(readTs(ts));
    // Two empty lists would agree, so an unreadable file has to be caught first.
    QVERIFY(!committed.isEmpty());
    QStringList missing, stale;
    for (const QString &k : found)
        if (!committed.contains(k))
            missing << k;
    for (const QString &k : committed)
        if (!found.contains(k))
            stale << k;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in translations/quenlo_en.ts (build the "
                                                          "update_translations target, then translate): ")
                                           + missing.join(QStringLiteral(", "))));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no longer in the sources: ") + stale.join(QStringLiteral(", "))));
}

void tst_language::windowsSpeakTheDesktopsLanguage_data()
{
    // Each row holds the full set of language variables for the child. Between them the rows show
    // LC_ALL and LANGUAGE outranking LANG, a LANGUAGE list tried from left to right, and Japanese
    // for the C and POSIX locales or no setting.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Language>("expected");
    QTest::newRow("LANGUAGE=en") << QStringList{"LANGUAGE=en"} << Language::English;
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << Language::English;
    QTest::newRow("LC_ALL English over LANG Japanese") << QStringList{"LC_ALL=en_GB.UTF-8", "LANG=ja_JP.UTF-8"}
                                                       << Language::English;
    QTest::newRow("LANGUAGE=de:en") << QStringList{"LANGUAGE=de:en", "LANG=de_DE.UTF-8"} << Language::English;
    QTest::newRow("LANGUAGE=ja") << QStringList{"LANGUAGE=ja"} << Language::Japanese;
    QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{"LANG=ja_JP.UTF-8"} << Language::Japanese;
    QTest::newRow("LANGUAGE=ja:en over LANG English") << QStringList{"LANGUAGE=ja:en", "LANG=en_US.UTF-8"}
                                                      << Language::Japanese;
    QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << Language::Japanese;
    QTest::newRow("LC_ALL=POSIX") << QStringList{"LC_ALL=POSIX"} << Language::Japanese;
    QTest::newRow("no LANG at all") << QStringList{} << Language::Japanese;
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << Language::Japanese;
}

void tst_language::windowsSpeakTheDesktopsLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(Language, expected);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The settings of the machine that runs the tests are taken out first, or they would decide
    // the rows that leave a variable unset.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    // The cut is at the first equals sign, so LANGUAGE=ja:en gives the name LANGUAGE and the value
    // ja:en.
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    // main() asks whether this is set and ignores its value.
    env.insert(QStringLiteral("QUENLO_DUMP_TEXTS"), QStringLiteral("1"));
    // The child opens real windows and boxes; the offscreen platform lets it do so without a
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());

    // A map folds repeated keys into one and hands its keys back sorted, and the comparison at the
    // end needs both.
    QMap<QString, QString> shown;
    for (const QString &l : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        shown.insert(l.section(u'\t', 0, 0), l.section(u'\t', 1));
    QStringList keys;
    for (const Text &t : kTexts) {
        const QString key = QString::fromUtf8(t.key);
        keys << key;
        const QString want = QString::fromUtf8(expected == Language::English ? t.english : t.japanese);
        QVERIFY2(shown.contains(key), qPrintable(key + QStringLiteral(" was not shown")));
        QVERIFY2(shown.value(key) == want,
                 qPrintable(QStringLiteral("%1: \"%2\", expected \"%3\"").arg(key, shown.value(key), want)));
    }
    QStringList dumped = shown.keys();
    // The loop above proves that each expected text was shown; comparing the sorted lists also
    // catches a dumped line that has no row in kTexts.
    keys.sort();
    QCOMPARE(dumped, keys);
}

namespace {
// Whole games by a fixed script: half-stock shots of varied charge, the slot
// stopped on set reels, each game end answered Yes. What it records is only
// what the rules decide, never a caption, so both languages must agree.
QStringList playScriptedGame(Language language)
{
    platform::useLanguage(language);
    ScriptedRandom random;
    MessageLog log;
    // Enough answers are queued for the game ends of a whole run, so each ending starts another
    // game.
    log.answers.assign(20, platform::MsgAnswer::Yes);
    Module1::diff = 0;
    Module1::utidome = 100;
    // The pointer turns null if the board is deleted during play, and the checks in the loop rely
    // on that.
    QPointer<frmQuenlo> b = new frmQuenlo;
    b->show();
    QStringList trace;
    for (int shot = 0; shot < 60 && b; ++shot) {
        // Half the stock, but at least one ball: 10 gives 5, and 1 gives 1 where plain division
        // would give a stake of 0 and a refusal.
        b->txtShotTama->setText(QString::number(qMax<int>(1, b->tama / 2)));
        b->cmdShot_MouseDown();
        // The charge runs from 0 to 12 ticks and changes from shot to shot: 0, 7, 1, 8 for the
        // first four.
        for (int tick = 0; tick < (shot * 7) % 13; ++tick)
            b->timLever_Timer();
        b->cmdShot_MouseUp();
        b->cmdShot_Click();
        flyToRest(b);
        if (b && b->slotOn) {
            // Even shots end on a 7, odd ones on their own last digit. Shot 5 gives 5, 5, 5, so
            // the script also meets three alike; shot 2 gives 2, 6, 7.
            random.reels(shot % 10, (shot * 3) % 10, shot % 2 ? shot % 10 : 7);
            b->timSlot_Timer();
            b->cmdShot_Click();
        }
        if (!b)
            break;
        // The box count must stay the last field, after a space: the caller reads it back as the
        // last word of the line.
        trace << QStringLiteral("%1: stock %2 at %3, %4 / %5 / %6, boxes %7")
                     .arg(shot)
                     .arg(b->tama)
                     .arg(b->tamaPos)
                     .arg(b->labMes->text(), b->labSlot->text(), b->labTama->text())
                     .arg(log.boxes.size());
    }
    QStringList boxes;
    for (const auto &box : log.boxes)
        boxes << box.text;
    // Deleting a null pointer does nothing, so this holds even when the board is already gone.
    delete b.data();
    settle();
    trace << boxes.join(u'|'); // kept apart: the one line that must differ
    return trace;
}
} // namespace

void tst_language::englishGameSettlesAsTheJapanese()
{
    QStringList japanese = playScriptedGame(Language::Japanese);
    QStringList english = playScriptedGame(Language::English);
    // The line of box texts comes off both traces before they are compared, because it differs by
    // design.
    const QString japaneseBox = japanese.takeLast();
    const QString englishBox = english.takeLast();
    // The script must reach game ends, or the comparison proves little; the
    // boxes that ended them must each speak their own language.
    QVERIFY(japanese.last().section(u' ', -1).toInt() > 0);
    QVERIFY2(japaneseBox.contains(QStringLiteral("もう一度しますか？")), qPrintable(japaneseBox));
    QVERIFY2(englishBox.contains(QStringLiteral("Play again?")), qPrintable(englishBox));
    // Kana, kanji and full-width forms all lie at or above U+3000, so a single Japanese character
    // left in an English box fails here.
    QVERIFY2(std::none_of(englishBox.cbegin(), englishBox.cend(), [](QChar c) { return c.unicode() >= 0x3000; }),
             qPrintable(englishBox));
    QCOMPARE(english, japanese);
}

int main(int argc, char *argv[])
{
    // Decided before the QApplication below is made: dumpTexts() creates its own, and a process
    // may hold just one. In the child no test runs, so it can't start children in turn.
    if (qEnvironmentVariableIsSet("QUENLO_DUMP_TEXTS"))
        return dumpTexts(argc, argv);
    QApplication app(argc, argv);
    tst_language test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
