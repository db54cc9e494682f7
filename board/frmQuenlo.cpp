// SPDX-License-Identifier: MIT
#include "frmQuenlo.h"

#include "announce.h"
#include "gamebutton.h"
#include "help.h"
#include "imagecell.h"
#include "module1.h"
#include "numtext.h"
#include "random.h"
#include "windowrole.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
const char *const kShotCaption = QT_TRANSLATE_NOOP("frmQuenlo", "玉を打つ！");
const char *const kStopCaption = QT_TRANSLATE_NOOP("frmQuenlo", "スロットを止める！");
const char *const kStakeTooLow = QT_TRANSLATE_NOOP("frmQuenlo", "打つ玉は0個以下にはできません！");
const char *const kStakeTooHigh = QT_TRANSLATE_NOOP("frmQuenlo", "持っている玉以上を打つことはできません！");
// The gap after 。 is an ideographic space (U+3000); the one after ！ is plain.
const char *const kWon = QT_TRANSLATE_NOOP("frmQuenlo", "おめでとう！ 打ち止めです！");
const char *const kLost = QT_TRANSLATE_NOOP("frmQuenlo", "残念でした。　ゲームオーバーです");
const char *const kAgain = QT_TRANSLATE_NOOP("frmQuenlo", "もう一度しますか？");

