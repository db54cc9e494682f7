// SPDX-License-Identifier: MIT
// One window, one Japanese line in the game's face: what any Qt program
// for the web pays before its first window.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/QuenloGothic.ttf"));
    QLabel label(QStringLiteral("クエンロゲーム"));
    label.setFont(QFont(QFontDatabase::applicationFontFamilies(id).value(0), 16));
    label.setWindowTitle(QStringLiteral("クエンロゲーム"));
    label.resize(310, 255);
    label.showNormal();
    return QApplication::exec();
}
