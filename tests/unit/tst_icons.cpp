// SPDX-License-Identifier: MIT
// The application icons drawn at build time from the bonus crown: every size
// the desktop asks for, square, and nothing but the sprite's two colours.

#include <QImage>
#include <QSet>
#include <QtTest>

class tst_icons : public QObject
{
    Q_OBJECT

private slots:
    void iconIsTheCrownInTheSpritesColours_data();
    void iconIsTheCrownInTheSpritesColours();
};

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

QTEST_GUILESS_MAIN(tst_icons)
#include "tst_icons.moc"
