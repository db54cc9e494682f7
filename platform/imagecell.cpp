#include "imagecell.h"

#include <QPainter>

namespace platform {

ImageCell::ImageCell(QWidget *parent)
    : QWidget(parent)
{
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
    update();
    emit pictureChanged();
}

void ImageCell::showPictureOf(const ImageCell &other)
{
    setPicture(other.m_picture, other.m_description);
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
