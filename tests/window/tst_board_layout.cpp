// SPDX-License-Identifier: MIT
#include "fixture.h"
#include "fonts.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "module1.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// The board window as it opens: every control in its place, the pictures right.
class BoardLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs before any data function builds a font, so the rows and the windows resolve their
        // faces through the same substitutions.
        platform::installFontSubstitutions();
        Module1::diff = 0;
        // The cap shows in the stock label, where the layout rows expect "10/100".
        Module1::utidome = 100;
    }
    // QtTest calls this even when a check has returned early, so a window left open by one test
    // does not take the focus from the next.
    void cleanup() { closeAllWindows(); }

    void controls_data();
    void controls();
    void gridCellsFollowTheGridRule();
    void frontToBackOrder();
    void windowFrameAndFocus();
    void timersStartStoppedAndPrecise();
    void stateAfterLoad();
    void layoutFacesAreJapanese_data();
    void layoutFacesAreJapanese();
    void everyTextHasItsGlyphs();
    void sprites_data();
    void sprites();
    void renderedBoardShowsTheTable_data();
    void renderedBoardShowsTheTable();
};

// How a label is framed. Only labels are compared with it; rows for buttons and the text box carry
// Plain as a filler.
enum class Look { Plain, Sunken, FlatLine };
// Lets QtTest store a Look in a data column. It has to stand at namespace scope and before the
// first addColumn<Look>.
Q_DECLARE_METATYPE(Look)

void BoardLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<Look>("look");
    QTest::addColumn<bool>("opaque");
    // Holds only the horizontal alignment flag. Buttons pass 0, which controls() never reads for
    // them.
    QTest::addColumn<int>("halign");

    const QFont def = platform::windowDefaultFont();
    const QFont mes = platform::layoutFont("ＭＳ Ｐゴシック", 15.75, true, true);
    const QFont slot = platform::layoutFont("ＭＳ Ｐゴシック", 20.25);
    const int left = Qt::AlignLeft, centre = Qt::AlignHCenter;
    // Rectangles are x, y, width, height within the window. The plus button covers rows 392 to 408
    // and this one starts at 408, so the two share one row of pixels.
    QTest::newRow("cmdTamaPlusMinus(1)") << "cmdTamaPlusMinus(1)" << QRect(208, 408, 25, 17) << "-" << def << Look::Plain << true << 0;
    QTest::newRow("cmdTamaPlusMinus(0)") << "cmdTamaPlusMinus(0)" << QRect(208, 392, 25, 17) << "+" << def << Look::Plain << true << 0;
    QTest::newRow("txtShotTama") << "txtShotTama" << QRect(160, 400, 41, 25) << "1" << platform::typedTextFont() << Look::Plain << true << left;
    QTest::newRow("cmdShot") << "cmdShot" << QRect(40, 392, 105, 33) << "玉を打つ！" << def << Look::Plain << true << 0;
    QTest::newRow("labMes") << "labMes" << QRect(16, 48, 273, 33) << "" << mes << Look::Plain << true << centre;
    QTest::newRow("Label2") << "Label2" << QRect(240, 408, 57, 17) << "個打つ" << def << Look::Plain << true << left;
    // The only label that does not fill its own background, so the window shows through behind the
    // reels.
    QTest::newRow("labSlot") << "labSlot" << QRect(72, 96, 161, 33) << "999" << slot << Look::FlatLine << false << centre;
    QTest::newRow("labTama") << "labTama" << QRect(96, 16, 73, 25) << "10/100" << def << Look::Sunken << true << left;
    QTest::newRow("Label1") << "Label1" << QRect(16, 16, 73, 17) << "残り玉の数：" << def << Look::Plain << true << left;
}

