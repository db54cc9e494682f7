// SPDX-License-Identifier: MIT
// The windows under whatever style Qt loads first (the desktop's, or the one
// the player names): their radio circles whole inside the 12-pixel buttons,
// the group titles above their frames at the left, every focus frame inside
// its control; and a fixed-size window that something maximises stays at
// its size.

#include "frmQuenlo.h"
#include "frmTitle.h"
#include "module1.h"
#include "random.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// The box around the pixels of a picture's columns [x0, x1) that differ from
// its top-left corner's colour, the control's background.
QRect inkBox(const QImage &image, int x0, int x1)
{
    const int background = qGray(image.pixel(image.width() - 1, 0));
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 24)
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect radioElement(QRadioButton *r, QStyle::SubElement element)
{
    QStyleOptionButton o;
    o.initFrom(r);
    o.text = r->text();
    return r->style()->subElementRect(element, &o, r);
}

std::unique_ptr<QWidget> openWindow(bool board)
{
    std::unique_ptr<QWidget> w;
    if (board)
        w = std::make_unique<frmQuenlo>();
    else
        w = std::make_unique<frmTitle>();
    w->show();
    return w;
}

} // namespace

class tst_windowstyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void radioCirclesAreWhole_data();
    void radioCirclesAreWhole();
    void groupTitlesStandAboveTheirFramesAtTheLeft_data();
    void groupTitlesStandAboveTheirFramesAtTheLeft();
    void focusFramesLieInsideTheirControls_data();
    void focusFramesLieInsideTheirControls();
    void aMaximisedWindowKeepsItsSize_data();
    void aMaximisedWindowKeepsItsSize();
};

void tst_windowstyle::initTestCase()
{
    platform::setRandomSource([] { return 0.0f; });
    Module1::diff = 0;
    Module1::utidome = 100;
}

void tst_windowstyle::cleanupTestCase()
{
    platform::setRandomSource({});
}

// Every style this Qt can load: Fusion and Windows always, Breeze and others where installed.
static void styleRows()
{
    QTest::addColumn<QString>("loaded");
    const QStringList keys = QStyleFactory::keys();
    for (const QString &key : keys)
        QTest::newRow(qPrintable(key)) << key;
}

void tst_windowstyle::radioCirclesAreWhole_data()
{
    styleRows();
}

void tst_windowstyle::radioCirclesAreWhole()
{
    QFETCH(QString, loaded);
    QApplication::setStyle(QStyleFactory::create(loaded));
    const auto w = openWindow(false);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const auto radios = w->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 6);
    for (QRadioButton *r : radios) {
        const QRect indicator = radioElement(r, QStyle::SE_RadioButtonIndicator);
        QVERIFY2(r->rect().contains(indicator), qPrintable(r->objectName()));
        // A circle cut at top and bottom is wider than it is high.
        const QImage picture = r->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect ink = inkBox(picture, indicator.left(), indicator.right() + 1);
        QVERIFY2(!ink.isEmpty(), qPrintable(r->objectName()));
        QVERIFY2(ink.height() >= ink.width() && ink.top() >= 0 && ink.bottom() < r->height(),
                 qPrintable(QStringLiteral("%1: circle %2 x %3 from row %4 of %5")
                                .arg(r->objectName())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(ink.top())
                                .arg(r->height())));
    }
}

void tst_windowstyle::groupTitlesStandAboveTheirFramesAtTheLeft_data()
{
    styleRows();
}

