#pragma once
// The desktop program in its user's language: Quillvane's own catalogue (quillvane_<lang>.qm)
// and Qt's (qtbase_<lang>.qm, so that the standard buttons and dialogs match), for the first of
// the locale's UI languages that has one. The system locale's list follows LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG. An installed program finds its catalogues at
// <prefix>/share/quillvane/translations from its own folder (<prefix>/bin) by a relative path
// fixed at build time; the build tree compiles them to the same place beside the program. A
// language without a catalogue stays English, the source language.
//
// Threads: the GUI thread (translators are installed on the application object).

#include <QLocale>
#include <QString>

class QCoreApplication;

// Quillvane's catalogue folder as reached from a program in executableFolder (it may not exist).
QString TranslationsFolder(const QString& executableFolder);

// The same from the running program's folder.
QString TranslationsFolder();

// Loads and installs the catalogues of locale's languages from catalogueFolder and Qt's
// translations folder, owned by app. True when Quillvane's own catalogue was found.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale, const QString& catalogueFolder);

// Removes and deletes the translators InstallTranslations put on app (English again).
void RemoveTranslations(QCoreApplication& app);
