// SPDX-License-Identifier: MIT
// Started with -reverse, one of Qt's options a player may pass, an
// application lays itself out right to left. The two game windows place every
// control in pixels from the left and read left to right: set up as the
// game's main() sets up, they look exactly as they do left to right, caption
// for caption and indicator for indicator.

#include "boardprobe.h"
#include "fonts.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "language.h"
#include "module1.h"
#include "random.h"

#include <QApplication>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

enum class Shown { Settings, Board, Slot };

bool g_reversedByQt = false;

// A fresh window, shown, as a picture.
QImage picture(Shown shown)
{
    std::unique_ptr<QWidget> window;
    if (shown == Shown::Settings) {
        window = std::make_unique<frmTitle>();
    } else {
        auto board = std::make_unique<frmQuenlo>();
        if (shown == Shown::Slot) {
            const BoardProbe ui(board.get());
            ui.arrange([](Game::State &s) { s.slotOn = true; });
            ui.modeSlot(true);
            ui.timSlot->stop();
        }
        window = std::move(board);
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ and the rectangle that holds them, or nothing.
QString difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2, not %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    QRect where;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                where |= QRect(x, y, 1, 1);
                ++count;
            }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ in %2x%3 at %4,%5")
        .arg(count)
        .arg(where.width())
        .arg(where.height())
        .arg(where.x())
        .arg(where.y());
}

} // namespace

Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(platform::Language)

class tst_reverse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowsLookAsLeftToRight_data();
    void windowsLookAsLeftToRight();
};

void tst_reverse::initTestCase()
{
    // Else the test would prove nothing.
    QVERIFY2(g_reversedByQt, "Qt did not take -reverse");
}

void tst_reverse::init()
{
    // Every draw 0 gives the same table each time.
    platform::setRandomSource([] { return 0.0f; });
    Module1::diff = 0;
    Module1::utidome = 100;
}

void tst_reverse::cleanup()
{
    platform::setRandomSource({});
    platform::useLanguage(platform::Language::Japanese);
}

void tst_reverse::windowsLookAsLeftToRight_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<platform::Language>("language");
    const std::pair<const char *, platform::Language> languages[] = {{"", platform::Language::Japanese},
                                                                     {", English", platform::Language::English}};
    for (const auto &[suffix, language] : languages) {
        QTest::addRow("settings%s", suffix) << Shown::Settings << language;
        QTest::addRow("board%s", suffix) << Shown::Board << language;
        QTest::addRow("board, the slot running%s", suffix) << Shown::Slot << language;
    }
}

void tst_reverse::windowsLookAsLeftToRight()
{
    QFETCH(Shown, shown);
    QFETCH(platform::Language, language);
    QCOMPARE(platform::useLanguage(language), language);
    const QImage asStarted = picture(shown);
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    const QImage leftToRight = picture(shown);
    QGuiApplication::setLayoutDirection(direction);
    QVERIFY(!leftToRight.isNull());
    const QString differs = difference(asStarted, leftToRight);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

int main(int argc, char *argv[])
{
    // The option goes to Qt, which takes it out of the command line.
    std::vector<char *> args(argv, argv + argc);
    char reverse[] = "-reverse";
    args.insert(args.begin() + 1, reverse);
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    g_reversedByQt = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // As main() does.
    platform::installTranslation();
    platform::installFontSubstitutions();
    QApplication::setFont(platform::windowDefaultFont());
    tst_reverse t;
    return QTest::qExec(&t, count, args.data());
}

#include "tst_reverse.moc"
