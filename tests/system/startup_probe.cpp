// SPDX-License-Identifier: MIT
// Linked with the game's own main(): once main() has set everything up and
// its loop runs, prints what the first window says, the size it is drawn
// at and which of Qt's warnings get through, one "key<TAB>text" line each,
// and quits the way the quit button does.

#include "frmTitle.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// The window drawn as on the screen, in device pixels.
QSize picture(QWidget *w)
{
    return w->grab().toImage().size();
}

void report()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<frmTitle *>(w); t && t->isVisible())
            out << QStringLiteral("frmTitle\t") + t->windowTitle() << QStringLiteral("frmTitle.Label1\t") + t->Label1->text()
                << QStringLiteral("frmTitle.cmdPlay\t") + t->cmdPlay->text()
                << QStringLiteral("frmTitle.picture\t%1x%2").arg(picture(t).width()).arg(picture(t).height());
    // Which of Qt's warnings the program lets through to its standard error.
    for (const char *category :
         {"default", "qt.accessibility.atspi", "qt.accessibility.core", "qt.accessibility.cache", "qt.qpa.xcb"})
        out << QStringLiteral("journal.%1\t%2")
                   .arg(QLatin1String(category), QLatin1String(QLoggingCategory(category).isWarningEnabled() ? "on" : "off"));
    const QByteArray bytes = out.join(QLatin1Char('\n')).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    QCoreApplication::quit();
}

// Runs inside QApplication's constructor, before main() goes on: the report
// waits for the event loop.
void attach()
{
    QTimer::singleShot(0, qApp, &report);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(attach)
