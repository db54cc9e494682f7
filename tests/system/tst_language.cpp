// SPDX-License-Identifier: MIT
// Which language a desktop gets: the choice itself, the windows reading
// English or the game's own Japanese under each environment, and a game
// settling the same in both.
//
// The environment is read once per process, so the windows are read in a
// child: this same binary, started with QUENLO_DUMP_TEXTS set, builds both
// windows as the game does and prints every text a player or a screen reader
// meets, one "key<TAB>text" line each. The program's own main() is read the
// same way, linked with a probe (startup_probe.cpp).

#include "fixture.h"
#include "fonts.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "language.h"
#include "module1.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using platform::Language;
// QTest::addColumn<Language> and QFETCH carry the value by its metatype. The macro specialises a
// Qt template, so it stands at global scope, before the anonymous namespace opens.
Q_DECLARE_METATYPE(platform::Language)

namespace {

// What the windows say, in the game's Japanese and in English. Keys name the
// control; "#name" and "#description" are what a screen reader hears.
struct Text
{
    // Must match, character for character, a key that dumpTexts() writes. A key has one row: the
    // child's lines land in a map and the two sorted key lists are compared as wholes.
    const char *key;
    const char *japanese;
    const char *english;
};
// windowsSpeakTheDesktopsLanguage() checks this table both ways: a row the child does not print
// fails, and so does a printed key without a row. A new text therefore needs a line in dumpTexts()
// and a row here. Line breaks are spelled as the characters \r\n, the way line() writes them.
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
    // Not a text: the Japanese start must not even create a translator.
    {"translators", "0", "1"},
};

// One line of the dump; line breaks are written out so a line stays a line.
QString line(const char *key, const QString &text)
{
    // A tab inside the text would survive, because the reader splits at the first tab only. "a",
    // CR, LF, "b" becomes the six characters a\r\nb.
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QString::fromUtf8(key) + QLatin1Char('\t') + t;
}

// The real box's title and buttons, read inside its own loop and answered.
void readRealBox(QStringList &out, platform::MsgButtons buttons)
{
    // With the responder cleared, messageBox() opens a real QMessageBox instead of being answered
    // by the lambda that dumpTexts() installed.
    platform::setMessageResponder({});
    // Queued before the blocking call below, so it fires inside the box's own event loop. Holding
    // out by reference is sound because messageBox() returns only after the click.
    QTimer::singleShot(0, [&out] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Written by both calls of this function. shownBy() keeps one value for a key, so the
        // repeat does not disturb the comparison of keys.
        out << line("box title", box->windowTitle());
        // button() returns null for a button the box does not have, so one loop serves both kinds:
        // the YesNo box yields two lines, the Ok box one.
        for (auto [which, key] : {std::pair{QMessageBox::Yes, "box button Yes"}, std::pair{QMessageBox::No, "box button No"},
                                  std::pair{QMessageBox::Ok, "box button OK"}})
            if (QAbstractButton *b = box->button(which))
                out << line(key, b->text());
        // Which button is clicked does not matter, since the answer is dropped; some click is
        // needed to end the box's loop and let messageBox() return.
        box->buttons().first()->click();
    });
    platform::messageBox(nullptr, QStringLiteral("?"), buttons, platform::MsgIcon::Information);
}

