// SPDX-License-Identifier: MIT
#include "commandline.h"
#include "console.h"
#include "desktop.h"
#include "fonts.h"
#include "frmTitle.h"
#include "journal.h"
#include "language.h"
#include "lifetime.h"
#include "toolkitguard.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

// The crown, compiled in: QPixmap reads an XPM array straight into an image,
// with none of the image reader's search for a format (0.3 % of the start-up).
#include "assets/bonus.xpm"

int main(int argc, char *argv[])
{
    // Only an argument can ask for an answer on the console.
    if (argc > 1)
        platform::useParentConsole();
    if (const auto status = commandline::handle(argc, argv))
        return *status;

    // Without a display Qt aborts with a long plugin message; say what is wrong instead.
    if (!platform::desktopSessionFound() && !commandline::namesDisplay(argc, argv)) {
        std::fputs("quenlo: the game needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)\n", stderr);
        return 1;
    }
    const auto toolkit = commandline::toolkitChoice(argc, argv);
    platform::guardToolkitStart(toolkit.platform, toolkit.display);

    platform::keepJournalQuiet();
    platform::prepareDesktopSession(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlo"));
    QApplication::setWindowIcon(QIcon(QPixmap(bonus)));
    platform::installTranslation();
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());

    frmTitle::open();
    return platform::runUntilQuit();
}
