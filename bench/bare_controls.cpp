// SPDX-License-Identifier: MIT
// The game's two windows as plain Qt code would build them: the same control
// classes, places, captions, faces and pictures, none of the game's logic,
// font set-up, accessibility or keys. What the game costs beyond this is its
// own; what this costs beyond the bare label is the toolkit's.

#include "bare_windows.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "../assets/ball.xpm"
#include "../assets/bonus.xpm"
#include "../assets/empty.xpm"
#include "../assets/win.xpm"

namespace bench {

namespace {

// Builds two fixed-size windows out of stock Qt widgets, each control placed by absolute
// coordinates with no layout. Both functions go the same way: make the top-level window, set its
// font and size, then hang controls on it through at() and, for the board, picture(). Each control
// gets a parent when it is made, so deleting the window deletes them all, and the caller has only
// the returned window to own and show.
constexpr Qt::WindowFlags kFixedWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QFont face(qreal points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Hands back the pointer it was given, with its own type, so a control can be made, placed and
// kept in one expression. Coordinates count from the parent's top left corner.
template <class W>
W *at(W *w, int x, int y, int width, int height)
{
    w->setGeometry(x, y, width, height);
    return w;
}

QLabel *picture(QWidget *parent, const QPixmap &p, int x, int y)
{
    auto *l = at(new QLabel(parent), x, y, 50, 50);
    l->setPixmap(p);
    return l;
}

} // namespace

QWidget *makeFirstWindow()
{
    // CustomizeWindowHint drops the default decorations, so kFixedWindow names the title, system
    // menu and close button again; minimise and maximise stay out.
    auto *w = new QWidget(nullptr, kFixedWindow);
    w->setWindowTitle(QStringLiteral("初期設定"));
    // Children inherit this font unless they set their own, as the title does below.
    w->setFont(face(9));
    w->setFixedSize(310, 255);
    auto *title = at(new QLabel(QStringLiteral("クエンロゲーム"), w), 72, 24, 153, 33);
    title->setFont(face(15.75));
    title->setAutoFillBackground(true);
    auto *diff = at(new QGroupBox(QStringLiteral("台の難易度"), w), 8, 64, 289, 57);
    auto *easy = at(new QRadioButton(QStringLiteral("EASY"), diff), 8, 24, 89, 12);
    at(new QRadioButton(QStringLiteral("NORMAL"), diff), 112, 24, 89, 12);
    at(new QRadioButton(QStringLiteral("HARD"), diff), 208, 24, 65, 12);
    at(new QPushButton(QStringLiteral("プレイ開始"), w), 8, 200, 129, 41);
    at(new QPushButton(QStringLiteral("プレイ終了"), w), 168, 200, 129, 41);
    auto *cap = at(new QGroupBox(QStringLiteral("打ち止めの個数"), w), 8, 136, 289, 49);
    auto *first = at(new QRadioButton(QStringLiteral("100個"), cap), 8, 16, 65, 25);
    at(new QRadioButton(QStringLiteral("500個"), cap), 112, 16, 65, 25);
    at(new QRadioButton(QStringLiteral("1000個"), cap), 208, 16, 65, 25);
    // Radio buttons exclude each other among siblings of one parent. The two group boxes keep the
    // sets apart, so EASY and 100個 can both be checked.
    easy->setChecked(true);
    first->setChecked(true);
    easy->setFocus();
    return w;
}

QWidget *makeBoardWindow()
{
    auto *w = new QWidget(nullptr, kFixedWindow);
    w->setWindowTitle(QStringLiteral("クエンロゲーム"));
    w->setFont(face(9));
    w->setFixedSize(313, 438);
    const std::array<QPixmap, 4> sprites{QPixmap(empty), QPixmap(ball), QPixmap(win), QPixmap(bonus)};
    // The hidden holders right of the client area, then the ten cells over
    // the ten pockets of an EASY board with the ball in cell 0.
    for (int i = 0; i < 4; ++i)
        picture(w, sprites[i], 440, std::array{48, 104, 168, 224}[i]);
    // Indices into sprites: 0 empty, 1 ball, 2 win, 3 bonus.
    constexpr std::array<int, 10> pockets{0, 2, 2, 3, 0, 2, 0, 2, 0, 2};
    for (int i = 0; i < 10; ++i) {
        // Five columns 56 apart, two rows 128 apart, pockets 64 below their cells. For i = 7 the
        // column is 2 and the row 1: the cell lies at (128, 264), its pocket at (128, 328) with
        // the win picture.
        picture(w, sprites[i == 0 ? 1 : 0], 16 + 56 * (i % 5), 136 + 128 * (i / 5));
        picture(w, sprites[pockets[i]], 16 + 56 * (i % 5), 200 + 128 * (i / 5));
    }
    auto *stockCaption = at(new QLabel(QStringLiteral("残り玉の数："), w), 16, 16, 73, 17);
    stockCaption->setAutoFillBackground(true);
    auto *stock = at(new QLabel(QStringLiteral("10/100"), w), 96, 16, 73, 25);
    stock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stock->setAutoFillBackground(true);
    auto *slot = at(new QLabel(QStringLiteral("999"), w), 72, 96, 161, 33);
    slot->setFont(face(20.25));
    slot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    slot->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *stakeCaption = at(new QLabel(QStringLiteral("個打つ"), w), 240, 408, 57, 17);
    stakeCaption->setAutoFillBackground(true);
    auto *message = at(new QLabel(w), 16, 48, 273, 33);
    message->setFont(face(15.75, true, true));
    message->setAutoFillBackground(true);
    auto *shot = at(new QPushButton(QStringLiteral("玉を打つ！"), w), 40, 392, 105, 33);
    at(new QLineEdit(QStringLiteral("1"), w), 160, 400, 41, 25);
    at(new QPushButton(QStringLiteral("+"), w), 208, 392, 25, 17);
    at(new QPushButton(QStringLiteral("-"), w), 208, 408, 25, 17);
    shot->setFocus();
    return w;
}

} // namespace bench