// The child's whole run. It builds the windows under whatever language the environment gives,
// drives the board through the states that change a caption or open a box, collects key and text
// pairs in out, and prints them in one go at the end.
int dumpTexts(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Comes after QApplication, which the translator is installed on, and before the first window,
    // whose captions are read as soon as it is built.
    platform::installTranslation();
    // Fixed draws give the same pocket layout in each run, which the imgTable rows of kTexts rely
    // on.
    platform::setRandomSource([] { return 0.0f; });
    QStringList out;
    // Counts translators owned by the application: 0 expected for Japanese, 1 for English.
    out << line("translators", QString::number(app.findChildren<QTranslator *>().size()));
    {
        // The inner scope destroys the settings window before the board is set up.
        frmTitle t;
        out << line("frmTitle", t.windowTitle()) << line("frmTitle.Label1", t.Label1->text())
            << line("frmTitle.Frame1", t.Frame1->title()) << line("frmTitle.Frame2", t.Frame2->title())
            << line("frmTitle.cmdPlay", t.cmdPlay->text()) << line("frmTitle.cmdQuit", t.cmdQuit->text());
        for (int i = 0; i < 3; ++i) {
            // Named variables keep the bytes alive for the whole output statement, as line() takes
            // a bare char pointer. For i = 1 the keys are frmTitle.optDiff(1), the same with
            // #name, and frmTitle.optUtidome(1).
            const QByteArray diff = "frmTitle.optDiff(" + QByteArray::number(i) + ")";
            const QByteArray cap = "frmTitle.optUtidome(" + QByteArray::number(i) + ")";
            out << line(diff, t.optDiff[i]->text()) << line(diff + "#name", t.optDiff[i]->accessibleName())
                << line(cap, t.optUtidome[i]->text());
        }
    }

    // Difficulty and cap are set before the board is constructed. The cap of 100 is the second
    // number in the expected "10/100".
    Module1::diff = 0;
    Module1::utidome = 100;
    QStringList boxes;
    // Records the box texts in the order they open and answers at once, so nothing blocks. A
    // question gets Yes, which keeps the board in play for the steps that follow.
    platform::setMessageResponder([&boxes](const platform::MsgRequest &r) {
        boxes << r.text;
        return r.buttons == platform::MsgButtons::Ok ? platform::MsgAnswer::Ok : platform::MsgAnswer::Yes;
    });
    // Held by pointer so that it can be destroyed by hand before the real boxes open. The probe
    // below is built on this pointer and is not used after b.reset().
    auto b = std::make_unique<frmQuenlo>();
    const BoardProbe ui(b.get());
    // These are the captions of an untouched board, so they are read before the steps below change
    // the stake, the stock and the result.
    out << line("frmQuenlo", b->windowTitle()) << line("frmQuenlo.Label1", ui.Label1->text())
        << line("frmQuenlo.labTama", ui.labTama->text()) << line("frmQuenlo.labSlot", ui.labSlot->text())
        << line("frmQuenlo.Label2", ui.Label2->text()) << line("frmQuenlo.cmdShot", ui.cmdShot->text())
        << line("frmQuenlo.txtShotTama", ui.txtShotTama->text())
        << line("frmQuenlo.cmdTamaPlusMinus(0)", ui.cmdTamaPlusMinus[0]->text())
        << line("frmQuenlo.cmdTamaPlusMinus(1)", ui.cmdTamaPlusMinus[1]->text())
        << line("frmQuenlo.cmdShot#description", ui.cmdShot->accessibleDescription())
        << line("frmQuenlo.txtShotTama#name", ui.txtShotTama->accessibleName())
        << line("frmQuenlo.cmdTamaPlusMinus(0)#name", ui.cmdTamaPlusMinus[0]->accessibleName())
        << line("frmQuenlo.cmdTamaPlusMinus(1)#name", ui.cmdTamaPlusMinus[1]->accessibleName())
        << line("frmQuenlo.labTama#description", ui.labTama->accessibleDescription())
        << line("frmQuenlo.labMes#description", ui.labMes->accessibleDescription())
        << line("frmQuenlo.labSlot#description", ui.labSlot->accessibleDescription())
        << line("frmQuenlo.imgBall(0)#name", ui.imgBall[0]->accessibleName())
        << line("frmQuenlo.imgBall(9)#name", ui.imgBall[9]->accessibleName())
        << line("frmQuenlo.imgTable(0)#name", ui.imgTable[0]->accessibleName())
        << line("frmQuenlo.imgTable(5)#name", ui.imgTable[5]->accessibleName())
        << line("frmQuenlo.imgTable(9)#name", ui.imgTable[9]->accessibleName());
    for (int i = 0; i < 4; ++i)
        out << line(("frmQuenlo.imgSample(" + QByteArray::number(i) + ")#name").constData(),
                    ui.imgSample[i]->accessibleName());

    // Four boxes are provoked in a fixed order: stake 0, then stake 11 against the starting stock
    // of 10, then a stock of 100 that meets the cap, then a stock of 0. The order matters because
    // the texts are told apart by their index in boxes.
    ui.txtShotTama->setText(QStringLiteral("0"));
    emit ui.cmdShot->activated();
    ui.txtShotTama->setText(QStringLiteral("11"));
    emit ui.cmdShot->activated();
    ui.arrange([](Game::State &s) { s.tama = 100; });
    ui.checkResult();
    ui.arrange([](Game::State &s) { s.tama = 0; });
    ui.checkResult();
    // With any other count the index would no longer say which box is which. Nothing is written
    // then, and the parent reports the first of these keys as not shown.
    if (boxes.size() == 4)
        out << line("box: stake 0", boxes[0]) << line("box: stake above the stock", boxes[1])
            << line("box: won", boxes[2]) << line("box: lost", boxes[3]);

    // The launch button changes its caption while the slot runs. The mode is switched back before
    // the win below, which is settled as an ordinary shot.
    ui.modeSlot(true);
    out << line("frmQuenlo.cmdShot while the slot runs", ui.cmdShot->text());
    ui.modeSlot(false);
    // Puts a win pocket under the cell where the ball now rests, with one ball staked, so
    // checkPocket() settles a win without flying a ball.
    ui.arrange([](Game::State &s) {
        s.DAI[s.tamaPos] = rules::Win;
        s.shotTama = 1;
    });
    ui.checkPocket();
    out << line("frmQuenlo.labMes after a win", ui.labMes->text());
    b.reset();

    // The two kinds together give all the button rows: Yes and No from the first, OK from the
    // second.
    readRealBox(out, platform::MsgButtons::YesNo);
    readRealBox(out, platform::MsgButtons::Ok);

    // Encoded as UTF-8 by hand and written as raw bytes, so the Japanese comes through even when
    // the child runs under the C or POSIX locale.
    const QByteArray bytes = out.join(QLatin1Char('\n')).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // shownBy() takes any other exit code as a failed run and discards the output.
    return 0;
}

} // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data fills the rows for
// the slot of the same name, which then runs once for each row.
class tst_language : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void languageFor_data();
    void languageFor();
    void englishIsEmbeddedWhereTheGameLoadsIt();
    void japaneseLoadsNoTranslator();

    void windowsSpeakTheDesktopsLanguage_data();
    void windowsSpeakTheDesktopsLanguage();
    // Borrows the rows of the window test, so main() is held to the same environments as
    // installTranslation() called directly.
    void programStartsInTheDesktopsLanguage_data() { windowsSpeakTheDesktopsLanguage_data(); }
    void programStartsInTheDesktopsLanguage();

    void englishGameSettlesAsTheJapanese();
};

