// SPDX-License-Identifier: MIT
// The board window's controls: places, sizes, fonts and first state.

#include "frmQuenlo.h"

#include "fixedsize.h"
#include "fonts.h"
#include "gamebutton.h"
#include "imagecell.h"
#include "numtext.h"
#include "place.h"
#include "style.h"
#include "timers.h"
#include "windowrole.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>

#include "ball.xpm"
#include "bonus.xpm"
#include "empty.xpm"
#include "win.xpm"

namespace {

using platform::Place;
using platform::placed;

// Pixels of the client area.
constexpr QSize kClient{313, 438};
constexpr Place kMinus{208, 408, 25, 17};
constexpr Place kPlus{208, 392, 25, 17};
constexpr Place kTxtShotTama{160, 400, 41, 25};
constexpr Place kCmdShot{40, 392, 105, 33};
constexpr Place kLabMes{16, 48, 273, 33};
constexpr Place kLabel2{240, 408, 57, 17};
constexpr Place kLabSlot{72, 96, 161, 33};
constexpr Place kLabTama{96, 16, 73, 25};
constexpr Place kLabel1{16, 16, 73, 17};
// The sprite holders lie right of the client area, never seen.
constexpr std::array<Place, 4> kSample{{{440, 48, 50, 50}, {440, 104, 50, 50}, {440, 168, 50, 50}, {440, 224, 50, 50}}};

// Ten ball cells over ten pockets, in two bands of five.
constexpr Place ballCell(int i)
{
    return {16 + 56 * (i % 5), 136 + 128 * (i / 5), 50, 50};
}
constexpr Place pocketCell(int i)
{
    return {16 + 56 * (i % 5), 200 + 128 * (i / 5), 50, 50};
}

// The sprites are compiled in as XPM arrays, which QPixmap reads straight
// into an image: a resource file would be compressed (libzstd's pages, about
// 190 kB of memory, to unpack 11 kB) and go through the image reader, whose
// search for a format by suffix asks every image plugin.
struct Sprite
{
    const char *const *xpm;
    const char *description;
};
constexpr std::array<Sprite, 4> kSprites{{
    {empty, QT_TRANSLATE_NOOP("frmQuenlo", "空き")},
    {ball, QT_TRANSLATE_NOOP("frmQuenlo", "玉")},
    {win, QT_TRANSLATE_NOOP("frmQuenlo", "当たり")},
    {bonus, QT_TRANSLATE_NOOP("frmQuenlo", "ボーナス")},
}};

// Decoded once for the process: every board shows the same four.
QPixmap sprite(std::size_t index)
{
    const QString key = QStringLiteral("quenlo-sprite-%1").arg(index);
    QPixmap p;
    if (!QPixmapCache::find(key, &p)) {
        p = QPixmap(kSprites[index].xpm);
        QPixmapCache::insert(key, p);
    }
    return p;
}

QLabel *label(QWidget *parent, const QString &caption, const Place &p, const char *name, bool opaque = true)
{
    auto *l = placed(new QLabel(caption, parent), p, name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(opaque);
    return l;
}

// The two faces the board adds to the windows' default, shared with preload().
QFont slotFont()
{
    return platform::layoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 20.25);
}
QFont messageFont()
{
    return platform::layoutFont(QStringLiteral("ＭＳ Ｐゴシック"), 15.75, true, true);
}

} // namespace

