// SPDX-License-Identifier: MIT
// The faces the windows draw in: the named faces where a player has them, the
// chosen substitute where not, and the typed-text face falling back for what
// it lacks.
//
// Fontconfig reads its configuration once per process, so the named faces are
// read in a child: this same binary, started with QUENLO_FONTS_CHILD set and a
// private FONTCONFIG_FILE, opens both windows as the game does and prints, for
// each label, the faces its text is drawn from.

#include "fixture.h"
#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// The faces a text is drawn from, in the order they are met.
QStringList drawnFaces(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        if (const QString face = run.rawFont().familyName(); !faces.contains(face))
            faces << face;
    return faces;
}

int dumpFaces(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    QApplication::setFont(platform::applicationFont());
    platform::setMessageResponder([](const platform::MsgRequest &) { return platform::MsgAnswer::No; });
    QStringList out;
    // Whether the machine itself has the faces, outside the fixture.
    out << QStringLiteral("families\t") + QFontDatabase::families().join(QLatin1Char(','));
    {
        frmTitle t;
        out << QStringLiteral("Label1\t") + drawnFaces(t.Label1->font(), t.Label1->text()).join(QLatin1Char(','));
    }
    frmQuenlo window;
    const BoardProbe b(&window);
    out << QStringLiteral("labMes\t") + drawnFaces(b.labMes->font(), QStringLiteral("BONUS CHANCE!")).join(QLatin1Char(','));
    out << QStringLiteral("labSlot\t") + drawnFaces(b.labSlot->font(), b.labSlot->text()).join(QLatin1Char(','));
    const QByteArray bytes = out.join(QLatin1Char('\n')).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return 0;
}

// What a child reported, by label, under one font configuration.
using Report = QHash<QString, QString>;

} // namespace

class tst_fonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void namedFaceWhereInstalledSubstituteWhereNot_data();
    void namedFaceWhereInstalledSubstituteWhereNot();

    void typedTextDrawsWhatTheFaceLacks_data();
    void typedTextDrawsWhatTheFaceLacks();

    void theProgramSetsTheFacesItself();

private:
    Report childWith(const QString &extraDir);

    QTemporaryDir m_dir;
    Report m_withFaces, m_withoutFaces;
};

// A private fontconfig file: the system's fonts, and the fixture's where asked.
Report tst_fonts::childWith(const QString &extraDir)
{
    const QString name = extraDir.isEmpty() ? QStringLiteral("without.conf") : QStringLiteral("with.conf");
    QFile conf(m_dir.filePath(name));
    if (!conf.open(QIODevice::WriteOnly))
        return {};
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                 "<fontconfig>\n  <cachedir>%1</cachedir>\n  <dir>/usr/share/fonts</dir>\n")
                      .arg(m_dir.filePath(QStringLiteral("cache")));
    if (!extraDir.isEmpty())
        xml += QStringLiteral("  <dir>%1</dir>\n").arg(extraDir);
    xml += QStringLiteral("</fontconfig>\n");
    conf.write(xml.toUtf8());
    conf.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUENLO_FONTS_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        qWarning("%s", child.readAllStandardError().constData());
        return {};
    }
    Report report;
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const auto tab = line.indexOf(QLatin1Char('\t')); tab > 0)
            report.insert(line.left(tab), line.mid(tab + 1));
    return report;
}

void tst_fonts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Stand-ins for the two faces Windows ships: copies of a free gothic under
    // their family names, English first and Japanese second, as in the originals.
    const QString faces = m_dir.filePath(QStringLiteral("faces"));
    QVERIFY(QDir().mkpath(faces));
    QVERIFY2(QFile::exists(QStringLiteral(QUENLO_FIXTURE_SOURCE_FACE)),
             "the fixture is a renamed copy of IPAGothic (fonts-ipafont-gothic)");
    const struct { const char *file, *english, *japanese; } standIns[] = {
        {"meiryo.ttf", "Meiryo", "メイリオ"},
        {"mspgothic.ttf", "MS PGothic", "ＭＳ Ｐゴシック"},
    };
    for (const auto &f : standIns) {
        QProcess rename;
        rename.start(QStringLiteral(QUENLO_PYTHON3),
                     {QStringLiteral(QUENLO_RENAME_FACE), QStringLiteral(QUENLO_FIXTURE_SOURCE_FACE),
                      faces + QLatin1Char('/') + QString::fromUtf8(f.file), QString::fromUtf8(f.english),
                      QString::fromUtf8(f.japanese)});
        QVERIFY2(rename.waitForFinished(60000) && rename.exitCode() == 0,
                 qPrintable(QStringLiteral("renaming the fixture face needs python3-fonttools: ")
                            + QString::fromUtf8(rename.readAllStandardError())));
    }
    m_withFaces = childWith(faces);
    m_withoutFaces = childWith({});
    QVERIFY(!m_withFaces.isEmpty() && !m_withoutFaces.isEmpty());
}