// One body serves three kinds of control: the common part checks place, font and state, then the
// casts choose the checks for a label, a text box or a button.
void BoardLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(QFont, font);
    QFETCH(Look, look);
    QFETCH(bool, opaque);
    QFETCH(int, halign);

    frmQuenlo b;
    auto *w = b.findChild<QWidget *>(name);
    QVERIFY(w);
    // The rectangles are relative to the parent, so they mean window positions only if the control
    // sits directly on the window.
    QCOMPARE(w->parentWidget(), &b);
    QCOMPARE(w->geometry(), rect);
    QCOMPARE(w->font(), font);
    // The window is never shown here, so isVisible() would be false; isVisibleTo asks whether the
    // control would appear along with it.
    QVERIFY(w->isVisibleTo(&b) && w->isEnabled());

    if (auto *l = qobject_cast<QLabel *>(w)) {
        QCOMPARE(l->text(), caption);
        // alignment() also carries the vertical flag, which is masked off before comparing.
        QCOMPARE(int(l->alignment() & Qt::AlignHorizontal_Mask), halign);
        QCOMPARE(l->autoFillBackground(), opaque);
        QCOMPARE(l->focusPolicy(), Qt::NoFocus);
        switch (look) {
        case Look::Plain: QCOMPARE(l->frameShape(), QFrame::NoFrame); break;
        case Look::Sunken:
            QCOMPARE(l->frameShape(), QFrame::Panel);
            QCOMPARE(l->frameShadow(), QFrame::Sunken);
            QCOMPARE(l->lineWidth(), 1);
            QCOMPARE(l->indent(), 0); // Qt would push framed text half an 'x' inwards
            break;
        case Look::FlatLine:
            QCOMPARE(l->frameShape(), QFrame::Box);
            QCOMPARE(l->frameShadow(), QFrame::Plain);
            QCOMPARE(l->lineWidth(), 1);
            QCOMPARE(l->indent(), 0);
            break;
        }
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(e->text(), caption);
        QCOMPARE(int(e->alignment() & Qt::AlignHorizontal_Mask), halign);
        QVERIFY(e->hasFrame());
        QCOMPARE(e->maxLength(), 32767); // Windows' own text box holds no more
    } else {
        // Whatever is neither label nor text box has to be the project's own button class; a plain
        // QPushButton fails here.
        auto *p = qobject_cast<platform::GameButton *>(w);
        QVERIFY(p);
        QCOMPARE(p->text(), caption);
        QVERIFY(!p->isDefault() && !p->autoDefault());
    }
}

void BoardLayout::gridCellsFollowTheGridRule()
{
    frmQuenlo window;
    const BoardProbe b(&window);
    QList<QRect> taken;
    for (int i = 0; i < 10; ++i) {
        // Five cells to a row, 50 wide with a gap of 6. A pocket lies 64 below its ball cell, and
        // the second pair of rows 128 below the first. Cell 7 has column 2 and row 1, so x is 128,
        // its top 264 and its pocket's top 328.
        const int x = 16 + 56 * (i % 5);
        const int top = 136 + 128 * (i / 5);
        QCOMPARE(b.imgBall[i]->geometry(), QRect(x, top, 50, 50));
        QCOMPARE(b.imgTable[i]->geometry(), QRect(x, top + 64, 50, 50));
        QCOMPARE(b.imgBall[i]->focusPolicy(), Qt::NoFocus);
        taken << b.imgBall[i]->geometry() << b.imgTable[i]->geometry();
    }
    // The plus and minus buttons are left out, as they share a row of pixels by design of the
    // layout. The casts give the braced list a single element type.
    for (QWidget *other : {static_cast<QWidget *>(b.cmdShot), static_cast<QWidget *>(b.labSlot),
                           static_cast<QWidget *>(b.txtShotTama), static_cast<QWidget *>(b.labMes)})
        taken << other->geometry();
    // Each pair is compared once. In the message, cell i has number 2i, its pocket 2i + 1, and the
    // four other controls are 20 to 23.
    for (int i = 0; i < taken.size(); ++i)
        for (int j = i + 1; j < taken.size(); ++j)
            QVERIFY2(!taken[i].intersects(taken[j]), qPrintable(QStringLiteral("%1 and %2 overlap").arg(i).arg(j)));
    for (int i = 0; i < 4; ++i) {
        // The window is 313 wide, so holders placed at x 440 lie wholly beyond its right edge.
        QCOMPARE(b.imgSample[i]->geometry(), QRect(440, QList<int>{48, 104, 168, 224}[i], 50, 50));
        QVERIFY(!window.rect().intersects(b.imgSample[i]->geometry())); // never seen
    }
}