void tst_language::initTestCase()
{
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());
    // A box nobody answers would hang the suite.
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
}

// Runs after each data row, also after a failed one, so English chosen by one test does not leak
// into the next.
void tst_language::cleanup()
{
    platform::useLanguage(Language::Japanese);
    closeAllWindows();
}

// The rows pin one rule: the first entry whose language part is exactly en or ja decides, other
// languages are passed over, and a list with neither gives Japanese.
void tst_language::languageFor_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("expected");
    QTest::newRow("English alone") << QStringList{"en"} << Language::English;
    QTest::newRow("American English, as Qt lists it") << QStringList{"en-US", "en", "en-Latn-US"} << Language::English;
    QTest::newRow("English before Japanese") << QStringList{"en-GB", "ja-JP"} << Language::English;
    QTest::newRow("Japanese before English") << QStringList{"ja-JP", "ja", "en-US"} << Language::Japanese;
    QTest::newRow("Japanese alone") << QStringList{"ja"} << Language::Japanese;
    QTest::newRow("Japanese with its script") << QStringList{"ja-Jpan-JP", "en"} << Language::Japanese;
    // de-DE and de are skipped and en decides; falling back to Japanese at the first unknown entry
    // would fail this row.
    QTest::newRow("English after a language without a translation") << QStringList{"de-DE", "de", "en"}
                                                                     << Language::English;
    QTest::newRow("only languages without a translation") << QStringList{"de-DE", "fr"} << Language::Japanese;
    QTest::newRow("C locale") << QStringList{"C"} << Language::Japanese;
    QTest::newRow("POSIX locale") << QStringList{"POSIX"} << Language::Japanese;
    QTest::newRow("empty list") << QStringList{} << Language::Japanese;
    QTest::newRow("empty tag") << QStringList{""} << Language::Japanese;
    // The language part ends at an underscore as well as at a hyphen: en_GB.UTF-8 gives en.
    QTest::newRow("locale name with underscore and codeset") << QStringList{"en_GB.UTF-8"} << Language::English;
    QTest::newRow("upper case") << QStringList{"EN-us"} << Language::English;
    // A plain prefix test would read enm as English. It has to be skipped, so ja decides; the next
    // row is the mirror case.
    QTest::newRow("a language whose code starts with en") << QStringList{"enm", "ja"} << Language::Japanese;
    QTest::newRow("a language whose code starts with ja") << QStringList{"jam", "en"} << Language::English;
}