void frmQuenlo::preload()
{
    for (std::size_t i = 0; i < kSprites.size(); ++i)
        sprite(i);
    // Matching a new face through fontconfig and rasterising its first glyphs
    // is most of the cost; Qt keeps both, per face, for the whole process.
    QImage scratch(200, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setFont(slotFont());
    p.drawText(0, 30, QStringLiteral("0123456789"));
    p.setFont(messageFont());
    p.drawText(0, 30, QStringLiteral("YOU"));
    p.setFont(platform::typedTextFont());
    p.drawText(0, 30, QStringLiteral("1"));
    // The glyphs of the board's own captions in the windows' face, rasterised
    // here rather than in its first frame: a sixth of opening it.
    p.setFont(platform::windowDefaultFont());
    p.drawText(0, 30, QStringLiteral("残り玉の数：0123456789/個打つ玉を打つ！+-"));
}

void frmQuenlo::buildControls()
{
    platform::useWindowStyle();
    setWindowTitle(tr("クエンロゲーム"));
    setFont(platform::windowDefaultFont());
    setFixedSize(kClient);
    platform::keepSizeFixed(this);

    timSlot = platform::makeTimer(this, 100);
    timLever = platform::makeTimer(this, 100);
    timTama = platform::makeTimer(this, 0);
    connect(timSlot, &QTimer::timeout, this, &frmQuenlo::timSlot_Timer);
    connect(timLever, &QTimer::timeout, this, &frmQuenlo::timLever_Timer);
    connect(timTama, &QTimer::timeout, this, &frmQuenlo::timTama_Timer);

    // Widgets are created back to front: a later sibling lies in front.
    for (int i = 0; i < 4; ++i) {
        imgSample[i] = new platform::ImageCell(this);
        imgSample[i]->setObjectName(QStringLiteral("imgSample(%1)").arg(i));
        imgSample[i]->setGeometry(kSample[i].x, kSample[i].y, kSample[i].w, kSample[i].h);
        imgSample[i]->setPicture(sprite(std::size_t(i)), tr(kSprites[i].description));
        imgSample[i]->setPlace(tr("絵の見本 %1").arg(i + 1));
        imgSample[i]->setOffStage(true);
    }
    auto makeCell = [this](std::array<platform::ImageCell *, rules::kCells> &cells, int i, const Place &p,
                           const char *array) {
        cells[i] = new platform::ImageCell(this);
        cells[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
        cells[i]->setGeometry(p.x, p.y, p.w, p.h);
        cells[i]->showPictureOf(*imgSample[rules::Empty]);
        // Counted from 1, as a player counts the cells.
        const QString place = &cells == &imgBall ? tr("玉の通り道 %1") : tr("ポケット %1");
        cells[i]->setPlace(place.arg(i + 1));
    };
    // Back to front: imgTable(0), imgBall(0..4), imgTable(1..5), imgBall(5..9), imgTable(6..9).
    makeCell(imgTable, 0, pocketCell(0), "imgTable");
    for (int i = 0; i <= 4; ++i)
        makeCell(imgBall, i, ballCell(i), "imgBall");
    for (int i = 1; i <= 5; ++i)
        makeCell(imgTable, i, pocketCell(i), "imgTable");
    for (int i = 5; i <= 9; ++i)
        makeCell(imgBall, i, ballCell(i), "imgBall");
    for (int i = 6; i <= 9; ++i)
        makeCell(imgTable, i, pocketCell(i), "imgTable");

    Label1 = label(this, tr("残り玉の数："), kLabel1, "Label1");
    labTama = label(this, QStringLiteral("Label2"), kLabTama, "labTama");
    labTama->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    labTama->setLineWidth(1);
    // A framed QLabel indents its text by half an 'x' towards the aligned edges;
    // these boxes hold their text just inside the border.
    labTama->setIndent(0);
    labTama->setMargin(1);
    labSlot = label(this, QStringLiteral("999"), kLabSlot, "labSlot", false);
    labSlot->setFont(slotFont());
    labSlot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labSlot->setFrameStyle(QFrame::Box | QFrame::Plain);
    labSlot->setLineWidth(1);
    labSlot->setIndent(0);
    labSlot->setForegroundRole(QPalette::WindowText);
    Label2 = label(this, tr("個打つ"), kLabel2, "Label2");
    labMes = label(this, QString(), kLabMes, "labMes");
    labMes->setFont(messageFont());
    labMes->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdShot = placed(new platform::GameButton(tr("玉を打つ！"), this), kCmdShot, "cmdShot");
    txtShotTama = placed(new QLineEdit(QStringLiteral("1"), this), kTxtShotTama, "txtShotTama");
    txtShotTama->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtShotTama->setFont(platform::typedTextFont());
    txtShotTama->setMaxLength(platform::kStakeTextLimit);
    cmdTamaPlusMinus[0] = placed(new platform::GameButton(QStringLiteral("+"), this), kPlus, "cmdTamaPlusMinus(0)");
    cmdTamaPlusMinus[1] = placed(new platform::GameButton(QStringLiteral("-"), this), kMinus, "cmdTamaPlusMinus(1)");

    // Names for a screen reader where the caption alone says too little; the
    // labels speak their changing text and say what it is in the description.
    cmdShot->setAccessibleDescription(tr("押している間に力がたまり、離すと玉が飛ぶ。キーボードでは↓キーを押している間に力をため、スペースで打つ"));
    txtShotTama->setAccessibleName(tr("打つ玉の数"));
    cmdTamaPlusMinus[0]->setAccessibleName(tr("打つ玉を増やす"));
    cmdTamaPlusMinus[1]->setAccessibleName(tr("打つ玉を減らす"));
    labTama->setAccessibleDescription(tr("残り玉の数／打ち止めの個数"));
    labMes->setAccessibleDescription(tr("結果"));
    labSlot->setAccessibleDescription(tr("スロット"));

    // A screen reader reads the board from the top, as a player does: the
    // stock, the result, the reels, the track, the pockets, then the inputs.
    // The sprite holders are never seen, so they are not read either.
    QList<QWidget *> readingOrder{Label1, labTama, labMes, labSlot};
    readingOrder.append(QList<QWidget *>(imgBall.begin(), imgBall.end()));
    readingOrder.append(QList<QWidget *>(imgTable.begin(), imgTable.end()));
    readingOrder.append({cmdShot, txtShotTama, cmdTamaPlusMinus[0], cmdTamaPlusMinus[1], Label2});
    platform::setReadingOrder(this, readingOrder);

    setTabOrder(cmdShot, txtShotTama);
    setTabOrder(txtShotTama, cmdTamaPlusMinus[0]);
    setTabOrder(cmdTamaPlusMinus[0], cmdTamaPlusMinus[1]);
    cmdShot->setFocus();
    // Space launches at once; holding the Down arrow first charges, like
    // pulling a plunger, so the keyboard can aim as the mouse does.
    cmdShot->setHoldKey(Qt::Key_Down);

    connect(cmdShot, &platform::GameButton::mouseDown, this, &frmQuenlo::cmdShot_MouseDown);
    connect(cmdShot, &platform::GameButton::activated, this, &frmQuenlo::cmdShot_Click);
    connect(cmdShot, &platform::GameButton::mouseUp, this, &frmQuenlo::cmdShot_MouseUp);
    for (int i = 0; i < 2; ++i)
        connect(cmdTamaPlusMinus[i], &platform::GameButton::activated, this, [this, i] { cmdTamaPlusMinus_Click(i); });
}