void BoardLayout::frontToBackOrder()
{
    frmQuenlo b;
    QStringList names;
    // Qt keeps child widgets from back to front, so prepending turns the list into front to back.
    // Children that are not widgets take no part in the stacking and are skipped.
    for (QObject *o : b.children())
        if (o->isWidgetType())
            names.prepend(o->objectName());
    QStringList expected{"cmdTamaPlusMinus(1)", "cmdTamaPlusMinus(0)", "txtShotTama", "cmdShot", "labMes",
                         "Label2", "labSlot", "labTama", "Label1"};
    // Counts up or down with both ends included: 9, 6 adds 9, 8, 7, 6. Equal ends count as
    // downward and add just that one cell.
    auto cells = [&](const char *array, int from, int to) {
        for (int i = from; i != to + (from < to ? 1 : -1); i += from < to ? 1 : -1)
            expected << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i);
    };
    // Pockets and ball cells alternate in uneven runs, so the order cannot be reduced to one array
    // after the other.
    cells("imgTable", 9, 6);
    cells("imgBall", 9, 5);
    cells("imgTable", 5, 1);
    cells("imgBall", 4, 0);
    cells("imgTable", 0, 0);
    cells("imgSample", 3, 0);
    QCOMPARE(names, expected);
}

void BoardLayout::windowFrameAndFocus()
{
    auto *b = new frmQuenlo;
    // Created with new and never deleted here: closing the window frees it, also when a check
    // below returns early.
    b->setAttribute(Qt::WA_DeleteOnClose);
    b->show();
    QVERIFY(QTest::qWaitForWindowActive(b));
    QCOMPARE(b->windowTitle(), QStringLiteral("クエンロゲーム"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(b->minimumSize(), QSize(313, 438));
    QCOMPARE(b->maximumSize(), QSize(313, 438));
    const auto f = b->windowFlags();
    // testFlag needs all bits of a value to be set. Qt::Dialog includes the Window bit, so an
    // ordinary window does not match it.
    QVERIFY(f.testFlag(Qt::WindowCloseButtonHint) && !f.testFlag(Qt::Dialog));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint));

    const BoardProbe ui(b);
    QCOMPARE(QApplication::focusWidget(), ui.cmdShot);
    // The launch button has the focus at the start, so the cycle begins with the control after it
    // and must come back to it.
    const QList<QWidget *> cycle{ui.txtShotTama, ui.cmdTamaPlusMinus[0], ui.cmdTamaPlusMinus[1], ui.cmdShot};
    for (QWidget *expected : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void BoardLayout::timersStartStoppedAndPrecise()
{
    frmQuenlo window;
    const BoardProbe b(&window);
    const QList<std::pair<QTimer *, int>> timers{{b.timSlot, 100}, {b.timLever, 100}, {b.timTama, 70}};
    for (const auto &[t, interval] : timers) {
        QCOMPARE(t->interval(), interval);
        // Qt's default coarse timers may be off by about five percent, some 3 ms on a 70 ms step.
        QCOMPARE(t->timerType(), Qt::PreciseTimer);
        QVERIFY(!t->isActive());
    }
}

void BoardLayout::stateAfterLoad()
{
    frmQuenlo window;
    const BoardProbe b(&window);
    QCOMPARE(int(b.state().tama), 10);
    // Five winning pockets belong to difficulty 0, which initTestCase sets.
    QCOMPARE(int(b.state().winNum), 5);
    QCOMPARE(int(b.state().power), 0);
    QCOMPARE(int(b.state().tamaPos), 0);
    QCOMPARE(int(b.state().shotTama), 0);
    QVERIFY(!b.state().leverOn && !b.state().slotOn);
    // The slot label reads "999" at this moment, so its opening caption does not come from these
    // reels.
    QCOMPARE(b.state().slotNum, (rules::Reels{0, 0, 0}));
}

void BoardLayout::layoutFacesAreJapanese_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("window default") << platform::windowDefaultFont();
    QTest::newRow("ＭＳ Ｐゴシック") << platform::layoutFont("ＭＳ Ｐゴシック", 15.75, true, true);
    QTest::newRow("メイリオ") << platform::layoutFont("メイリオ", 15.75);
}

void BoardLayout::layoutFacesAreJapanese()
{
    // The named faces are not on Debian; they must land on a Japanese gothic,
    // not on a Latin face that borrows its kana from somewhere else.
    QFETCH(QFont, font);
    // QFontInfo gives the face really in use, while QFont::family() would only repeat the name
    // asked for.
    const QString family = QFontInfo(font).family();
    QVERIFY2(family == QLatin1String("IPAPGothic") || family.startsWith(QLatin1String("Noto Sans CJK")),
             qPrintable(family));
    // Label1 and Label2 are 17 pixels high, so a taller line would be cut off.
    QVERIFY(QFontMetrics(platform::windowDefaultFont()).height() <= 17);
}

void BoardLayout::everyTextHasItsGlyphs()
{
    // The windows' faces merge in no fallback, so a character missing from
    // the face would show as an empty box.
    frmQuenlo board;
    const BoardProbe ui(&board);
    frmTitle title;
    // Results, messages and box buttons appear only during play, so they are listed by hand; a new
    // message has to be added here to be covered. Each is tried in the three faces the board uses.
    QStringList texts{"YOU LOSE", "YOU WIN!", "BONUS CHANCE!", "NO BONUS", "NORM BONUS!", "BIG BONUS!!",
                      "GREAT BONUS!!!", "スロットを止める！", "0123456789/",
                      "打つ玉は0個以下にはできません！", "持っている玉以上を打つことはできません！",
                      "おめでとう！ 打ち止めです！", "残念でした。　ゲームオーバーです", "もう一度しますか？",
                      "はい(Y)", "いいえ(N)", "OK"};
    QList<QPair<QFont, QString>> shown;
    for (const QString &t : texts)
        for (const QFont &f : {platform::windowDefaultFont(), ui.labMes->font(), ui.labSlot->font()})
            shown.append({f, t});
    // Reading the properties by name covers labels, buttons, the text box and group titles in one
    // loop. A widget without the property returns an invalid QVariant and is passed over.
    for (QWidget *w : board.findChildren<QWidget *>() + title.findChildren<QWidget *>())
        for (const char *property : {"text", "title"})
            if (const QVariant v = w->property(property); v.isValid())
                shown.append({w->font(), v.toString()});
    for (const auto &[font, text] : shown) {
        const QFontMetrics m(font);
        // Goes by whole code points, so a character stored as a surrogate pair is tested as one.
        // The ideographic and the plain space draw nothing and are exempt.
        for (const char32_t c : text.toUcs4())
            QVERIFY2(c == U'\u3000' || c == U' ' || m.inFontUcs4(c),
                     qPrintable(QStringLiteral("%1 lacks %2 in \"%3\"").arg(QFontInfo(font).family(), QString::fromUcs4(&c, 1), text)));
    }
}

void BoardLayout::sprites_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QRect>("box");
    // With only grey pixels the colour is never compared and the box stays null, so the defaults
    // are the right expectation.
    QTest::newRow("empty") << 0 << QColor() << QRect();
    // A QRect made from two points includes both corners: columns 8 to 41 and rows 9 to 39, thus
    // 34 by 31 pixels.
    QTest::newRow("ball") << 1 << QColor(153, 217, 234) << QRect(QPoint(8, 9), QPoint(41, 39));
    QTest::newRow("win crown") << 2 << QColor(237, 28, 36) << QRect(QPoint(6, 2), QPoint(43, 40));
    QTest::newRow("bonus crown") << 3 << QColor(255, 242, 0) << QRect(QPoint(6, 2), QPoint(43, 40));
}

