// SPDX-License-Identifier: MIT
#include "imagecell.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace platform {

namespace {

class AccessibleImageCell : public QAccessibleWidget
{
public:
    explicit AccessibleImageCell(ImageCell *cell)
        : QAccessibleWidget(cell, QAccessible::Graphic)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (static_cast<const ImageCell *>(widget())->isOffStage()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }
};

QAccessibleInterface *imageCellFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("platform::ImageCell") && object && object->isWidgetType())
        return new AccessibleImageCell(static_cast<ImageCell *>(object));
    return nullptr;
}

} // namespace

ImageCell::ImageCell(QWidget *parent)
    : QWidget(parent)
{
    // Without its own interface the cell would be an unnamed "filler" to a screen reader.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(imageCellFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void ImageCell::setPicture(const QPixmap &picture, const QString &description)
{
    // A flight step re-shows pictures that did not change; repaint only real changes.
    if (picture.cacheKey() == m_picture.cacheKey() && description == m_description)
        return;
    m_picture = picture;
    m_description = description;
    updateAccessibleName();
    update();
}

void ImageCell::showPictureOf(const ImageCell &other)
{
    setPicture(other.m_picture, other.m_description);
}

void ImageCell::setPlace(const QString &place)
{
    m_place = place;
    updateAccessibleName();
}

void ImageCell::updateAccessibleName()
{
    // setAccessibleName tells a listening screen reader that the name changed.
    setAccessibleName(m_place.isEmpty() ? m_description : m_place + QStringLiteral(": ") + m_description);
}

void ImageCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // At a device pixel ratio above 1 the sprite is scaled; nearest-neighbour
    // keeps its two colours and hard edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawPixmap(QRect(0, 0, 50, 50), m_picture);
}

} // namespace platform
