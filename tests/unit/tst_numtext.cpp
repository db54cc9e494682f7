// SPDX-License-Identifier: MIT
#include "leadingnumber.h"
#include "numtext.h"

#include <QTest>

// Runs fixed rows through the two directions between text and number in platform: reading a typed
// string into a whole number, and writing a number plain or padded to three digits. Qt Test calls
// each slot ending in _data first to fill a table, then runs the slot of the same name once for
// each row, fetching columns by name. The rows share no state, so one can be added, moved or
// dropped without touching the others.
class NumberText : public QObject
{
    Q_OBJECT
private slots:
    void numberFromText_data();
    void numberFromText();
    void textFromNumber_data();
    void textFromNumber();
};

// The rows pin the reading rule: blanks, one sign, digits and a point are taken from the front,
// and the first character that fits no further ends the number. If no digit was read by then, the
// result is 0.
void NumberText::numberFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("plain") << QStringLiteral("3") << qint64(3);
    QTest::newRow("trailing letters stop the number") << QStringLiteral("3abc") << qint64(3);
    // Read with the next row, this separates half-to-even from its neighbours: rounding halves up
    // would give 3 and 4, cutting the fraction 2 and 3, and only half-to-even gives 2 and 4.
    QTest::newRow("half rounds to even down") << QStringLiteral("2.5") << qint64(2);
    QTest::newRow("half rounds to even up") << QStringLiteral("3.5") << qint64(4);
    QTest::newRow("just past a half rounds up") << QStringLiteral("2.50001") << qint64(3);
    QTest::newRow("below a half rounds down") << QStringLiteral("2.4999") << qint64(2);
    QTest::newRow("empty is zero") << QString() << qint64(0);
    QTest::newRow("negative half to even") << QStringLiteral("-1.5") << qint64(-2);
    QTest::newRow("negative half to even, even side") << QStringLiteral("-2.5") << qint64(-2);
    QTest::newRow("leading blanks") << QStringLiteral("  7") << qint64(7);
    QTest::newRow("leading tab") << QStringLiteral("\t7") << qint64(7);
    QTest::newRow("plus sign") << QStringLiteral("+4") << qint64(4);
    QTest::newRow("sign alone") << QStringLiteral("-") << qint64(0);
    QTest::newRow("point alone") << QStringLiteral(".") << qint64(0);
    QTest::newRow("fraction only, half to even") << QStringLiteral(".5") << qint64(0);
    QTest::newRow("fraction only, above half") << QStringLiteral(".6") << qint64(1);
    QTest::newRow("trailing point") << QStringLiteral("5.") << qint64(5);
    QTest::newRow("no exponent") << QStringLiteral("1e9") << qint64(1);
    QTest::newRow("no hexadecimal") << QStringLiteral("0x10") << qint64(0);
    QTest::newRow("letters first") << QStringLiteral("abc3") << qint64(0);
    // Kept to 16 signed bits, 99999 would come out as -31073.
    QTest::newRow("beyond 16 bits stays large") << QStringLiteral("99999") << qint64(99999);
    QTest::newRow("below 16 bits stays small") << QStringLiteral("-99999") << qint64(-99999);
    // Thirty digits do not fit in 64 bits either, so the reader has to stop at the limit instead
    // of overflowing.
    QTest::newRow("huge digit string is held at the limit")
        << QStringLiteral("123456789012345678901234567890") << qint64(platform::kNumberLimit);
    QTest::newRow("huge negative is held at the limit")
        << QStringLiteral("-123456789012345678901234567890") << qint64(-platform::kNumberLimit);
    // What a Japanese input method types reads as its ASCII form.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << qint64(12);
    QTest::newRow("full-width minus") << QStringLiteral("－５") << qint64(-5);
    QTest::newRow("full-width plus") << QStringLiteral("＋７") << qint64(7);
    QTest::newRow("full-width point, half to even") << QStringLiteral("１．５") << qint64(2);
    QTest::newRow("full-width all ten digits") << QStringLiteral("０１２３４５６７８９") << qint64(123456789);
    QTest::newRow("ideographic space before") << QStringLiteral("\u30005") << qint64(5);
    QTest::newRow("ideographic space before full-width") << QStringLiteral("\u3000\u3000１２") << qint64(12);
    QTest::newRow("ideographic space ends the number") << QStringLiteral("１\u30002") << qint64(1);
    QTest::newRow("full-width and ASCII mixed") << QStringLiteral("1２.５") << qint64(12);
    // Nothing else folds: these look like numbers only to compatibility folding.
    QTest::newRow("superscript ends the number") << QStringLiteral("3²") << qint64(3);
    QTest::newRow("circled five is no number") << QStringLiteral("⑤") << qint64(0);
    QTest::newRow("circled one is no number") << QStringLiteral("①") << qint64(0);
    QTest::newRow("vulgar half is no number") << QStringLiteral("½") << qint64(0);
    QTest::newRow("digit then vulgar half") << QStringLiteral("2½") << qint64(2);
    QTest::newRow("Arabic-Indic digit is no number") << QStringLiteral("\u0663") << qint64(0);
    // This character lies beyond U+FFFF and takes two UTF-16 units in a QString, neither of which
    // may count as a digit.
    QTest::newRow("mathematical bold digit is no number") << QStringLiteral("\U0001D7D3") << qint64(0);
    QTest::newRow("no-break space is no blank") << QStringLiteral("\u00a05") << qint64(0);
    QTest::newRow("full-width comma is no point") << QStringLiteral("１，５") << qint64(1);
    QTest::newRow("minus sign U+2212 is no sign") << QStringLiteral("\u22125") << qint64(0);
    QTest::newRow("small full stop is no point") << QStringLiteral("1\ufe525") << qint64(1);
    QTest::newRow("blank between sign and digits ends it") << QStringLiteral("- 3") << qint64(0);
}

void NumberText::numberFromText()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(qint64(platform::numberFromText(text)), number);
}

// Padding fills with zeros up to three digits and never shortens: 7 becomes 007, while 1000 stays
// whole. A negative number gets no zeros, so -5 reads the same in both columns.
void NumberText::textFromNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("padded");
    QTest::newRow("zero") << 0 << QStringLiteral("0") << QStringLiteral("000");
    QTest::newRow("one digit") << 7 << QStringLiteral("7") << QStringLiteral("007");
    QTest::newRow("two digits") << 42 << QStringLiteral("42") << QStringLiteral("042");
    QTest::newRow("three digits") << 999 << QStringLiteral("999") << QStringLiteral("999");
    QTest::newRow("four digits are not cut") << 1000 << QStringLiteral("1000") << QStringLiteral("1000");
    QTest::newRow("negative has a minus and no blank") << -5 << QStringLiteral("-5") << QStringLiteral("-5");
}

void NumberText::textFromNumber()
{
    QFETCH(int, number);
    QFETCH(QString, plain);
    QFETCH(QString, padded);
    QCOMPARE(platform::textFromNumber(number), plain);
    QCOMPARE(platform::textFromNumber000(number), padded);
}

QTEST_GUILESS_MAIN(NumberText)
#include "tst_numtext.moc"
