// SPDX-License-Identifier: MIT
#include "gamebutton.h"

#include "keystate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <utility>

namespace platform {

GameButton::GameButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &GameButton::activated);
}

bool GameButton::event(QEvent *e)
{
    // A disabled widget swallows mouse events, so a button disabled while held
    // would never see its release and the lever would stay down for good.
    if (e->type() == QEvent::MouseButtonRelease && !isEnabled()) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (m_held & me->button()) {
            letGoOfPointer(me->button());
            return true;
        }
    }
    return QPushButton::event(e);
}

void GameButton::mousePressEvent(QMouseEvent *e)
{
    m_held |= e->button();
    QPointer<GameButton> self(this);
    emit mouseDown();
    if (self)
        QPushButton::mousePressEvent(e);
}

void GameButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (!(m_held & e->button())) {
        QPushButton::mouseReleaseEvent(e);
        return;
    }
    m_held &= ~e->button();
    // The base class emits clicked from here; the game wants the release after it.
    QPointer<GameButton> self(this);
    const unsigned forgotten = m_forgotten;
    QPushButton::mouseReleaseEvent(e);
    if (!self || forgotten != m_forgotten)
        return;
    letGoOfPointer(e->button());
}

void GameButton::forgetHeld()
{
    m_held = Qt::NoButton;
    m_holdKeyDown = false;
    ++m_forgotten;
    if (mouseGrabber() == this)
        releaseMouse();
}

void GameButton::takePointerBack()
{
    // Qt keeps count of the buttons that are down even when it drops their
    // events. Each one let go raises its own mouseUp, as its event would have.
    QPointer<GameButton> self(this);
    Qt::MouseButtons up = m_held & ~QGuiApplication::mouseButtons();
    while (up && self) {
        const auto lowest = Qt::MouseButton(up.toInt() & -up.toInt());
        up &= ~lowest;
        letGoOfPointer(lowest);
    }
    if (self && m_held && isVisible() && mouseGrabber() != this)
        grabMouse();
}

// Raises mouseUp for a release, once the buttons in question are no longer held.
void GameButton::letGoOfPointer(Qt::MouseButtons buttons)
{
    m_held &= ~buttons;
    if (!m_held && mouseGrabber() == this)
        releaseMouse();
    emit mouseUp();
}

void GameButton::keyPressEvent(QKeyEvent *e)
{
    if (m_holdKey && e->key() == m_holdKey) {
        // Auto-repeat would press the lever again and again.
        const bool repeat = e->isAutoRepeat() || std::exchange(m_repeatComing, false);
        if (!repeat && !m_holdKeyDown) {
            m_holdKeyDown = true;
            emit mouseDown();
        }
        e->accept();
        return;
    }
    // Outside a dialog QPushButton ignores Enter; the game lets the focused
    // button take it, without making any button the window's default.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!e->isAutoRepeat())
            click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void GameButton::keyReleaseEvent(QKeyEvent *e)
{
    if (!m_holdKey || e->key() != m_holdKey) {
        QPushButton::keyReleaseEvent(e);
        return;
    }
    // A release the keyboard does not mean: the key is still down, and the
    // press that follows is its repeat, which keyPressEvent ignores. So it is
    // for a key that went down while another widget had the focus (Down on
    // "-" moves it here): its repeats are no press of this button.
    if (!e->isAutoRepeat()) {
        if (keyStillDown(*e))
            m_repeatComing = true;
        else
            letGoOfHoldKey();
    }
    e->accept();
}

void GameButton::focusOutEvent(QFocusEvent *e)
{
    // The key's release goes wherever the focus went; let go now instead.
    QPointer<GameButton> self(this);
    letGoOfHoldKey();
    if (self)
        QPushButton::focusOutEvent(e);
}

void GameButton::changeEvent(QEvent *e)
{
    // A disabled button may keep the focus, but the key's release never
    // reaches it: let go now, as losing the focus would.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        QPointer<GameButton> self(this);
        letGoOfHoldKey();
        if (!self)
            return;
    }
    QPushButton::changeEvent(e);
}

void GameButton::letGoOfHoldKey()
{
    m_repeatComing = false;
    if (!m_holdKeyDown)
        return;
    m_holdKeyDown = false;
    emit mouseUp();
}

} // namespace platform
