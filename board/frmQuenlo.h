// SPDX-License-Identifier: MIT
#pragma once

#include "game.h"
#include "messagebox.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTimer;

namespace platform {
class GameButton;
class ImageCell;
} // namespace platform

// The board window: the view of one Game. It owns its game from its load to
// its unload, hands it the events of its controls and timers, and shows what
// each step returns: pictures, captions, boxes, the focus and what a screen
// reader hears.
//
// What the game itself (the settings window) may use is public: make a board,
// preload its pictures and hear it close. Tests, the bench's probe and
// tools/shoot_windows go through BoardProbe (boardprobe.h), which finds the
// controls, ticks the timers and reads or sets up the game.
class frmQuenlo : public QWidget
{
    Q_OBJECT
public:
    // Reads the two choices of Module1 for its game, once, and loads the board.
    explicit frmQuenlo(QWidget *parent = nullptr);
    ~frmQuenlo() override;

    // Loads the board's sprites and fonts into Qt's caches ahead of the first
    // board, so that opening it need not wait for them. Changes no state.
    static void preload();

signals:
    // Raised once when the window closes, whatever closed it.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class BoardProbe;
    using Count = rules::Count;

    // --- the controls (buildControls makes them, in frmQuenlo_layout.cpp) ---
    void buildControls();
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

    // --- the handlers: what the controls' signals and the three timers call.
    // A timer's handler returns at once while its timer is stopped, as a tick
    // already queued then must do nothing.
    void cmdTamaPlusMinus_Click(int index);
    void cmdShot_MouseDown();
    void cmdShot_Click();
    void cmdShot_MouseUp();
    void timLever_Timer();
    void timTama_Timer();
    void timSlot_Timer();

    // --- the steps they are made of, each showing what the game returns ---
    void loadBoard();
    void showLoad();
    void drawDAI();
    void dispTama();
    void changeInput(bool inMode);
    void launch();
    void checkPocket();
    // News is what the player learns of the shot that just ended. While the
    // game goes on it is announced; at its end the play-again question
    // carries it first, so that a screen reader says it before the question.
    void checkResult(const QString &news = {});
    void modeSlot(bool inMode);
    void stopSlot();
    void restart();

    // --- the window ---
    void stopTimers();
    void giveFocusBack();
    platform::MsgAnswer ask(const QString &text, platform::MsgButtons buttons, platform::MsgIcon icon,
                            const QString &heardFirst = {});

    Game m_game;
    int m_modalDepth = 0;
    bool m_closeWaiting = false;
    bool m_unloaded = false;
};
