// SPDX-License-Identifier: MIT
// No marked string ships without its English: every message of
// translations/quenlo_en.ts is finished and keeps its placeholders, and
// lupdate over today's sources finds exactly the strings the file holds.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The messages of a .ts file, as lupdate and the translator left them.
struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete"; empty when finished
};

QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message m{context, {}, {}, {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    m.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    m.type = xml.attributes().value(QLatin1String("type")).toString();
                    m.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages << m;
        }
    }
    if (xml.hasError())
        qWarning() << path << xml.errorString();
    return messages;
}

QStringList placeholders(const QString &s)
{
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%L?\\d+"));
    for (const auto &m : marker.globalMatch(s))
        found << m.captured();
    found.sort();
    return found;
}

} // namespace

class tst_translations : public QObject
{
    Q_OBJECT
private slots:
    void translationFinished_data();
    void translationFinished();
    void translationsHoldEveryMarkedString();
};

void tst_translations::translationFinished_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("type");
    const auto messages = readTs(QStringLiteral(QUENLO_TS_FILE));
    if (messages.isEmpty())
        QTest::newRow("no messages read") << QStringLiteral("(none)") << QString() << QStringLiteral("unreadable");
    for (const Message &m : messages)
        QTest::addRow("%s: %s", qPrintable(m.context), qPrintable(m.source)) << m.source << m.translation << m.type;
}

void tst_translations::translationFinished()
{
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(QString, type);
    QVERIFY2(type.isEmpty(), qPrintable(QStringLiteral("marked ") + type));
    QVERIFY(!translation.trimmed().isEmpty());
    // A lost %1 drops the number from the text; an extra one makes arg() warn.
    QCOMPARE(placeholders(translation), placeholders(source));
}

// lupdate over today's sources must find exactly the strings the .ts holds:
// a new tr() text missing from it, or a stale one left in it, fails here.
void tst_translations::translationsHoldEveryMarkedString()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ts = dir.filePath(QStringLiteral("quenlo_en.ts"));
    QVERIFY(QFile::copy(QStringLiteral(QUENLO_TS_FILE), ts));
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.start(QStringLiteral(QUENLO_LUPDATE),
                  QStringList{QStringLiteral("@" QUENLO_TR_SOURCE_LIST)}
                      << QString::fromUtf8(QUENLO_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts)
                      << QStringLiteral("-ts") << ts);
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    auto keys = [](const QList<Message> &messages) {
        QStringList k;
        for (const Message &m : messages)
            if (m.type != u"vanished" && m.type != u"obsolete")
                k << m.context + QStringLiteral(": ") + m.source;
        k.sort();
        return k;
    };
    const QStringList committed = keys(readTs(QStringLiteral(QUENLO_TS_FILE)));
    const QStringList found = keys(readTs(ts));
    QVERIFY(!committed.isEmpty());
    QStringList missing, stale;
    for (const QString &k : found)
        if (!committed.contains(k))
            missing << k;
    for (const QString &k : committed)
        if (!found.contains(k))
            stale << k;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in translations/quenlo_en.ts (build the "
                                                          "update_translations target, then translate): ")
                                           + missing.join(QStringLiteral(", "))));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no longer in the sources: ") + stale.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_translations)
#include "tst_translations.moc"
