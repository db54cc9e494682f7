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
class frmQuenlo : public QWidget
{
    Q_OBJECT
public:
    using Count = rules::Count;

    explicit frmQuenlo(QWidget *parent = nullptr);
    ~frmQuenlo() override;

    // Loads the board's sprites and fonts into Qt's caches ahead of the first
    // board, so that opening it need not wait for them. Changes no state.
    static void preload();

    // --- state (all zero or false before the load runs) ---
    Count tama = 0;
    Count winNum = 0;
    Count power = 0;
    rules::Table DAI{};
    bool leverOn = false;
    bool slotOn = false;
    Count shotTama = 0;
    Count tamaPos = 0;
    rules::Reels slotNum{};

    // --- controls ---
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

    // --- procedures ---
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

    // --- event handlers ---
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
