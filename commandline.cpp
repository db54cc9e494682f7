// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "console.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// One table feeds both the parser and the help, so they cannot drift apart.
// The manual page (packaging/quenlo.6.in) lists the same options; a test holds
// the two side by side.
struct Option
{
    const char16_t *shortName;
    const char16_t *longName;
    const char16_t *english;
    const char16_t *japanese;
};

constexpr Option kHelp{u"h", u"help", u"show this help and exit", u"この説明を表示して終了する"};
constexpr Option kVersion{u"v", u"version", u"show the version and exit", u"バージョンを表示して終了する"};
constexpr Option kOptions[] = {kHelp, kVersion};

// The status of a wrong command line, apart from the game's own failures.
constexpr int kUsageError = 2;

// Qt's own options, which QApplication takes out of the command line itself:
// a session manager restarts the game with "-session <id>", and a player may
// choose the platform, the display or the style. Qt reads each with one dash
// or two and its value as the next argument; only the styles and the QML
// debugger take "=value" as well. The X11 ones are read by the xcb platform.
enum class Value { None, Next, NextOrAttached, Attached };
struct ToolkitOption
{
    const char16_t *name;
    Value value;
};
constexpr ToolkitOption kToolkitOptions[] = {
    // Every Qt program
    {u"platform", Value::Next}, {u"platformpluginpath", Value::Next}, {u"platformtheme", Value::Next},
    {u"plugin", Value::Next}, {u"qmljsdebugger", Value::Attached}, {u"qwindowgeometry", Value::Next},
    {u"qwindowicon", Value::Next}, {u"qwindowtitle", Value::Next}, {u"reverse", Value::None},
    {u"session", Value::Next}, {u"testability", Value::None},
    // Widgets
    {u"style", Value::NextOrAttached}, {u"stylesheet", Value::NextOrAttached}, {u"widgetcount", Value::None},
    // X11
    {u"display", Value::Next}, {u"name", Value::Next}, {u"geometry", Value::Next}, {u"title", Value::Next},
    {u"icon", Value::Next}, {u"visual", Value::Next}, {u"nograb", Value::None}, {u"dograb", Value::None},
};

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QCommandLineOption toParserOption(const Option &o)
{
    return QCommandLineOption({s(o.shortName), s(o.longName)}, s(o.english));
}

QString helpText()
{
    QString text = QStringLiteral(
        "Usage: quenlo [OPTION]\n"
        "使い方: quenlo [オプション]\n"
        "\n"
        "Quenlo (クエンロゲーム), a ball launching game of skill and chance.\n"
        "With no option it opens its settings window; it needs a desktop session.\n"
        "腕と運の玉打ちゲームです。オプションなしで初期設定の画面を開きます。\n"
        "デスクトップのセッションが必要です。\n"
        "\n"
        "Options / オプション:\n");
    for (const Option &o : kOptions) {
        const QString names = QStringLiteral("  -%1, --%2").arg(s(o.shortName), s(o.longName));
        text += names.leftJustified(17) + s(o.english) + u'\n';
        text += QString(17, u' ') + s(o.japanese) + u'\n';
    }
    text += QStringLiteral(
        "\n"
        "Qt's own options (-platform, -display, -session, -style...) are passed on to Qt.\n"
        "Qt の標準オプション（-platform、-display、-session、-style など）はそのまま Qt に渡します。\n");
    text += QStringLiteral(
        "\n"
        "How to play and the keys / 遊び方とキー操作: ");
    text += platform::manualPointer();
    text += QStringLiteral("\nHome page / ホームページ: " QUENLO_HOMEPAGE "\n");
    return text;
}

void print(std::FILE *to, const QString &text)
{
    platform::writeText(to, text);
}

int usageError(const QString &error)
{
    print(stderr, QStringLiteral("quenlo: %1\n\n").arg(error) + helpText());
    return kUsageError;
}

// The command line with Qt's options and their values taken out, as Qt will
// take them; what is left is the game's.
struct Split
{
    QStringList ours;
    commandline::ToolkitChoice toolkit;
    QString error;
};

Split split(int argc, char *argv[])
{
    Split split;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype dashes = i == 0 ? 0 : arg.startsWith(u"--") ? 2 : arg.startsWith(u'-') ? 1 : 0;
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = arg.mid(dashes, equals < 0 ? -1 : equals - dashes);
        const auto *o = std::find_if(std::begin(kToolkitOptions), std::end(kToolkitOptions),
                                     [&](const ToolkitOption &t) { return dashes && name == s(t.name); });
        if (o == std::end(kToolkitOptions)) {
            split.ours << arg;
            continue;
        }
        const QString option = arg.left(dashes + name.size());
        if (equals >= 0) {
            // Qt would leave "--platform=wayland" where it is, and the game
            // would start on another platform than the one asked for.
            if (o->value != Value::NextOrAttached && o->value != Value::Attached)
                split.error = QStringLiteral("Unexpected value after '%1'.").arg(option);
        } else if (o->value == Value::Attached) {
            split.error = QStringLiteral("Missing value after '%1='.").arg(option);
        } else if (o->value != Value::None && ++i >= argc) {
            split.error = QStringLiteral("Missing value after '%1'.").arg(option);
        }
        if (!split.error.isEmpty())
            return split;
        if (name == u"platform")
            split.toolkit.platform = QString::fromLocal8Bit(argv[i]);
        else if (name == u"display")
            split.toolkit.display = QString::fromLocal8Bit(argv[i]);
    }
    return split;
}

} // namespace

bool commandline::namesDisplay(int argc, char *argv[])
{
    const commandline::ToolkitChoice named = split(argc, argv).toolkit;
    return named.platform || named.display;
}

commandline::ToolkitChoice commandline::toolkitChoice(int argc, char *argv[])
{
    return split(argc, argv).toolkit;
}

std::optional<int> commandline::handle(int argc, char *argv[])
{
    const Split toolkit = split(argc, argv);
    if (!toolkit.error.isEmpty())
        return usageError(toolkit.error);
    const QStringList &arguments = toolkit.ours;

    QCommandLineParser parser;
    // "-version" is read as one word, not as -v -e -r...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option &o : kOptions)
        parser.addOption(toParserOption(o));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(extra.constFirst()));

    if (parser.isSet(s(kHelp.longName))) {
        print(stdout, helpText());
        return 0;
    }
    if (parser.isSet(s(kVersion.longName))) {
        print(stdout, QStringLiteral("quenlo " QUENLO_VERSION "\n"));
        return 0;
    }
    return std::nullopt;
}
