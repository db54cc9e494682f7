#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// A 50 x 50 picture shown at its own size, never smoothed. A cell can take
// the picture (and the spoken description) that another cell shows.
class ImageCell : public QWidget
{
    Q_OBJECT
public:
    explicit ImageCell(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture, const QString &description);
    void showPictureOf(const ImageCell &other);

    const QPixmap &picture() const { return m_picture; }
    const QString &description() const { return m_description; }

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
    QString m_description;
};

} // namespace platform
