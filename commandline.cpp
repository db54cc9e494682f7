// SPDX-License-Identifier: MIT
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>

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
        "How to play and the keys / 遊び方とキー操作: man 6 quenlo\n"
        "Home page / ホームページ: " QUENLO_HOMEPAGE "\n");
    return text;
}

void print(std::FILE *to, const QString &text)
{
    std::fputs(text.toUtf8().constData(), to);
}

int usageError(const QString &error)
{
    print(stderr, QStringLiteral("quenlo: %1\n\n").arg(error) + helpText());
    return kUsageError;
}

} // namespace

std::optional<int> commandline::handle(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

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
