// SPDX-License-Identifier: MIT
// How the game meets the desktop: the name it gives its windows, the window
// system it asks Qt for, and the titles Qt draws in the desktop's own face.
// The whole of it on GNOME itself is tests/gnome (sh quenlo.sh gnome).

#include "desktop.h"
#include "fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QtTest>

#include <vector>

namespace {

// The variables a test may change. init() saves them, cleanup() puts them back and each platform
// request starts with all of them unset, so a variable used in a row has to be listed here or it
// leaks into later rows.
const char *const kSessionVariables[] = {"XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "DISPLAY",
                                         "QT_QPA_PLATFORM"};

bool hasPlugin(const QString &folder, const QString &pattern)
{
    // A folder that does not exist lists no files, so a missing plugin folder counts as a missing
    // plugin.
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1Char('/') + folder);
    return !dir.entryList({pattern}, QDir::Files).isEmpty();
}

// Qt's Wayland plugin draws GNOME's own title bar where it ships its
// "adwaita" decoration; where it does, the game stays on Wayland.
bool qtShipsGnomeDecoration()
{
    return hasPlugin(QStringLiteral("wayland-decoration-client"), QStringLiteral("*adwaita*"));
}

// Qt's Wayland client tells the compositor that a box is modal where its
// xdg-shell plugin speaks xdg_dialog_v1, whose interface name it then holds.
bool qtSpeaksXdgDialog()
{
    QFile plugin(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                 + QStringLiteral("/wayland-shell-integration/libxdg-shell.so"));
    // Searches the raw bytes of the library for the interface name. A file that cannot be opened
    // counts as not speaking it.
    return plugin.open(QIODevice::ReadOnly) && plugin.readAll().contains("xdg_wm_dialog_v1");
}

// Sets the session's variables, NAME=VALUE, the others unset, and builds an argv.
std::vector<char *> session(const QByteArrayList &environment, QByteArrayList &words)
{
    // Cleared first, so the outcome depends on the row and not on the desktop the suite happens to
    // run on.
    for (const char *name : kSessionVariables)
        qunsetenv(name);
    for (const QByteArray &e : environment) {
        // Splits at the first equals sign, which every entry must have: "DISPLAY=:0" has it at 7,
        // giving the name DISPLAY and the value ":0". "QT_QPA_PLATFORM=" gives an empty value,
        // which is set and not the same as unset.
        const qsizetype eq = e.indexOf('=');
        qputenv(e.left(eq).constData(), e.mid(eq + 1));
    }
    std::vector<char *> argv;
    // The pointers lead into the caller's byte arrays, so words must outlive the argv and stay
    // unchanged while it is in use.
    for (QByteArray &w : words)
        argv.push_back(w.data());
    // The closing null of a C argv. It is not part of the count, so callers pass words.size() and
    // not argv.size().
    argv.push_back(nullptr);
    return argv;
}

// The dark pixels of a text drawn black on white.
int ink(const QFont &font, const QString &text)
{
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    // Ends the painting before the pixels are read.
    p.end();
    // Counts pixels darker than the middle of the 0 to 255 grey range, so the faint edges of
    // smoothed glyphs are left out. A text that draws nothing gives 0.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

// The tests change state that belongs to the whole process, the environment and the application
// font, so init() and cleanup() run around each test, and around each row of those with data.
class tst_desktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowsCarryTheDesktopEntrysId();
    void platformRequest_data();
    void platformRequest();
    void everyQtBeforeSixEightGoesThroughXWaylandOnGnomeAndPlasma_data();
    void everyQtBeforeSixEightGoesThroughXWaylandOnGnomeAndPlasma();
    void platformRequestOnPlasma_data();
    void platformRequestOnPlasma();
    void titlesDrawnInAFaceWithoutKana_data();
    void titlesDrawnInAFaceWithoutKana();

private:
    // Name and former value of each session variable. A null value stands for one that was not
    // set.
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

void tst_desktop::init()
{
    m_saved.clear();
    for (const char *name : kSessionVariables)
        m_saved.emplace_back(name, qgetenv(name));
}

void tst_desktop::cleanup()
{
    // Tests for null and not for empty, so a variable that was set to nothing goes back as set to
    // nothing.
    for (const auto &[name, value] : m_saved)
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    QApplication::setFont(QFont());
}

void tst_desktop::windowsCarryTheDesktopEntrysId()
{
    // GNOME finds the entry, its name and its icon by the app id alone.
    char name[] = "quenlo";
    char *argv[] = {name, nullptr};
    platform::prepareDesktopSession(1, argv);
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(QUENLO_APP_ID));
}

