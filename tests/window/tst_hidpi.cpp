// SPDX-License-Identifier: MIT
// Both windows at a device pixel ratio of 2, as QT_SCALE_FACTOR=2 gives them:
// twice the pixels, sprites blown up pixel for pixel, text drawn at the finer
// resolution rather than enlarged.

#include "boardprobe.h"
#include "fonts.h"
#include "frmQuenlo.h"
#include "frmTitle.h"
#include "imagecell.h"
#include "module1.h"
#include "random.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

constexpr int kScale = 2;

QImage render(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The device pixels of a child, cut from its window's picture.
QImage cut(const QImage &window, const QWidget *child)
{
    const QRect r = child->geometry();
    return window.copy(r.x() * kScale, r.y() * kScale, r.width() * kScale, r.height() * kScale);
}

QSet<QRgb> colours(const QImage &img)
{
    QSet<QRgb> set;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            set.insert(img.pixel(x, y));
    return set;
}

int luminance(QRgb c)
{
    return qGray(c);
}

} // namespace

class tst_hidpi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsAreTwiceTheSize_data();
    void windowsAreTwiceTheSize();
    void cellsAreTheSpritePixelForPixel();
    void textIsDrawnAtTheFinerResolution_data();
    void textIsDrawnAtTheFinerResolution();

private:
    std::unique_ptr<frmQuenlo> board;
    std::unique_ptr<frmTitle> title;
};

void tst_hidpi::init()
{
    // Every draw 0 gives a table with win, empty and bonus pockets.
    platform::setRandomSource([] { return 0.0f; });
    Module1::diff = 0;
    Module1::utidome = 100;
    title = std::make_unique<frmTitle>();
    board = std::make_unique<frmQuenlo>();
    title->show();
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void tst_hidpi::cleanup()
{
    board.reset();
    title.reset();
    platform::setRandomSource({});
}

void tst_hidpi::windowsAreTwiceTheSize_data()
{
    QTest::addColumn<bool>("isBoard");
    QTest::addColumn<QSize>("client");
    QTest::newRow("settings") << false << QSize(310, 255);
    QTest::newRow("board") << true << QSize(313, 438);
}

void tst_hidpi::windowsAreTwiceTheSize()
{
    QFETCH(bool, isBoard);
    QFETCH(QSize, client);
    QWidget *w = isBoard ? static_cast<QWidget *>(board.get()) : title.get();
    QCOMPARE(w->devicePixelRatio(), qreal(kScale));
    QCOMPARE(w->size(), client);
    QCOMPARE(w->windowHandle()->devicePixelRatio(), qreal(kScale));
    QCOMPARE(render(w).size(), client * kScale);
}

void tst_hidpi::cellsAreTheSpritePixelForPixel()
{
    const QImage window = render(board.get());
    QSet<QString> seen;
    auto check = [&](const platform::ImageCell *cell) {
        const QImage sprite = cell->picture().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(sprite.size(), QSize(50, 50));
        const QImage shown = cut(window, cell);
        QCOMPARE(shown.size(), QSize(100, 100));
        // Each sprite pixel becomes a 2 x 2 block of exactly its colour: no
        // blend at any edge, so nothing but the sprite's own colours.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != sprite.pixel(x / kScale, y / kScale))
                    QFAIL(qPrintable(QStringLiteral("%1 at device pixel %2,%3").arg(cell->objectName()).arg(x).arg(y)));
        const int expected = cell->description() == QStringLiteral("空き") ? 1 : 2;
        QCOMPARE(colours(shown).size(), expected);
        seen.insert(cell->description());
    };
    const BoardProbe ui(board.get());
    for (auto *c : ui.imgBall)
        check(c);
    for (auto *c : ui.imgTable)
        check(c);
    QCOMPARE(seen, (QSet<QString>{QStringLiteral("空き"), QStringLiteral("玉"), QStringLiteral("当たり"),
                                  QStringLiteral("ボーナス")}));
}

void tst_hidpi::textIsDrawnAtTheFinerResolution_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("reels") << QStringLiteral("labSlot") << QStringLiteral("999");
    QTest::newRow("result") << QStringLiteral("labMes") << QStringLiteral("BONUS CHANCE!");
    QTest::newRow("stock caption") << QStringLiteral("Label1") << QStringLiteral("残り玉の数：");
}

void tst_hidpi::textIsDrawnAtTheFinerResolution()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    auto *l = board->findChild<QLabel *>(label);
    QVERIFY(l);
    l->setText(text);
    // Inside the frame, where only ground and glyphs are drawn.
    const QImage all = cut(render(board.get()), l);
    const QImage img = all.copy(kScale * 2, kScale * 2, all.width() - kScale * 4, all.height() - kScale * 4);

    int darkest = 255, lightest = 0;
    for (QRgb c : colours(img)) {
        darkest = std::min(darkest, luminance(c));
        lightest = std::max(lightest, luminance(c));
    }
    QVERIFY2(lightest - darkest > 128, "no text drawn");

    // Enlarged pixel for pixel, every aligned 2 x 2 block would be one colour;
    // enlarged smoothly, no two neighbours would differ by more than half the
    // contrast. Glyphs drawn for the device pixels do both.
    bool splitBlock = false;
    int steepest = 0;
    for (int y = 0; y + 1 < img.height(); ++y) {
        for (int x = 0; x + 1 < img.width(); ++x) {
            steepest = std::max({steepest, std::abs(luminance(img.pixel(x, y)) - luminance(img.pixel(x + 1, y))),
                                 std::abs(luminance(img.pixel(x, y)) - luminance(img.pixel(x, y + 1)))});
            if (x % 2 == 0 && y % 2 == 0) {
                const QRgb c = img.pixel(x, y);
                splitBlock = splitBlock || img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c
                             || img.pixel(x + 1, y + 1) != c;
            }
        }
    }
    QVERIFY(splitBlock);
    QVERIFY2(steepest * 10 > (lightest - darkest) * 6, qPrintable(QStringLiteral("steepest step %1 of %2")
                                                                    .arg(steepest)
                                                                    .arg(lightest - darkest)));
}

int main(int argc, char *argv[])
{
    // Before the application exists, as a user's environment would set it.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());
    tst_hidpi t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_hidpi.moc"