void BoardLayout::sprites()
{
    QFETCH(int, index);
    QFETCH(QColor, colour);
    QFETCH(QRect, box);
    frmQuenlo window;
    const BoardProbe b(&window);
    // RGB32 makes each pixel opaque, so it can be compared directly with a qRgb value whatever
    // format the picture had.
    const QImage img = b.imgSample[index]->picture().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), QSize(50, 50));
    const QRgb grey = qRgb(195, 195, 195);
    QRect found;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const QRgb px = img.pixel(x, y);
            if (px == grey)
                continue;
            QCOMPARE(QColor(px), colour); // two colours, no blended edge
            // Uniting with a null rectangle gives the other one, so the first coloured pixel
            // starts the box and later ones stretch it.
            found |= QRect(x, y, 1, 1);
        }
    QCOMPARE(found, box);
    // The bounding box alone would accept any shape of that size. These pairs of neighbours pin
    // the outline from both sides; at the foot, only column 24 of 23 to 25 is coloured. Both
    // crowns share one outline.
    if (index >= 2) {
        // The crown's points and notches.
        QCOMPARE(QColor(img.pixel(25, 2)), colour);
        QCOMPARE(img.pixel(24, 2), grey);
        QCOMPARE(QColor(img.pixel(6, 10)), colour);
        QCOMPARE(img.pixel(6, 9), grey);
        QCOMPARE(QColor(img.pixel(43, 9)), colour);
        QCOMPARE(img.pixel(16, 14), grey);
        QCOMPARE(QColor(img.pixel(16, 15)), colour);
        QCOMPARE(img.pixel(33, 13), grey);
        QCOMPARE(QColor(img.pixel(24, 40)), colour);
        QCOMPARE(img.pixel(23, 40), grey);
        QCOMPARE(img.pixel(25, 40), grey);
    }
}

