// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace platform {

// A push button that reports the pointer the way the game counts it.
// A primary click inside raises mouseDown, activated, mouseUp in that order;
// any other pointer button, or a release outside, raises mouseDown and mouseUp
// alone. Keyboard activation (Space, or Enter while focused) raises activated
// alone. QPushButton's own pressed/released also fire for Space, so they cannot
// stand for the pointer.
//
// A hold key, when set, stands in for a pointer button that brings no
// activation: holding it raises mouseDown, letting go (or losing the focus or
// being disabled while it is held) raises mouseUp. It lets a keyboard player
// charge.
class GameButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GameButton(const QString &caption, QWidget *parent = nullptr);

    void setHoldKey(Qt::Key key) { m_holdKey = key; }

    // Whether a pointer button pressed on this button is still down.
    bool pointerHeld() const { return m_held != Qt::NoButton; }
    // What is held now (pointer buttons, the hold key) raises no mouseUp when
    // let go, even a release whose click is running right now.
    void forgetHeld();

signals:
    void mouseDown();
    void activated();
    void mouseUp();

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void letGoOfHoldKey();

    Qt::MouseButtons m_held;
    int m_holdKey = 0;
    bool m_holdKeyDown = false;
    unsigned m_forgotten = 0; // counts forgetHeld calls
};

} // namespace platform