void tst_language::languageFor()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(Language, expected);
    QCOMPARE(platform::languageFor(uiLanguages), expected);
}

// Qt 6.8 names an embedded .qm by its path from its target's build folder,
// Qt 6.4 from the folder that asked for it: built from another folder than
// its target's, the English moved away from the one path the game loads.
void tst_language::englishIsEmbeddedWhereTheGameLoadsIt()
{
    QStringList embedded;
    // Walks the whole resource tree, not just the expected folder, so a file embedded under
    // another path turns up in the list.
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.qm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        embedded << it.next();
    // Comparing the full list proves two things at once: the file is at this path, and there is no
    // second .qm elsewhere.
    QCOMPARE(embedded, QStringList{QStringLiteral(":/i18n/quenlo_en.qm")});
}

// Japanese is the source: choosing it must leave no translator behind, and
// the game must read exactly as written even after English was in use.
void tst_language::japaneseLoadsNoTranslator()
{
    const QString source = QStringLiteral("玉を打つ！");
    // useLanguage() returns the language in effect, so a translation that failed to load would
    // show here.
    QCOMPARE(platform::useLanguage(Language::English), Language::English);
    // Shows that English really was in use; without it, getting the source text back below would
    // prove nothing about removal.
    QCOMPARE(QCoreApplication::translate("frmQuenlo", "玉を打つ！"), QStringLiteral("Launch!"));
    QCOMPARE(platform::useLanguage(Language::Japanese), Language::Japanese);
    QCOMPARE(QCoreApplication::translate("frmQuenlo", "玉を打つ！"), source);
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator *>().size(), 0);
}

// Each row lists NAME=value settings, and shownBy() clears the other language variables. The rows
// follow the usual order of precedence: LANGUAGE over LC_ALL over LANG.
void tst_language::windowsSpeakTheDesktopsLanguage_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Language>("expected");
    QTest::newRow("LANGUAGE=en") << QStringList{"LANGUAGE=en"} << Language::English;
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << Language::English;
    QTest::newRow("LC_ALL English over LANG Japanese") << QStringList{"LC_ALL=en_GB.UTF-8", "LANG=ja_JP.UTF-8"}
                                                       << Language::English;
    // LANGUAGE is a list in order of preference, parted by colons. German has no translation here,
    // so the second choice wins.
    QTest::newRow("LANGUAGE=de:en") << QStringList{"LANGUAGE=de:en", "LANG=de_DE.UTF-8"} << Language::English;
    QTest::newRow("LANGUAGE=ja") << QStringList{"LANGUAGE=ja"} << Language::Japanese;
    QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{"LANG=ja_JP.UTF-8"} << Language::Japanese;
    QTest::newRow("LANGUAGE=ja:en over LANG English") << QStringList{"LANGUAGE=ja:en", "LANG=en_US.UTF-8"}
                                                      << Language::Japanese;
    QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << Language::Japanese;
    QTest::newRow("LC_ALL=POSIX") << QStringList{"LC_ALL=POSIX"} << Language::Japanese;
    // An empty list still tests something: the child gets none of the four variables, even if the
    // shell running the tests has them set.
    QTest::newRow("no LANG at all") << QStringList{} << Language::Japanese;
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << Language::Japanese;
}

