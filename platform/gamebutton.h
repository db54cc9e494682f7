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
// being disabled while it is held) raises mouseUp. Its repeats press nothing,
// even those of a key that went down while another widget had the focus. It
// lets a keyboard player charge.
class GameButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GameButton(const QString &caption, QWidget *parent = nullptr);

    void setHoldKey(Qt::Key key) { m_holdKey = key; }

    // Whether a pointer button pressed on this button is still down.
    bool pointerHeld() const { return m_held != Qt::NoButton; }
    // Whether anything holds it: a pointer button or the hold key.
    bool held() const { return pointerHeld() || m_holdKeyDown; }
    // On X11 a modal box opened while a pointer button is down takes the
    // pointer, and the release that follows never reaches this button. Called
    // once such a box has closed: a pointer button let go meanwhile raises its
    // mouseUp now, and one still down takes the pointer back, so that its
    // release comes here.
    void takePointerBack();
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
    void letGoOfPointer(Qt::MouseButtons buttons);

    Qt::MouseButtons m_held;
    int m_holdKey = 0;
    bool m_holdKeyDown = false;
    bool m_repeatComing = false; // the hold key's release came with the key still down
    unsigned m_forgotten = 0; // counts forgetHeld calls
};

} // namespace platform
