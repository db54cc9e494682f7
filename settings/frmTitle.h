// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The settings window: difficulty and cap, start and quit.
class frmTitle : public QWidget
{
    Q_OBJECT
public:
    explicit frmTitle(QWidget *parent = nullptr);

    // A freshly loaded settings window, shown; it deletes itself when closed.
    static frmTitle *open();

    std::int16_t getDiff() const;
    std::int16_t getUtidome() const;

    void cmdPlay_Click();
    void cmdQuit_Click();

    QGroupBox *Frame1;
    QGroupBox *Frame2;
    std::array<QRadioButton *, 3> optDiff;
    std::array<QRadioButton *, 3> optUtidome;
    QPushButton *cmdPlay;
    QPushButton *cmdQuit;
    QLabel *Label1;

protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void buildControls();
    void load();

    bool m_boardPreloaded = false;
};
