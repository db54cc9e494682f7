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
                          | Qt::WindowCloseButtonHint),
      m_game(Module1::diff, Module1::utidome)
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
    m_game.load(platform::rnd);
    showLoad();
}

void frmQuenlo::showLoad()
{
    timTama->setInterval(70);
    drawDAI();
    dispTama();
}

void frmQuenlo::drawDAI()
{
    const auto &dai = m_game.state().DAI;
    for (int i = 0; i < rules::kCells; ++i) {
        Q_ASSERT(dai[i] >= 0 && dai[i] < Count(imgSample.size()));
        imgTable[i]->showPictureOf(*imgSample[dai[i]]);
        imgBall[i]->showPictureOf(*imgSample[rules::Empty]);
    }
    imgBall[0]->showPictureOf(*imgSample[rules::Ball]);
}

void frmQuenlo::dispTama()
{
    labTama->setText(platform::textFromNumber(m_game.state().tama) + QLatin1Char('/')
                     + platform::textFromNumber(m_game.utidome()));
}

// ------------------------------------------------------ stake and charging

void frmQuenlo::cmdTamaPlusMinus_Click(int index)
{
    const auto step = index == 1 ? rules::StakeStep::Down : rules::StakeStep::Up;
    const auto n = m_game.stakeStep(platform::numberFromText(txtShotTama->text()), step);
    txtShotTama->setText(platform::textFromNumber(n));
    // The focus is on the button: a screen reader would not read the box.
    //: Spoken when + or - changed the stake: %1 the stake as shown (4).
    platform::announce(this, tr("打つ玉の数：%1").arg(txtShotTama->text()));
}

void frmQuenlo::cmdShot_MouseDown()
{
    if (m_game.press())
        timLever->start();
}

void frmQuenlo::timLever_Timer()
{
    if (!timLever->isActive())
        return;
    m_game.leverTick();
}

void frmQuenlo::cmdShot_MouseUp()
{
    // Even while the slot runs: ignoring this release would leave a lever
    // held since before the slot charging with nobody holding it.
    m_game.release();
    timLever->stop();
}

// ------------------------------------------------------------ the launch

void frmQuenlo::cmdShot_Click()
{
    if (m_game.state().slotOn)
        stopSlot();
    else
        launch();
}

void frmQuenlo::launch()
{
    const auto n = platform::numberFromText(txtShotTama->text());
    // A key launch while the pointer holds the lever: no release follows this
    // click before the flight, so the launch lets go of the lever itself, as
    // losing the focus does for the Down key, and the pointer's release, when
    // it comes, counts no more.
    const bool letGo = cmdShot->pointerHeld();
    const auto check = m_game.launch(n, letGo);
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
        if (m_game.state().leverOn && cmdShot->held())
            timLever->start();
        return;
    }
    if (letGo) {
        cmdShot->forgetHeld();
        timLever->stop();
    }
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
    const auto step = m_game.flightStep();
    imgBall[step.from]->showPictureOf(*imgSample[rules::Empty]);
    imgBall[step.to]->showPictureOf(*imgSample[rules::Ball]);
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
    const auto outcome = m_game.checkPocket();
    if (outcome.message.empty())
        return;
    if (outcome.startsSlot) {
        labMes->setText(text(outcome.message));
        modeSlot(true);
        return;
    }
    changeInput(true);
    labMes->setText(text(outcome.message));
    dispTama();
}

void frmQuenlo::checkResult(const QString &news)
{
    QString message;
    switch (m_game.checkResult()) {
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
    cmdShot->setText(tr(kShotCaption));
    changeInput(true);
    platform::randomize();
    m_game.restart(platform::rnd);
    showLoad();
    // The stake is kept from the last game; one the new stock refuses would
    // surprise the player at the next launch.
    const auto stake = platform::numberFromText(txtShotTama->text());
    if (m_game.checkStake(stake) == rules::StakeCheck::Accepted)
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
    labSlot->setText(platform::textFromNumber000(m_game.spin(platform::rnd)));
}

void frmQuenlo::stopSlot()
{
    timSlot->stop();
    const auto outcome = m_game.stopSlot();
    labMes->setText(text(outcome.message));
    dispTama();
    modeSlot(false);
    changeInput(true);
    // A slot can empty the stock or pass the cap; without this check the game
    // would sit at 0 balls refusing every launch.
    //: Spoken when the slot stops: %1 the reels as shown (777), %2 the result (GREAT BONUS!!!), %3 the stock (20/100).
    checkResult(tr("スロット %1　%2　残り玉の数：%3").arg(labSlot->text(), labMes->text(), labTama->text()));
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