void tst_desktop::platformRequest_data()
{
    QTest::addColumn<QByteArrayList>("environment"); // NAME=VALUE, the rest unset
    QTest::addColumn<QByteArrayList>("arguments");
    // True is not yet the expected answer: platformRequest() turns it into "xcb;wayland" only
    // where the installed Qt lacks the adwaita decoration, and otherwise expects an empty request.
    QTest::addColumn<bool>("xwaylandFirst"); // where Qt draws no GNOME title bar of its own

    const QByteArrayList gnome{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0",
                               "DISPLAY=:0"};
    QTest::newRow("GNOME on Wayland") << gnome << QByteArrayList{} << true;
    // XDG_CURRENT_DESKTOP is a list parted by colons, and GNOME counts wherever it stands in it.
    QTest::newRow("Ubuntu's GNOME") << QByteArrayList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME", "XDG_SESSION_TYPE=wayland",
                                                      "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                    << QByteArrayList{} << true;
    // No session type here: WAYLAND_DISPLAY alone is enough to tell a Wayland session. The row
    // after this one checks the reverse.
    QTest::newRow("GNOME Classic") << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME-Classic:GNOME",
                                                     "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                   << QByteArrayList{} << true;
    QTest::newRow("session type alone") << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland",
                                                          "DISPLAY=:1"}
                                        << QByteArrayList{} << true;
    QTest::newRow("GNOME on X11") << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
                                  << QByteArrayList{} << false;
    // The name only begins with GNOME. List entries have to match whole, so this one does not
    // count.
    QTest::newRow("a desktop named like GNOME") << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME-Flashback",
                                                                  "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                                << QByteArrayList{} << false;
    // Without DISPLAY there is no X server to reach, so nothing is asked for.
    QTest::newRow("no XWayland") << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland",
                                                   "WAYLAND_DISPLAY=wayland-0"}
                                 << QByteArrayList{} << false;
    QTest::newRow("the player's QT_QPA_PLATFORM") << gnome + QByteArrayList{"QT_QPA_PLATFORM=wayland"}
                                                  << QByteArrayList{} << false;
    // Set but empty counts as no choice by the player, unlike the row above.
    QTest::newRow("an empty QT_QPA_PLATFORM") << gnome + QByteArrayList{"QT_QPA_PLATFORM="} << QByteArrayList{} << true;
    QTest::newRow("the player's -platform") << gnome << QByteArrayList{"-platform", "wayland"} << false;
    QTest::newRow("the player's --platform") << gnome << QByteArrayList{"--platform", "wayland"} << false;
    // An argument that does not choose a platform must not be taken for one that does.
    QTest::newRow("another option") << gnome << QByteArrayList{"-reverse"} << true;
}

void tst_desktop::platformRequest()
{
    QFETCH(QByteArrayList, environment);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, xwaylandFirst);
    for (const char *name : kSessionVariables)
        qunsetenv(name);
    for (const QByteArray &e : environment) {
        const qsizetype eq = e.indexOf('=');
        qputenv(e.left(eq).constData(), e.mid(eq + 1));
    }
    QByteArrayList words{"quenlo"};
    words += arguments;
    std::vector<char *> argv;
    // Taken only once words is complete, since appending to the list later could move the strings
    // these pointers lead to.
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    // Only the true rows depend on what the plugin can do. The false ones expect an empty request
    // either way and run without it.
    if (xwaylandFirst && !hasPlugin(QStringLiteral("platforms"), QStringLiteral("*wayland*")))
        QSKIP("Qt's Wayland plugin (qt6-wayland) is not installed: which title bar it draws is unknown");
    // Qt tries the platforms of such a list from left to right, so Wayland remains as the fallback
    // when xcb cannot start.
    const QByteArray expected = xwaylandFirst && !qtShipsGnomeDecoration() ? "xcb;wayland" : "";
    QCOMPARE(platform::platformRequest(int(words.size()), argv.data()), expected);
}

void tst_desktop::everyQtBeforeSixEightGoesThroughXWaylandOnGnomeAndPlasma_data()
{
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<QVersionNumber>("qt");
    QTest::addColumn<bool>("xwaylandFirst");
    // Qt's Wayland plugin draws GNOME's own title bar ("adwaita") and tells
    // KWin of a modal box (xdg_dialog_v1) from 6.8 on; every release before
    // it has neither. The suite runs on 6.4 or 6.8, so the releases between
    // are given.
    for (const char *desktop : {"GNOME", "KDE"}) {
        // 6.7.3 is the last release here that still goes through XWayland, and 6.8.0 below the
        // first that does not.
        for (const char *release : {"6.4.2", "6.5.0", "6.6.3", "6.7.3"})
            QTest::addRow("%s, Qt %s", desktop, release)
                << QByteArray(desktop) << QVersionNumber::fromString(QLatin1String(release)) << true;
        // 7.0.0 guards against comparing the minor number alone, where 0 would count as older than
        // 8.
        for (const char *release : {"6.8.0", "6.8.2", "6.9.1", "7.0.0"})
            QTest::addRow("%s, Qt %s", desktop, release)
                << QByteArray(desktop) << QVersionNumber::fromString(QLatin1String(release)) << false;
    }
}

