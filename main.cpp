// SPDX-License-Identifier: MIT
#include "commandline.h"
#include "fonts.h"
#include "frmTitle.h"
#include "language.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (const auto status = commandline::handle(argc, argv))
        return *status;

    // Without a display Qt aborts with a long plugin message; say what is wrong instead.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fputs("quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlo"));
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/assets/bonus.xpm"))));
    platform::installTranslation();
    platform::installFontSubstitutions();
    QApplication::setFont(platform::windowDefaultFont());

    frmTitle::open();
    const int rc = QApplication::exec();

    // The quit button ends the loop with the settings window still open.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (!w->parentWidget())
            delete w;
    return rc;
}
