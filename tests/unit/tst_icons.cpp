// SPDX-License-Identifier: MIT
// The application icons drawn at build time from the bonus crown: every size
// the desktop asks for, square, and nothing but the sprite's two colours; and
// the Windows .ico, every size in 32-bit RGBA with the same pixels.

#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <QtTest>

class tst_icons : public QObject
{
    Q_OBJECT

private slots:
    void iconIsTheCrownInTheSpritesColours_data();
    void iconIsTheCrownInTheSpritesColours();
    void windowsIconHoldsEachSizeInThirtyTwoBits_data();
    void windowsIconHoldsEachSizeInThirtyTwoBits();
};

namespace {
QImage hicolor(int size)
{
    return QImage(QStringLiteral(QUENLO_ICON_DIR "/%1x%1/apps/" QUENLO_APP_ID ".png").arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

template <class T>
T at(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}
} // namespace

void tst_icons::iconIsTheCrownInTheSpritesColours_data()
{
    QTest::addColumn<int>("size");
    const QStringList sizes = QStringLiteral(QUENLO_ICON_SIZES).split(QLatin1Char(' '));
    QVERIFY(!sizes.isEmpty());
    for (const QString &s : sizes)
        QTest::newRow(qPrintable(s + QStringLiteral("px"))) << s.toInt();
}

void tst_icons::iconIsTheCrownInTheSpritesColours()
{
    QFETCH(int, size);
    const QImage sprite = QImage(QStringLiteral(QUENLO_SPRITE)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!sprite.isNull());
    const QRgb ground = sprite.pixel(0, 0);
    const QRgb crown = sprite.pixel(25, 25);
    QVERIFY(crown != ground);

    const QString path = QStringLiteral(QUENLO_ICON_DIR "/%1x%1/apps/" QUENLO_APP_ID ".png").arg(size);
    const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));

    // Any smoothing would leave blends of the two; any other source, other colours.
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            colours.insert(icon.pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{ground, crown}));
    // The crown fills the middle, with ground round it.
    QCOMPARE(icon.pixel(size / 2, size / 2), crown);
    QCOMPARE(icon.pixel(0, 0), ground);
    QCOMPARE(icon.pixel(size - 1, size - 1), ground);
}

void tst_icons::windowsIconHoldsEachSizeInThirtyTwoBits_data()
{
    iconIsTheCrownInTheSpritesColours_data();
}

// The .ico read as Windows reads it (ICONDIR, its entries, then each a
// BITMAPINFOHEADER and bottom-up BGRA rows with a mask, or a PNG), pixel for
// pixel against the picture of that size: a palette entry read the wrong way
// round turns the crown's yellow into cyan.
void tst_icons::windowsIconHoldsEachSizeInThirtyTwoBits()
{
    QFETCH(int, size);
    QFile file(QStringLiteral(QUENLO_ICO));
    QVERIFY2(file.open(QIODevice::ReadOnly), QUENLO_ICO);
    const QByteArray ico = file.readAll();
    QCOMPARE(at<quint16>(ico, 2), quint16(1)); // an icon, not a cursor
    const int count = at<quint16>(ico, 4);
    QCOMPARE(count, int(QStringLiteral(QUENLO_ICON_SIZES).split(QLatin1Char(' ')).size()));
    QByteArray picture;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const int width = quint8(ico[entry]) ? quint8(ico[entry]) : 256;
        if (width != size)
            continue;
        QCOMPARE(at<quint16>(ico, entry + 6), quint16(32));
        picture = ico.mid(at<quint32>(ico, entry + 12), at<quint32>(ico, entry + 8));
    }
    QVERIFY2(!picture.isEmpty(), "no entry of this size");
    const QImage want = hicolor(size);
    QVERIFY(!want.isNull());

    if (picture.startsWith("\x89PNG")) {
        QVERIFY2(size >= 256, "a PNG entry below 256 pixels, which older readers cannot draw");
        // IHDR: 8 bits a channel, colour type 6 (RGBA).
        QCOMPARE(int(quint8(picture[24])), 8);
        QCOMPARE(int(quint8(picture[25])), 6);
        QCOMPARE(QImage::fromData(picture, "PNG").convertToFormat(QImage::Format_ARGB32), want);
        return;
    }
    QCOMPARE(at<quint32>(picture, 0), quint32(40));
    QCOMPARE(at<qint32>(picture, 4), size);
    QCOMPARE(at<qint32>(picture, 8), 2 * size); // the picture and its mask
    QCOMPARE(at<quint16>(picture, 14), quint16(32));
    QCOMPARE(at<quint32>(picture, 16), quint32(0)); // BI_RGB
    QVERIFY(picture.size() >= 40 + 4 * size * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const qsizetype p = 40 + 4 * ((size - 1 - y) * size + x);
            const QRgb got = qRgba(quint8(picture[p + 2]), quint8(picture[p + 1]), quint8(picture[p]),
                                   quint8(picture[p + 3]));
            if (got != want.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is #%3, not #%4")
                                     .arg(x).arg(y).arg(got, 8, 16, QLatin1Char('0'))
                                     .arg(want.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
}

QTEST_GUILESS_MAIN(tst_icons)
#include "tst_icons.moc"
