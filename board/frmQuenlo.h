// SPDX-License-Identifier: MIT
#pragma once

#include "messagebox.h"
#include "rules.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTimer;

namespace platform {
class GameButton;
class ImageCell;
} // namespace platform

// The board window. Like a form of the original dialect it owns the game's
// state and controls under their own names; handlers are named for the
// control and event they answer, so tests and readers can drive each one.
//
// Its public members come in four parts. The game itself (the settings
// window) uses only the first: it makes the board, preloads its pictures and
// hears it close. The state, the handlers and the steps they are made of are
// public for the tests, the bench's probe and tools/shoot_windows, which set
// up a position, drive one event at a time and read what it did; the game
// never reaches into them from outside the board.
class frmQuenlo : public QWidget
{
    Q_OBJECT
public:
    using Count = rules::Count;

    // ===================================================== what the game calls

    explicit frmQuenlo(QWidget *parent = nullptr);
    ~frmQuenlo() override;

    // Loads the board's sprites and fonts into Qt's caches ahead of the first
    // board, so that opening it need not wait for them. Changes no state.
    static void preload();

    // The settings window also connects to unloaded(), below, to open again.

    // ======================================================== the game's state
    // Written only by the board's own handlers and steps below; a test may
    // write it to set up a position before it calls one of them.

    // --- the variables (all zero or false before the load runs) ---
    Count tama = 0;
    Count winNum = 0;
    Count power = 0;
    rules::Table DAI{};
    bool leverOn = false;
    bool slotOn = false;
    Count shotTama = 0;
    Count tamaPos = 0;
    rules::Reels slotNum{};

    // --- the controls (buildControls makes them) ---
    QTimer *timSlot;
    QTimer *timLever;
    QTimer *timTama;
    std::array<platform::GameButton *, 2> cmdTamaPlusMinus; // 0 "+", 1 "-"
    QLineEdit *txtShotTama;
    platform::GameButton *cmdShot;
    QLabel *labMes;
    QLabel *Label2;
    QLabel *labSlot;
    QLabel *labTama;
    QLabel *Label1;
    std::array<platform::ImageCell *, rules::kCells> imgBall;
    std::array<platform::ImageCell *, rules::kCells> imgTable;
    std::array<platform::ImageCell *, 4> imgSample;

    // =================================================== for tests and tools
    // The steps the handlers are made of. The board calls them only from its
    // handlers and its load; a test or tool calls one to reach a position
    // directly (drawDAI after writing DAI, modeSlot, checkPocket), the way
    // the handlers would.
    void loadBoard();
    void makeDAI();
    void drawDAI();
    void dispTama();
    void changeInput(bool inMode);
    void checkPocket();
    // News is what the player learns of the shot that just ended. While the
    // game goes on it is announced; at its end the play-again question
    // carries it first, so that a screen reader says it before the question.
    void checkResult(const QString &news = {});
    void modeSlot(bool inMode);
    void checkYaku();

    // ============================================================ the handlers
    // What the controls' signals and the three timers call. A test calls one
    // in place of its event (a press, a click, a timer's tick) and never
    // sleeps for a timer; a timer's handler returns at once while its timer
    // is stopped, as a tick already queued then must do nothing.
    void cmdTamaPlusMinus_Click(int index);
    void cmdShot_MouseDown();
    void cmdShot_Click();
    void cmdShot_MouseUp();
    void timLever_Timer();
    void timTama_Timer();
    void timSlot_Timer();

signals:
    // Raised once when the window closes, whatever closed it.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void launch();
    void stopSlot();
    void restart();
    void stopTimers();
    void giveFocusBack();
    platform::MsgAnswer ask(const QString &text, platform::MsgButtons buttons, platform::MsgIcon icon,
                            const QString &heardFirst = {});

    int m_modalDepth = 0;
    bool m_closeWaiting = false;
    bool m_unloaded = false;
};