void BoardLayout::renderedBoardShowsTheTable_data()
{
    QTest::addColumn<int>("diff");
    QTest::newRow("EASY") << 0;
    QTest::newRow("NORMAL") << 1;
    QTest::newRow("HARD") << 2;
}

void BoardLayout::renderedBoardShowsTheTable()
{
    QFETCH(int, diff);
    // Set before the window is built, because the table is laid out during construction.
    Module1::diff = rules::Count(diff);
    frmQuenlo window;
    const BoardProbe b(&window);
    // Restored straight away and not at the end, since a failed check would leave the harder
    // setting to the next test.
    Module1::diff = 0;
    // grab() paints the window into a picture without showing it, so the pixels do not depend on
    // what else is on the screen.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(313, 438));

    const QRgb grey = qRgb(195, 195, 195), blue = qRgb(153, 217, 234);
    const QRgb red = qRgb(237, 28, 36), yellow = qRgb(255, 242, 0);
    int reds = 0, yellows = 0;
    for (int i = 0; i < 10; ++i) {
        const QRect ball = b.imgBall[i]->geometry();
        // Samples near the middle of the cell, where the ball's colour lies; only the first cell
        // holds the ball on opening. The corner stays grey in every cell.
        QCOMPARE(shot.pixel(ball.topLeft() + QPoint(25, 24)), i == 0 ? blue : grey);
        QCOMPARE(shot.pixel(ball.topLeft()), grey);
        const QRgb pocket = shot.pixel(b.imgTable[i]->geometry().topLeft() + QPoint(25, 25));
        // The expected colour is read from the game's own table, so the check holds for any
        // arrangement the draws produce.
        const QRgb expected = b.state().DAI[i] == rules::Win ? red : b.state().DAI[i] == rules::Bonus ? yellow : grey;
        QCOMPARE(pocket, expected);
        reds += pocket == red;
        yellows += pocket == yellow;
    }
    // One bonus pocket at each difficulty, while the number of wins follows winNum.
    QCOMPARE(yellows, 1);
    QCOMPARE(reds, int(b.state().winNum));
    // Holds for all three rows: the first pocket may be a win or empty, but not the bonus.
    QVERIFY(shot.pixel(b.imgTable[0]->geometry().topLeft() + QPoint(25, 25)) != yellow);
}

QTEST_MAIN(BoardLayout)
#include "tst_board_layout.moc"