namespace {
// Runs a program offscreen under a desktop's language settings and reads its
// "key<TAB>text" lines.
QMap<QString, QString> shownBy(const QString &program, const QStringList &environment, const char *mode = nullptr)
{
    // Starts from the tester's environment, since the child may need its other variables, and then
    // replaces the part that concerns language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tester's own locale must go first, or a LANGUAGE set in the shell would override a row
    // that sets only LANG.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    // Splits at the first equals sign: LC_ALL=en_GB.UTF-8 gives LC_ALL and en_GB.UTF-8, and a
    // further equals sign would stay in the value.
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    // Only the dump needs a switch, because it shares its binary with the tests. The start-up
    // probe is run without one.
    if (mode)
        env.insert(QString::fromLatin1(mode), QStringLiteral("1"));
    // Lets the child run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(program, {});
    QMap<QString, QString> shown;
    // A timeout after 60 seconds, a crash or a non-zero exit all give an empty map, with the
    // child's error output passed on as a warning.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        qWarning("%s", child.readAllStandardError().constData());
        return shown;
    }
    // The key is what stands before the first tab and the text is all the rest. A control with an
    // empty text still gets an entry, which keeps "shown but empty" apart from "not shown".
    for (const QString &l : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        shown.insert(l.section(u'\t', 0, 0), l.section(u'\t', 1));
    return shown;
}

QString textOf(const char *key, Language language)
{
    // Linear search by exact key; a key that is not in the table gives a null string.
    for (const Text &t : kTexts)
        if (qstrcmp(t.key, key) == 0)
            return QString::fromUtf8(language == Language::English ? t.english : t.japanese);
    return {};
}
} // namespace

void tst_language::windowsSpeakTheDesktopsLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(Language, expected);

    // Runs this same binary again; the variable makes its main() take the dumpTexts() path instead
    // of running tests.
    const QMap<QString, QString> shown = shownBy(QCoreApplication::applicationFilePath(), environment, "QUENLO_DUMP_TEXTS");
    // A failed child is reported once here, rather than as a text that was not shown.
    QVERIFY(!shown.isEmpty());
    QStringList keys;
    for (const Text &t : kTexts) {
        const QString key = QString::fromUtf8(t.key);
        keys << key;
        const QString want = QString::fromUtf8(expected == Language::English ? t.english : t.japanese);
        QVERIFY2(shown.contains(key), qPrintable(key + QStringLiteral(" was not shown")));
        QVERIFY2(shown.value(key) == want,
                 qPrintable(QStringLiteral("%1: \"%2\", expected \"%3\"").arg(key, shown.value(key), want)));
    }
    // QMap hands out its keys sorted, so sorting the table's keys is enough to line the lists up.
    // The loop has already found each table key, so what can still fail here is a dumped key
    // without a row.
    QStringList dumped = shown.keys();
    keys.sort();
    QCOMPARE(dumped, keys);
}

