// SPDX-License-Identifier: MIT
// Linked with the game's own main(): once main() has set everything up and
// its loop runs, prints what the first window says, the size it is drawn
// at and which of Qt's warnings get through, one "key<TAB>text" line each,
// and quits the way the quit button does.

#include "frmTitle.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

// On X11 the window's class is read back from the X server.
#if defined(QUENLO_HAS_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#define QUENLO_READS_X11 1
#endif

namespace {

// The class the X server holds for a window (the second string of its
// WM_CLASS), which a desktop matches to the desktop entry; empty off X11.
QString x11Class(QWidget *w)
{
#ifdef QUENLO_READS_X11
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t *c = x11->connection();
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    if (!reply)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return QString::fromLocal8Bit(value.split('\0').value(1));
#else
    Q_UNUSED(w);
    return {};
#endif
}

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
                << QStringLiteral("frmTitle.Label1.face\t") + QFontInfo(t->Label1->font()).family()
                << QStringLiteral("frmTitle.picture\t%1x%2").arg(picture(t).width()).arg(picture(t).height())
                << QStringLiteral("frmTitle.x11class\t") + x11Class(t);
    // Whether what Qt draws in the application's font (the title bars Qt
    // draws on Wayland, in a face that may hold no kana) takes what its face
    // lacks from others.
    out << QStringLiteral("application.font.merging\t%1")
               .arg(QLatin1String(QApplication::font().styleStrategy() & QFont::NoFontMerging ? "off" : "on"));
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