void tst_fonts::namedFaceWhereInstalledSubstituteWhereNot_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("face");
    // Where a face is there, the label is drawn in it, by any of its names.
    QTest::newRow("Label1, メイリオ installed") << true << "Label1" << "Meiryo";
    QTest::newRow("labMes, ＭＳ Ｐゴシック installed") << true << "labMes" << "MS PGothic";
    QTest::newRow("labSlot, ＭＳ Ｐゴシック installed") << true << "labSlot" << "MS PGothic";
    // Where it is missing, the first choice among the substitutes: IPAPGothic,
    // drawn to the metrics of MS PGothic, for both.
    QTest::newRow("Label1, メイリオ missing") << false << "Label1" << "IPAPGothic";
    QTest::newRow("labMes, ＭＳ Ｐゴシック missing") << false << "labMes" << "IPAPGothic";
    QTest::newRow("labSlot, ＭＳ Ｐゴシック missing") << false << "labSlot" << "IPAPGothic";
}

void tst_fonts::namedFaceWhereInstalledSubstituteWhereNot()
{
    QFETCH(bool, installed);
    QFETCH(QString, label);
    QFETCH(QString, face);
    const Report &report = installed ? m_withFaces : m_withoutFaces;
    const QStringList families = report.value(QStringLiteral("families")).split(QLatin1Char(','));
    if (!installed) {
        if (families.contains(QStringLiteral("Meiryo")) || families.contains(QStringLiteral("MS PGothic")))
            QSKIP("this machine has the named faces itself");
        if (!families.contains(face))
            QSKIP("the substitute is not installed here");
    }
    QCOMPARE(report.value(label), face);
}

void tst_fonts::typedTextDrawsWhatTheFaceLacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Hangul syllable") << QStringLiteral("한");
    QTest::newRow("emoji") << QString::fromUcs4(U"😀");
}

void tst_fonts::typedTextDrawsWhatTheFaceLacks()
{
    // The windows' faces merge in no fallback; the stake box must, or a
    // character its face lacks shows as an empty box.
    QFETCH(QString, text);
    const QFont typed = platform::typedTextFont();
    const char32_t c = text.toUcs4().constFirst();
    if (QRawFont::fromFont(typed).supportsCharacter(c))
        QSKIP("the typed text's own face has this character");
    QTextLayout layout(text, typed);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QCOMPARE(runs.size(), 1);
    const QRawFont drawnFrom = runs.constFirst().rawFont();
    if (!drawnFrom.supportsCharacter(c)) {
        bool anyFace = false;
        for (const QString &family : QFontDatabase::families()) {
            QFont f(family);
            f.setStyleStrategy(QFont::NoFontMerging);
            anyFace = anyFace || QRawFont::fromFont(f).supportsCharacter(c);
        }
        if (!anyFace)
            QSKIP("no face on this machine has this character");
    }
    QVERIFY2(drawnFrom.supportsCharacter(c), qPrintable(drawnFrom.familyName() + QStringLiteral(" draws a missing glyph")));
    QVERIFY(runs.constFirst().glyphIndexes().constFirst() != 0);
}

// The children above set up the faces themselves; the program's own main()
// must do so too. Read from it, linked with a probe that reports its fonts.
void tst_fonts::theProgramSetsTheFacesItself()
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(QUENLO_STARTUP_PROBE), {});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    Report report;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const auto tab = line.indexOf(QLatin1Char('\t')); tab > 0)
            report.insert(line.left(tab), line.mid(tab + 1));
    // A title bar Qt draws names the desktop's face, which may hold no kana,
    // and takes the rest from the application's font: that must merge in what
    // the face lacks, or the titles lose their kana (the windows' own font
    // need not, and where its face holds every glyph it does not).
    QCOMPARE(report.value(QStringLiteral("application.font.merging")), QStringLiteral("on"));
    // The named faces' substitutes: メイリオ is missing here, so the settings
    // title is drawn in the first of them, as in the child without the faces.
    const QStringList families = m_withoutFaces.value(QStringLiteral("families")).split(QLatin1Char(','));
    if (families.contains(QStringLiteral("Meiryo")) || !families.contains(QStringLiteral("IPAPGothic")))
        QSKIP("this machine has メイリオ itself, or not its substitute");
    QCOMPARE(report.value(QStringLiteral("frmTitle.Label1.face")), QStringLiteral("IPAPGothic"));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("QUENLO_FONTS_CHILD"))
        return dumpFaces(argc, argv);
    QApplication app(argc, argv);
    tst_fonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"