void tst_desktop::everyQtBeforeSixEightGoesThroughXWaylandOnGnomeAndPlasma()
{
    QFETCH(QByteArray, desktop);
    QFETCH(QVersionNumber, qt);
    QFETCH(bool, xwaylandFirst);
    QByteArrayList words{"quenlo"};
    std::vector<char *> argv = session(
        {"XDG_CURRENT_DESKTOP=" + desktop, "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"},
        words);
    // The version is handed in, so the expected value follows from the row alone. No installed
    // plugin is looked up and no row is skipped, unlike in the two other platform tests.
    QCOMPARE(platform::platformRequest(int(words.size()), argv.data(), qt),
             QByteArray(xwaylandFirst ? "xcb;wayland" : ""));
}

void tst_desktop::platformRequestOnPlasma_data()
{
    QTest::addColumn<QByteArrayList>("environment"); // NAME=VALUE, the rest unset
    QTest::addColumn<QByteArrayList>("arguments");
    // As in the GNOME table, true still depends on the installed Qt, but here on xdg_dialog_v1 and
    // not on the title bar.
    QTest::addColumn<bool>("xwaylandFirst"); // where Qt's Wayland client tells KWin of no modal box

    const QByteArrayList plasma{"XDG_CURRENT_DESKTOP=KDE", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0",
                                "DISPLAY=:1"};
    QTest::newRow("Plasma on Wayland") << plasma << QByteArrayList{} << true;
    QTest::newRow("Plasma with WAYLAND_DISPLAY alone")
        << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << QByteArrayList{}
        << true;
    QTest::newRow("Plasma on X11") << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
                                   << QByteArrayList{} << false;
    QTest::newRow("Plasma without XWayland")
        << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0"}
        << QByteArrayList{} << false;
    QTest::newRow("the player's QT_QPA_PLATFORM") << plasma + QByteArrayList{"QT_QPA_PLATFORM=wayland"}
                                                  << QByteArrayList{} << false;
    QTest::newRow("the player's -platform") << plasma << QByteArrayList{"-platform", "wayland"} << false;
    // KDE too must match a whole entry of the list, not just its beginning.
    QTest::newRow("a desktop named like KDE") << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE-Neon",
                                                                "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}
                                              << QByteArrayList{} << false;
}

void tst_desktop::platformRequestOnPlasma()
{
    QFETCH(QByteArrayList, environment);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, xwaylandFirst);
    QByteArrayList words{"quenlo"};
    // Appended before session() takes its pointers into words.
    words += arguments;
    std::vector<char *> argv = session(environment, words);
    if (xwaylandFirst && !hasPlugin(QStringLiteral("platforms"), QStringLiteral("*wayland*")))
        QSKIP("Qt's Wayland plugin (qt6-wayland) is not installed: whether it tells KWin of modal boxes is unknown");
    // On an installed Qt whose shell plugin names the dialog interface, even the true rows expect
    // an empty request.
    const QByteArray expected = xwaylandFirst && !qtSpeaksXdgDialog() ? "xcb;wayland" : "";
    QCOMPARE(platform::platformRequest(int(words.size()), argv.data()), expected);
}

void tst_desktop::titlesDrawnInAFaceWithoutKana_data()
{
    QTest::addColumn<QString>("title");
    // One title is all kanji and the other all katakana, so both scripts are tried.
    QTest::newRow("settings") << QStringLiteral("初期設定");
    QTest::newRow("board") << QStringLiteral("クエンロゲーム");
}

void tst_desktop::titlesDrawnInAFaceWithoutKana()
{
    // A title bar Qt draws names the desktop's face (GNOME's Cantarell) and
    // leaves the rest to the application's font, as a painter does.
    QFETCH(QString, title);
    QString latinOnly;
    // Which faces are installed differs between machines, so the test takes the first one that has
    // Latin but no Japanese.
    const QStringList families = QFontDatabase::families(QFontDatabase::Latin);
    for (const QString &family : families)
        if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) {
            latinOnly = family;
            break;
        }
    // With no such face nothing would have to be substituted, and the test would prove nothing.
    if (latinOnly.isEmpty())
        QSKIP("every installed face holds kana");
    // Both steps come before the title is drawn, since the missing glyphs have to come from the
    // substitutions or the application's font.
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());
    // A title without glyphs would leave the image white and score 0. The message names the face,
    // as it depends on the machine.
    QVERIFY2(ink(QFont(latinOnly), title) > 50, qPrintable(latinOnly));
}

QTEST_MAIN(tst_desktop)
#include "tst_desktop.moc"