void tst_windowstyle::groupTitlesStandAboveTheirFramesAtTheLeft()
{
    QFETCH(QString, loaded);
    QApplication::setStyle(QStyleFactory::create(loaded));
    const auto w = openWindow(false);
    const auto boxes = w->findChildren<QGroupBox *>();
    QCOMPARE(boxes.size(), 2);
    for (QGroupBox *g : boxes) {
        const QImage picture = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int background = qGray(picture.pixel(picture.width() - 1, 0));
        auto differs = [&](int x, int y) { return std::abs(qGray(picture.pixel(x, y)) - background) > 12; };
        // The frame's top edge: the first row drawn across the right half,
        // where no title of either side stands.
        int edge = -1;
        for (int y = 0; y < picture.height() && edge < 0; ++y) {
            int drawn = 0;
            for (int x = picture.width() / 2; x < picture.width() - 8; ++x)
                drawn += differs(x, y);
            if (drawn > (picture.width() / 2 - 8) * 9 / 10)
                edge = y;
        }
        // The title: what is drawn above the first radio button, left of the
        // middle, inside the frame's sides and off its edge.
        QRect title;
        const int firstRow = g->findChildren<QRadioButton *>().first()->geometry().top();
        for (int y = 0; y < firstRow; ++y)
            for (int x = 4; x < picture.width() / 2; ++x)
                if (differs(x, y) && (y < edge || y > edge + 2))
                    title |= QRect(x, y, 1, 1);
        const QString where = QStringLiteral("%1: title %2 x %3 at %4,%5, frame's top edge at row %6")
                                  .arg(g->objectName())
                                  .arg(title.width())
                                  .arg(title.height())
                                  .arg(title.left())
                                  .arg(title.top())
                                  .arg(edge);
        QVERIFY2(edge > 0 && title.height() > 5, qPrintable(where));
        QVERIFY2(title.bottom() < edge, qPrintable(where));
        QVERIFY2(title.left() < 14, qPrintable(where));
    }
}

void tst_windowstyle::focusFramesLieInsideTheirControls_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("board");
    const QStringList keys = QStyleFactory::keys();
    for (const QString &key : keys) {
        QTest::addRow("%s, settings", qPrintable(key)) << key << false;
        QTest::addRow("%s, board", qPrintable(key)) << key << true;
    }
}

void tst_windowstyle::focusFramesLieInsideTheirControls()
{
    QFETCH(QString, loaded);
    QFETCH(bool, board);
    QApplication::setStyle(QStyleFactory::create(loaded));
    const auto w = openWindow(board);
    for (QRadioButton *r : w->findChildren<QRadioButton *>()) {
        const QRect focus = radioElement(r, QStyle::SE_RadioButtonFocusRect);
        QVERIFY2(r->rect().contains(focus), qPrintable(r->objectName()));
    }
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const QRect focus = b->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &o, b);
        QVERIFY2(b->rect().contains(focus), qPrintable(b->objectName()));
    }
}

void tst_windowstyle::aMaximisedWindowKeepsItsSize_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("state");
    // Asked of the widget, as a program would, or of its native window, as
    // Qt's own title bar does and as Qt passes on the desktop's own.
    QTest::addColumn<bool>("ofTheWidget");
    const std::pair<const char *, Qt::WindowState> states[] = {{"maximised", Qt::WindowMaximized},
                                                               {"full screen", Qt::WindowFullScreen}};
    for (const auto &[name, state] : states) {
        QTest::addRow("settings, %s by its title bar", name) << false << QSize(310, 255) << int(state) << false;
        QTest::addRow("board, %s by its title bar", name) << true << QSize(313, 438) << int(state) << false;
        QTest::addRow("settings, %s as a program asks", name) << false << QSize(310, 255) << int(state) << true;
        QTest::addRow("board, %s as a program asks", name) << true << QSize(313, 438) << int(state) << true;
    }
}

void tst_windowstyle::aMaximisedWindowKeepsItsSize()
{
    QFETCH(bool, board);
    QFETCH(QSize, client);
    QFETCH(int, state);
    QFETCH(bool, ofTheWidget);
    const auto w = openWindow(board);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QWindow *handle = w->windowHandle();
    if (ofTheWidget)
        w->setWindowState(Qt::WindowStates(state));
    else
        handle->setWindowStates(Qt::WindowStates(state));
    QCoreApplication::processEvents();
    QCOMPARE(handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowStates());
    QCOMPARE(handle->geometry().size(), client);
    QCOMPARE(w->size(), client);
    QVERIFY(!w->isMaximized() && !w->isFullScreen());
}

QTEST_MAIN(tst_windowstyle)
#include "tst_windowstyle.moc"
