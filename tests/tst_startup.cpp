// SPDX-License-Identifier: MIT
// The program's own start-up, main() and all, under each desktop language:
// the first window must read in the language the desktop asks for. The game
// runs as a child, its main() linked with a probe that reads the window and
// quits (startup_probe.cpp).

#include <QProcess>
#include <QtTest>

class tst_startup : public QObject
{
    Q_OBJECT
private slots:
    void firstWindowSpeaksTheDesktopsLanguage_data();
    void firstWindowSpeaksTheDesktopsLanguage();
};

void tst_startup::firstWindowSpeaksTheDesktopsLanguage_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("play");
    QTest::newRow("LANGUAGE=en") << QStringList{"LANGUAGE=en"} << "Settings" << "Quenlo" << "Play";
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << "Settings" << "Quenlo" << "Play";
    QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{"LANG=ja_JP.UTF-8"} << "初期設定" << "クエンロゲーム" << "プレイ開始";
    QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << "初期設定" << "クエンロゲーム" << "プレイ開始";
}

void tst_startup::firstWindowSpeaksTheDesktopsLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, play);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(QUENLO_STARTUP_PROBE), {});
    QVERIFY(game.waitForFinished(60000));
    QVERIFY2(game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0, game.readAllStandardError().constData());
    QMap<QString, QString> shown;
    for (const QString &l : QString::fromUtf8(game.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        shown.insert(l.section(u'\t', 0, 0), l.section(u'\t', 1));
    QCOMPARE(shown.value(QStringLiteral("title")), title);
    QCOMPARE(shown.value(QStringLiteral("Label1")), label);
    QCOMPARE(shown.value(QStringLiteral("cmdPlay")), play);
}

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