QString text(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

frmQuenlo::frmQuenlo(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    platform::presentAsWindow(this);
    buildControls();
    help::answerHelpKey(this);
    loadBoard();
}

frmQuenlo::~frmQuenlo()
{
    stopTimers();
    // ~QWidget still hides the window and moves the focus, which can make a
    // child button report a release; by then this object is no frmQuenlo.
    for (QObject *child : children())
        disconnect(child, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- the load

void frmQuenlo::loadBoard()
{
    platform::randomize();
    winNum = rules::winNumFor(Module1::diff, winNum);
    tama = 10;
    timTama->setInterval(70);
    tamaPos = 0;
    slotOn = false;
    makeDAI();
    drawDAI();
    dispTama();
}

void frmQuenlo::makeDAI()
{
    rules::makeDAI(DAI, winNum, platform::rnd);
}

void frmQuenlo::drawDAI()
{
    for (int i = 0; i < rules::kCells; ++i) {
        Q_ASSERT(DAI[i] >= 0 && DAI[i] < Count(imgSample.size()));
        imgTable[i]->showPictureOf(*imgSample[DAI[i]]);
        imgBall[i]->showPictureOf(*imgSample[rules::Empty]);
    }
    imgBall[0]->showPictureOf(*imgSample[rules::Ball]);
}

void frmQuenlo::dispTama()
{
    labTama->setText(platform::textFromNumber(tama) + QLatin1Char('/') + platform::textFromNumber(Module1::utidome));
}

// ------------------------------------------------------ stake and charging

void frmQuenlo::cmdTamaPlusMinus_Click(int index)
{
    const auto step = index == 1 ? rules::StakeStep::Down : rules::StakeStep::Up;
    const auto n = rules::stakeStep(platform::numberFromText(txtShotTama->text()), step, tama);
    txtShotTama->setText(platform::textFromNumber(n));
    // The focus is on the button: a screen reader would not read the box.
    //: Spoken when + or - changed the stake: %1 the stake as shown (4).
    platform::announce(this, tr("打つ玉の数：%1").arg(txtShotTama->text()));
}

void frmQuenlo::cmdShot_MouseDown()
{
    if (slotOn)
        return;
    leverOn = true;
    timLever->start();
}

void frmQuenlo::timLever_Timer()
{
    if (!timLever->isActive())
        return;
    if (leverOn)
        power = rules::leverTick(power);
}

void frmQuenlo::cmdShot_MouseUp()
{
    if (slotOn) {
        // A lever held since before the slot (pressed, then launched from the
        // keyboard) is let go all the same; ignoring this release would leave
        // it charging with nobody holding it. The slot gives it no power.
        leverOn = false;
        timLever->stop();
        return;
    }
    leverOn = false;
    timLever->stop();
    power = rules::leverRelease(power);
}

// ------------------------------------------------------------ the launch

void frmQuenlo::cmdShot_Click()
{
    if (slotOn)
        stopSlot();
    else
        launch();
}

void frmQuenlo::launch()
{
    const auto n = platform::numberFromText(txtShotTama->text());
    const auto check = rules::checkStake(n, tama);
    if (check != rules::StakeCheck::Accepted) {
        // Nothing charges behind the box: a click from the pointer's own
        // release comes with the pointer already let go, and a lever still
        // held waits for the player to have read the box.
        timLever->stop();
        QPointer<frmQuenlo> self(this);
        ask(tr(check == rules::StakeCheck::TooLow ? kStakeTooLow : kStakeTooHigh), platform::MsgButtons::Ok,
            platform::MsgIcon::Critical);
        if (!self)
            return;
        // A key launch refused while the pointer holds the lever: the box took
        // the pointer, which may have been let go while it was open. A lever
        // still held goes on charging.
        cmdShot->takePointerBack();
        if (leverOn && cmdShot->held())
            timLever->start();
        return;
    }
    shotTama = static_cast<Count>(n);
    // A key launch while the pointer holds the lever: no release follows this
    // click before the flight, so the launch lets go of the lever itself, as
    // losing the focus does for the Down key, and the pointer's release, when
    // it comes, counts no more.
    if (cmdShot->pointerHeld()) {
        cmdShot->forgetHeld();
        cmdShot_MouseUp();
    }
    // A launch from the keyboard brings no press and no release.
    power = rules::launchPower(power, leverOn);
    timTama->start();
    changeInput(false);
}

void frmQuenlo::changeInput(bool inMode)
{
    cmdShot->setEnabled(inMode);
    txtShotTama->setEnabled(inMode);
    cmdTamaPlusMinus[0]->setEnabled(inMode);
    cmdTamaPlusMinus[1]->setEnabled(inMode);
    if (inMode)
        giveFocusBack();
}

// ------------------------------------------------------------ the flight

void frmQuenlo::timTama_Timer()
{
    if (!timTama->isActive())
        return;
    Q_ASSERT(tamaPos >= 0 && tamaPos < rules::kCells);
    const auto step = rules::flightStep(tamaPos, power);
    imgBall[tamaPos]->showPictureOf(*imgSample[rules::Empty]);
    tamaPos = step.tamaPos;
    imgBall[tamaPos]->showPictureOf(*imgSample[rules::Ball]);
    power = step.power;
    if (step.rests) {
        timTama->stop();
        checkPocket();
        //: Spoken after a ball comes to rest: %1 the result as shown (YOU WIN!…), %2 the stock as shown (12/100).
        checkResult(tr("%1　残り玉の数：%2").arg(labMes->text(), labTama->text()));
    }
}

// ------------------------------------------------------------ settlement

void frmQuenlo::checkPocket()
{
    Q_ASSERT(tamaPos >= 0 && tamaPos < rules::kCells);
    const auto outcome = rules::pocketOutcome(DAI[tamaPos]);
    if (outcome.message.empty())
        return;
    if (outcome.startsSlot) {
        slotOn = true;
        labMes->setText(text(outcome.message));
        modeSlot(true);
        return;
    }
    changeInput(true);
    labMes->setText(text(outcome.message));
    tama = rules::settle(tama, shotTama, outcome.factor);
    dispTama();
}

void frmQuenlo::checkResult(const QString &news)
{
    QString message;
    switch (rules::gameEnd(tama, Module1::utidome)) {
    case rules::GameEnd::Won: message = tr(kWon); break;
    case rules::GameEnd::Lost: message = tr(kLost); break;
    case rules::GameEnd::None:
        if (!news.isEmpty())
            platform::announce(this, news);
        return;
    }
    message += QStringLiteral("\r\n") + tr(kAgain);

    // Announced here, the news would reach a screen reader with the box that
    // opens at once and be spoken after it, as if it answered the question.
    QPointer<frmQuenlo> self(this);
    const auto answer = ask(message, platform::MsgButtons::YesNo, platform::MsgIcon::Information, news);
    if (!self || m_closeWaiting)
        return;
    if (answer == platform::MsgAnswer::Yes)
        restart();
    else
        close();
}

void frmQuenlo::restart()
{
    // The load alone would leave a running slot or lever as it was; a new game
    // starts from a quiet board.
    stopTimers();
    // The release of the click that stopped the slot, or of anything else held
    // through the question, would charge the new game.
    cmdShot->forgetHeld();
    power = 0;
    leverOn = false;
    slotOn = false;
    cmdShot->setText(tr(kShotCaption));
    changeInput(true);
    loadBoard();
    // The stake is kept from the last game; one the new stock refuses would
    // surprise the player at the next launch.
    const auto stake = platform::numberFromText(txtShotTama->text());
    if (rules::checkStake(stake, tama) == rules::StakeCheck::Accepted)
        //: Spoken when the player chose to play again: %1 the new stock as shown (10/100).
        platform::announce(this, tr("新しいゲーム　残り玉の数：%1").arg(labTama->text()));
    else
        //: Spoken when the player chose to play again and the new stock refuses the stake kept from the last game: %1 the new stock as shown (10/100), %2 the stake as shown (19).
        platform::announce(this, tr("新しいゲーム　残り玉の数：%1　打つ玉の数：%2").arg(labTama->text(), txtShotTama->text()));
}

// ------------------------------------------------------------ the slot

void frmQuenlo::modeSlot(bool inMode)
{
    cmdShot->setEnabled(inMode);
    if (inMode)
        timSlot->start();
    else
        timSlot->stop();
    cmdShot->setText(tr(inMode ? kStopCaption : kShotCaption));
    if (inMode)
        giveFocusBack();
}

void frmQuenlo::timSlot_Timer()
{
    if (!timSlot->isActive())
        return;
    for (auto &reel : slotNum)
        reel = rules::reelDigit(platform::rnd());
    labSlot->setText(platform::textFromNumber000(rules::reelNumber(slotNum)));
}

void frmQuenlo::stopSlot()
{
    timSlot->stop();
    checkYaku();
    slotOn = false;
    modeSlot(false);
    changeInput(true);
    // A slot can empty the stock or pass the cap; without this check the game
    // would sit at 0 balls refusing every launch.
    //: Spoken when the slot stops: %1 the reels as shown (777), %2 the result (GREAT BONUS!!!), %3 the stock (20/100).
    checkResult(tr("スロット %1　%2　残り玉の数：%3").arg(labSlot->text(), labMes->text(), labTama->text()));
}

void frmQuenlo::checkYaku()
{
    const auto outcome = rules::slotOutcome(slotNum);
    labMes->setText(text(outcome.message));
    tama = rules::settle(tama, shotTama, outcome.factor);
    dispTama();
}

// ------------------------------------------------------------ the window

bool frmQuenlo::focusNextPrevChild(bool next)
{
    // Qt asks this when the focused input is disabled. Moving on would walk
    // the focus through each input as changeInput disables it in turn, and a
    // screen reader would speak every one; it stays instead, on a button that
    // takes no key until the board is idle again.
    if (QWidget *f = focusWidget(); f && !f->isEnabled())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void frmQuenlo::giveFocusBack()
{
    // The focus may have gone while the inputs were off: a window left and
    // come back to during the flight gives the focus to no disabled button,
    // yet keeps it as the window's focus child. In a window in front, only
    // the focus itself tells; in one behind, its focus child is what the
    // window's return will focus.
    QWidget *f = focusWidget();
    if (!f || !f->isEnabled() || (isActiveWindow() && !f->hasFocus()))
        cmdShot->setFocus(Qt::OtherFocusReason);
}

platform::MsgAnswer frmQuenlo::ask(const QString &message, platform::MsgButtons buttons, platform::MsgIcon icon,
                                   const QString &heardFirst)
{
    QPointer<frmQuenlo> self(this);
    ++m_modalDepth;
    const auto answer = platform::messageBox(this, message, buttons, icon, heardFirst);
    if (self && --m_modalDepth == 0 && m_closeWaiting) {
        // A close asked for while the box was open waited for its answer; it
        // runs once the handler that opened the box has finished.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return answer;
}

void frmQuenlo::stopTimers()
{
    timSlot->stop();
    timLever->stop();
    timTama->stop();
}

void frmQuenlo::closeEvent(QCloseEvent *e)
{
    if (m_modalDepth > 0) {
        m_closeWaiting = true;
        e->ignore();
        return;
    }
    stopTimers();
    m_closeWaiting = false;
    e->accept();
    if (!m_unloaded) {
        m_unloaded = true;
        emit unloaded();
    }
}
