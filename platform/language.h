// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace platform {

// The game is written in Japanese; English is its one translation.
enum class Language { Japanese, English };

// English when English comes before Japanese among the preferred interface
// languages (BCP 47 tags, as QLocale::uiLanguages() gives them); Japanese in
// every other case: Japanese first, the C and POSIX locales, an empty list,
// languages the game has no translation for.
Language languageFor(const QStringList &uiLanguages);

// Chooses from QLocale::system().uiLanguages() and installs the English
// translation when that is the choice. Japanese, the source language, needs
// no translator: nothing is loaded. Lays the application out left to right,
// whatever Qt's -reverse asked. Call once, after the application exists and
// before the first window. Returns the language in effect.
Language installTranslation();

// Switches the application to the language, installing or removing the
// translation; returns the language in effect (Japanese should the embedded
// translation fail to load). Windows already open keep the texts they were
// built with.
Language useLanguage(Language language);

} // namespace platform
