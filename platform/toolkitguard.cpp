// SPDX-License-Identifier: MIT
#include "toolkitguard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

struct Guard
{
    std::optional<QString> platformArg, displayArg;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
    bool holding = false;
    // Qt ends the program right after a message it was told to make fatal:
    // held back, it would end it without a word.
    bool warningsAreFatal = false;
};

Guard &guard()
{
    static Guard g;
    return g;
}

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

QString quoted(const QString &s)
{
    return u'\'' + s + u'\'';
}

QString xDisplay()
{
    if (const auto &named = guard().displayArg)
        return QStringLiteral("the X display ") + quoted(*named);
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        return QStringLiteral("the X display (DISPLAY is not set)");
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("the X display (DISPLAY is set but empty)");
    return QStringLiteral("the X display ") + quoted(display);
}

QString waylandDisplay()
{
    // The name a Wayland client connects to when none is given; an empty one
    // it takes as it is.
    if (!qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return QStringLiteral("the Wayland display 'wayland-0'");
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("the Wayland display (WAYLAND_DISPLAY is set but empty)");
    return QStringLiteral("the Wayland display ") + quoted(display);
}

// The platforms Qt tries when none is named, in its order.
QString defaultPlatforms()
{
#ifdef Q_OS_WIN
    return QStringLiteral("windows");
#else
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                         || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    return wayland ? QStringLiteral("wayland;xcb") : QStringLiteral("xcb");
#endif
}

// What Qt failed to open, as the end of a sentence.
QString whatFailed()
{
    QString platforms = guard().platformArg.value_or(qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (platforms.isEmpty())
        platforms = defaultPlatforms();
    QStringList failed;
    for (const QString &platform : platforms.split(u';', Qt::SkipEmptyParts)) {
        // A platform may carry options: "xcb:nograb".
        const QString name = platform.section(u':', 0, 0);
        if (name == QLatin1String("xcb"))
            failed << xDisplay();
        else if (name.startsWith(QLatin1String("wayland")))
            failed << waylandDisplay();
        else
            failed << QStringLiteral("the platform ") + quoted(platform);
    }
    failed.removeDuplicates();
    return failed.join(QLatin1String(" nor "));
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Guard &g = guard();
    if (!g.holding) {
        g.previous(type, context, text);
        return;
    }
    // Before its platform is open, the one fatal message Qt has is that it
    // could open none.
    if (type == QtFatalMsg) {
        say(QStringLiteral("quenlo: cannot open %1\n").arg(whatFailed()).toLocal8Bit());
        // Nothing of the half-made application is to be cleaned up.
        std::_Exit(1);
    }
    if (g.warningsAreFatal) {
        g.previous(type, context, text);
        return;
    }
    g.held.push_back({type, context.file, context.function, context.category, context.line, text});
}

const char *orNull(const QByteArray &bytes)
{
    return bytes.isNull() ? nullptr : bytes.constData();
}

// Run by the application's constructor once the platform is open.
void release()
{
    Guard &g = guard();
    if (!g.holding)
        return;
    g.holding = false;
    // A handler installed after this one stays.
    if (const QtMessageHandler current = qInstallMessageHandler(g.previous); current != &holdOrEnd)
        qInstallMessageHandler(current);
    for (const HeldMessage &m : std::exchange(g.held, {})) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
        g.previous(m.type, context, m.text);
    }
}

void dropUnusableScale()
{
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    // Empty is as good as unset, for Qt as for most programs.
    if (value.isEmpty())
        return;
    bool ok = false;
    const double factor = value.toDouble(&ok);
    if (ok && std::isfinite(factor) && factor > 0)
        return;
    say("quenlo: QT_SCALE_FACTOR=" + value + " is not a positive number: ignored\n");
    qunsetenv("QT_SCALE_FACTOR");
}

} // namespace

void guardToolkitStart(const std::optional<QString> &platformArg, const std::optional<QString> &displayArg)
{
    dropUnusableScale();
    Guard &g = guard();
    g.platformArg = platformArg;
    g.displayArg = displayArg;
    if (g.holding || QCoreApplication::instance())
        return;
    g.holding = true;
    g.warningsAreFatal = qEnvironmentVariableIsSet("QT_FATAL_WARNINGS")
                         || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
    g.previous = qInstallMessageHandler(&holdOrEnd);
    qAddPreRoutine(&release);
}

} // namespace platform
