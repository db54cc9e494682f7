// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// A 50 x 50 picture shown at its own size, never smoothed. A cell can take
// the picture (and the spoken description) that another cell shows.
//
// A screen reader meets the cell as an image named after its place and what
// it shows ("ポケット 3: 当たり"); the name follows every change of picture.
class ImageCell : public QWidget
{
    Q_OBJECT
public:
    explicit ImageCell(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture, const QString &description);
    void showPictureOf(const ImageCell &other);

    const QPixmap &picture() const { return m_picture; }
    const QString &description() const { return m_description; }

    // Where the cell lies on the board, spoken before what it shows.
    void setPlace(const QString &place);
    const QString &place() const { return m_place; }

    // A cell kept off the window only to hold a picture for the others. It is
    // reported as not shown, so a screen reader does not mistake it for part of
    // the board.
    void setOffStage(bool offStage) { m_offStage = offStage; }
    bool isOffStage() const { return m_offStage; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void updateAccessibleName();

    QPixmap m_picture;
    QString m_description;
    QString m_place;
    bool m_offStage = false;
};

} // namespace platform
