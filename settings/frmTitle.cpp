// SPDX-License-Identifier: MIT
#include "frmTitle.h"

#include "frmQuenlo.h"
#include "module1.h"
#include "fixedsize.h"
#include "fonts.h"
#include "gamebutton.h"
#include "help.h"
#include "numtext.h"
#include "place.h"
#include "radiokeys.h"
#include "style.h"
#include "windowrole.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using platform::Place;
using platform::placed;

// Pixels of the client area; radio buttons from the top-left of their frame.
constexpr QSize kClient{310, 255};
constexpr Place kFrame2{8, 136, 289, 49};
constexpr std::array<Place, 3> kOptUtidome{{{8, 16, 65, 25}, {112, 16, 65, 25}, {208, 16, 65, 25}}};
constexpr Place kCmdQuit{168, 200, 129, 41};
constexpr Place kCmdPlay{8, 200, 129, 41};
constexpr Place kFrame1{8, 64, 289, 57};
constexpr std::array<Place, 3> kOptDiff{{{8, 24, 89, 12}, {112, 24, 89, 12}, {208, 24, 65, 12}}};
constexpr Place kLabel1{72, 24, 153, 33};

constexpr std::array<int, 3> kCaps{100, 500, 1000};

// A cap's caption: its number and the counter word for balls.
QString capCaption(int cap)
{
    //: A cap choice under 打ち止めの個数: %1 is the number of balls.
    return frmTitle::tr("%1個").arg(platform::textFromNumber(cap));
}

// A group frame whose three radio buttons form one exclusive group, back to front.
QGroupBox *radioGroup(QWidget *parent, const QString &title, const Place &frame, const char *name,
                      std::array<QRadioButton *, 3> &buttons, const std::array<Place, 3> &places,
                      const char *array, const std::array<QString, 3> &captions)
{
    auto *box = placed(new QGroupBox(title, parent), frame, name);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = placed(new QRadioButton(captions[i], box), places[i], "");
        buttons[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
    }
    platform::stepWithArrowKeys({buttons[0], buttons[1], buttons[2]});
    return box;
}

} // namespace

frmTitle::frmTitle(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    platform::presentAsWindow(this);
    platform::useWindowStyle();
    setWindowTitle(tr("初期設定"));
    setFont(platform::windowDefaultFont());
    setFixedSize(kClient);
    platform::keepSizeFixed(this);
    buildControls();
    help::answerHelpKey(this);
    load();
}

frmTitle *frmTitle::open()
{
    auto *w = new frmTitle;
    w->setAttribute(Qt::WA_DeleteOnClose);
    platform::showWindow(w);
    return w;
}

void frmTitle::buildControls()
{
    // Created back to front: a later sibling lies in front of an earlier one.
    Label1 = placed(new QLabel(tr("クエンロゲーム"), this), kLabel1, "Label1");
    Label1->setFont(platform::layoutFont(QStringLiteral("メイリオ"), 15.75));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAutoFillBackground(true);

    Frame1 = radioGroup(this, tr("台の難易度"), kFrame1, "Frame1", optDiff, kOptDiff, "optDiff",
                        {QStringLiteral("EASY"), QStringLiteral("NORMAL"), QStringLiteral("HARD")});
    // Game buttons for the Enter key the board's buttons take too; their
    // pointer signals go unused here.
    cmdPlay = placed(new platform::GameButton(tr("プレイ開始"), this), kCmdPlay, "cmdPlay");
    cmdQuit = placed(new platform::GameButton(tr("プレイ終了"), this), kCmdQuit, "cmdQuit");
    // The first cap caption is the stored one; the load writes all three anew.
    Frame2 = radioGroup(this, tr("打ち止めの個数"), kFrame2, "Frame2", optUtidome, kOptUtidome, "optUtidome",
                        {capCaption(250), capCaption(500), capCaption(1000)});
    // The captions are English; a screen reader also hears them in Japanese.
    const std::array<QString, 3> diffNames{tr("やさしい（EASY）"), tr("ふつう（NORMAL）"), tr("むずかしい（HARD）")};
    for (int i = 0; i < 3; ++i)
        optDiff[i]->setAccessibleName(diffNames[i]);

    optDiff[0]->setChecked(true);
    optUtidome[0]->setChecked(true);

    for (auto *b : {cmdPlay, cmdQuit})
        b->setAutoDefault(false);
    setTabOrder(optDiff[0], optDiff[1]);
    setTabOrder(optDiff[1], optDiff[2]);
    setTabOrder(optDiff[2], cmdPlay);
    setTabOrder(cmdPlay, cmdQuit);
    setTabOrder(cmdQuit, optUtidome[0]);
    setTabOrder(optUtidome[0], optUtidome[1]);
    setTabOrder(optUtidome[1], optUtidome[2]);
    optDiff[0]->setFocus();

    connect(cmdPlay, &QPushButton::clicked, this, &frmTitle::cmdPlay_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmTitle::cmdQuit_Click);
}

void frmTitle::load()
{
    for (int i = 0; i < 3; ++i)
        optUtidome[i]->setText(capCaption(kCaps[i]));
}

std::int16_t frmTitle::getDiff() const
{
    std::int16_t d = 0;
    for (std::int16_t i = 0; i < 3; ++i)
        if (optDiff[i]->isChecked())
            d = i;
    return d;
}

std::int16_t frmTitle::getUtidome() const
{
    int k = 0;
    for (int i = 0; i < 3; ++i)
        if (optUtidome[i]->isChecked())
            k = i;
    return static_cast<std::int16_t>(kCaps[k]);
}

void frmTitle::cmdPlay_Click()
{
    Module1::diff = getDiff();
    Module1::utidome = getUtidome();
    auto *board = new frmQuenlo;
    board->setAttribute(Qt::WA_DeleteOnClose);
    connect(board, &frmQuenlo::unloaded, &frmTitle::open);
    platform::showWindow(board);
    close();
}

void frmTitle::cmdQuit_Click()
{
    QCoreApplication::quit();
}

bool frmTitle::focusNextPrevChild(bool next)
{
    // Tab stops only on the selected button of each group (Qt would stop on
    // whichever radio had the focus last), then the two push buttons.
    auto selected = [](const std::array<QRadioButton *, 3> &group) {
        for (auto *b : group)
            if (b->isChecked())
                return b;
        return group[0];
    };
    const std::array<QWidget *, 4> cycle{selected(optDiff), cmdPlay, cmdQuit, selected(optUtidome)};
    QWidget *current = focusWidget();
    int at = -1;
    if (current && current->parentWidget() == Frame1)
        at = 0;
    else if (current == cmdPlay)
        at = 1;
    else if (current == cmdQuit)
        at = 2;
    else if (current && current->parentWidget() == Frame2)
        at = 3;
    const int n = static_cast<int>(cycle.size());
    const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    cycle[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void frmTitle::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    if (m_boardPreloaded)
        return;
    m_boardPreloaded = true;
    // After the first frame, not before: it must not hold up the window, and
    // the player reads the settings for far longer than the few ms it takes.
    QTimer::singleShot(0, this, &frmQuenlo::preload);
}
