// SPDX-License-Identifier: MIT
#include "language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace platform {

namespace {
// The translator lives as a child of the application, so it goes with it.
QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> t;
    return t;
}
} // namespace

Language languageFor(const QStringList &uiLanguages)
{
    for (const QString &tag : uiLanguages) {
        // "en", "en-US", "en_GB.UTF-8": the language is the tag's leading letters.
        qsizetype end = 0;
        while (end < tag.size() && tag[end].isLetter())
            ++end;
        const QStringView language = QStringView(tag).left(end);
        if (language.compare(u"en", Qt::CaseInsensitive) == 0)
            return Language::English;
        if (language.compare(u"ja", Qt::CaseInsensitive) == 0)
            return Language::Japanese;
    }
    return Language::Japanese;
}

Language installTranslation()
{
    // Both languages read left to right, and the windows are laid out in
    // pixels from the left: Qt's -reverse would mirror their captions and
    // indicators inside controls that stay where they are.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return useLanguage(languageFor(QLocale::system().uiLanguages()));
}

Language useLanguage(Language language)
{
    if (language == Language::Japanese) {
        delete installed().data();
        return Language::Japanese;
    }
    if (installed())
        return Language::English;
    auto *t = new QTranslator(QCoreApplication::instance());
    // Built from translations/quenlo_en.ts and embedded at build time.
    if (!t->load(QStringLiteral(":/i18n/quenlo_en.qm"))) {
        delete t;
        return Language::Japanese;
    }
    QCoreApplication::installTranslator(t);
    installed() = t;
    return Language::English;
}

} // namespace platform
