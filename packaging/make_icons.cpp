// SPDX-License-Identifier: MIT
// Draws the application icons from the bonus crown sprite: the square around
// the crown, enlarged or reduced pixel for pixel, so every icon keeps the
// sprite's two colours and hard edges at every size.
//
//   quenlo_make_icons SPRITE OUTDIR NAME SIZE...
// writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each size.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fputs("usage: quenlo_make_icons SPRITE OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QImage sprite = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (sprite.isNull()) {
        std::fprintf(stderr, "quenlo_make_icons: cannot read %s\n", argv[1]);
        return 1;
    }

    // The ground is the corner colour; the crown is everything else.
    const QRgb ground = sprite.pixel(0, 0);
    QRect crown;
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            if (sprite.pixel(x, y) != ground)
                crown |= QRect(x, y, 1, 1);
    if (crown.isEmpty()) {
        std::fputs("quenlo_make_icons: the sprite is empty\n", stderr);
        return 1;
    }
    // A one-pixel rim of ground keeps the points off the icon's edge; the
    // sprite is cut square so the crown is not stretched.
    const int side = std::max(crown.width(), crown.height()) + 2;
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(ground);
    const QPoint offset((side - crown.width()) / 2 - crown.left(), (side - crown.height()) / 2 - crown.top());
    for (int y = crown.top(); y <= crown.bottom(); ++y)
        for (int x = crown.left(); x <= crown.right(); ++x)
            square.setPixel(QPoint(x, y) + offset, sprite.pixel(x, y));

    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "quenlo_make_icons: bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(dir);
        const QImage icon = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!icon.save(path, "PNG")) {
            std::fprintf(stderr, "quenlo_make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
