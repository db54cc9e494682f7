// SPDX-License-Identifier: MIT
// Pictures of both windows for the README, drawn offscreen. The draws are
// seeded so the board comes out the same on every run and the committed
// pictures change only when the windows do.
//
//   quenlo_shoot_windows OUTDIR [SCALE] [en]
// writes OUTDIR/settings.png, OUTDIR/board.png and OUTDIR/help.png, or
// settings@2x.png and board@2x.png for a scale of 2; with en, the English face
// as settings-en.png, board-en.png and help-en.png. The language is the
// argument's, never the desktop's.

#include "boardprobe.h"
#include "fonts.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "gamebutton.h"
#include "help.h"
#include "language.h"
#include "messagebox.h"
#include "module1.h"
#include "random.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: quenlo_shoot_windows OUTDIR [SCALE] [en]\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
    if (scale < 1) {
        std::fputs("quenlo_shoot_windows: the scale is a whole number from 1\n", stderr);
        return 2;
    }
    const bool english = argc > 3 && std::strcmp(argv[3], "en") == 0;
    if (argc > 3 && !english) {
        std::fputs("quenlo_shoot_windows: the one other language is en\n", stderr);
        return 2;
    }
    // Before the application: Qt reads it once, at start.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    if (english && platform::useLanguage(platform::Language::English) != platform::Language::English) {
        std::fputs("quenlo_shoot_windows: the English translation did not load\n", stderr);
        return 1;
    }
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());
    std::mt19937 engine(7);
    platform::setRandomSource([&engine] { return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f); });
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::Ok; });

    const QString suffix = (english ? QStringLiteral("-en") : QString())
                           + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
    auto save = [&](QWidget *w, const char *name) {
        w->show();
        const QString path = QStringLiteral("%1/%2%3.png").arg(out, QLatin1String(name), suffix);
        if (!w->grab().save(path)) {
            std::fprintf(stderr, "quenlo_shoot_windows: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    };

    frmTitle title;
    if (!save(&title, "settings"))
        return 1;

    Module1::diff = 0;
    Module1::utidome = 100;
    frmQuenlo board;
    // One shot played out, so the picture shows a result and a moved ball:
    // the launch button's own signals, the way a pointer raises them.
    const BoardProbe probe(&board);
    probe.txtShotTama->setText(QStringLiteral("3"));
    emit probe.cmdShot->mouseDown();
    for (int i = 0; i < 3; ++i)
        probe.timLever_Timer();
    emit probe.cmdShot->mouseUp();
    emit probe.cmdShot->activated();
    while (probe.timTama->isActive())
        probe.timTama_Timer();
    if (!save(&board, "board"))
        return 1;
    // The help at its own size; a text page gains nothing drawn at a scale of 2.
    if (scale != 1)
        return 0;
    help::show();
    return save(help::openWindow(), "help") ? 0 : 1;
}