namespace {
// Whole games by a fixed script: half-stock shots of varied charge, the slot
// stopped on set reels, each game end answered Yes. What it records is only
// what the rules decide, never a caption, so both languages must agree.
QStringList playScriptedGame(Language language)
{
    // The language is chosen before the board is built, so its captions and boxes speak it from
    // the start.
    platform::useLanguage(language);
    ScriptedRandom random;
    MessageLog log;
    // Queues twenty Yes answers for the end-of-game questions, so that play goes on into a new
    // game.
    log.answers.assign(20, platform::MsgAnswer::Yes);
    Module1::diff = 0;
    Module1::utidome = 100;
    // A QPointer turns null if the board is destroyed during play, which is why the loop tests b
    // again after the calls that can end a game.
    QPointer<frmQuenlo> b = new frmQuenlo;
    const BoardProbe ui(b);
    b->show();
    QStringList trace;
    for (int shot = 0; shot < 60 && b; ++shot) {
        // Half the stock in whole balls, but at least one: 10 gives 5, while 1 gives 0 and is
        // raised to 1, as a stake of 0 would be refused.
        ui.txtShotTama->setText(QString::number(qMax<int>(1, ui.state().tama / 2)));
        // Repeats what a mouse does to the button: press, lever ticks while held, release, then
        // the click. The ticks are called by hand, so the charge does not depend on the clock.
        emit ui.cmdShot->mouseDown();
        // Spreads the charge over 0 to 12 ticks without randomness: shot 1 gets 7, shot 2 gets 14
        // % 13 = 1, shot 3 gets 21 % 13 = 8.
        for (int tick = 0; tick < (shot * 7) % 13; ++tick)
            ui.timLever_Timer();
        emit ui.cmdShot->mouseUp();
        emit ui.cmdShot->activated();
        flyToRest(b);
        if (b && ui.state().slotOn) {
            // Odd shots repeat the first reel on the third, so they have at least a pair: shot 3
            // gives 3, 9, 3 and shot 5 gives 5, 5, 5. Even shots end in 7: shot 4 gives 4, 2, 7.
            random.reels(shot % 10, (shot * 3) % 10, shot % 2 ? shot % 10 : 7);
            // One spin takes the scripted reels; the activation after it stops the slot and
            // settles the bonus.
            ui.timSlot_Timer();
            emit ui.cmdShot->activated();
        }
        if (!b)
            break;
        // Boxes enter by their number, not their text, which differs by language. The number must
        // stay the last word of the line, because englishGameSettlesAsTheJapanese() reads it from
        // there.
        trace << QStringLiteral("%1: stock %2 at %3, %4 / %5 / %6, boxes %7")
                     .arg(shot)
                     .arg(ui.state().tama)
                     .arg(ui.state().tamaPos)
                     .arg(ui.labMes->text(), ui.labSlot->text(), ui.labTama->text())
                     .arg(log.boxes.size());
    }
    QStringList boxes;
    for (const auto &box : log.boxes)
        boxes << box.text;
    delete b.data();
    settle();
    trace << boxes.join(u'|'); // kept apart: the one line that must differ
    return trace;
}
} // namespace

// The child above installs the translation itself; the program's own main()
// must do so too. Its start-up runs here as the game itself, linked with a
// probe that reads the settings window once the loop runs and quits.
void tst_language::programStartsInTheDesktopsLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(Language, expected);

    // If the probe fails, the map is empty and the first comparison below fails.
    const QMap<QString, QString> shown = shownBy(QStringLiteral(QUENLO_STARTUP_PROBE), environment);
    QCOMPARE(shown.value(QStringLiteral("frmTitle")), textOf("frmTitle", expected));
    QCOMPARE(shown.value(QStringLiteral("frmTitle.Label1")), textOf("frmTitle.Label1", expected));
    QCOMPARE(shown.value(QStringLiteral("frmTitle.cmdPlay")), textOf("frmTitle.cmdPlay", expected));
}

void tst_language::englishGameSettlesAsTheJapanese()
{
    QStringList japanese = playScriptedGame(Language::Japanese);
    QStringList english = playScriptedGame(Language::English);
    // Takes the box texts off both traces, leaving only lines that have to be equal.
    const QString japaneseBox = japanese.takeLast();
    const QString englishBox = english.takeLast();
    // The script must reach game ends, or the comparison proves little; the
    // boxes that ended them must each speak their own language.
    QVERIFY(japanese.last().section(u' ', -1).toInt() > 0);
    QVERIFY2(japaneseBox.contains(QStringLiteral("もう一度しますか？")), qPrintable(japaneseBox));
    QVERIFY2(englishBox.contains(QStringLiteral("Play again?")), qPrintable(englishBox));
    // Kana, kanji and full-width forms lie at U+3000 and above; も, for example, is U+3082. A
    // single untranslated sentence among the English boxes is caught even when the others are
    // right.
    QVERIFY2(std::none_of(englishBox.cbegin(), englishBox.cend(), [](QChar c) { return c.unicode() >= 0x3000; }),
             qPrintable(englishBox));
    // Compares shot by shot: result, stock, ball position, labels and number of boxes.
    QCOMPARE(english, japanese);
}

// Written out instead of QTEST_MAIN because the binary has two roles, test suite and text-dumping
// child.
int main(int argc, char *argv[])
{
    // Decided before any QApplication exists: dumpTexts() creates its own, and a process can hold
    // only one.
    if (qEnvironmentVariableIsSet("QUENLO_DUMP_TEXTS"))
        return dumpTexts(argc, argv);
    QApplication app(argc, argv);
    tst_language test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
