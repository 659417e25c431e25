#include "UiTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef QV_TRANSLATIONS_FROM_BINDIR
#error "QV_TRANSLATIONS_FROM_BINDIR: the catalogues' folder relative to the program's, set by the build"
#endif

namespace {

// The translators' object name, by which RemoveTranslations finds them among app's children.
const QString kTranslatorName = QStringLiteral("quillvaneTranslator");

// The installed translator, or null when locale has no catalogue called name in folder.
QTranslator* Install(QCoreApplication& app, const QLocale& locale, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kTranslatorName);
    if (!translator->load(locale, name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace

QString TranslationsFolder(const QString& executableFolder)
{
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(QV_TRANSLATIONS_FROM_BINDIR)));
}

QString TranslationsFolder()
{
    return TranslationsFolder(QCoreApplication::applicationDirPath());
}

bool InstallTranslations(QCoreApplication& app, const QLocale& locale, const QString& catalogueFolder)
{
    const QTranslator* own = Install(app, locale, QStringLiteral("quillvane"), catalogueFolder);
    if (!own)
        return false; // an English program keeps Qt's English buttons whatever the locale
    // Qt's catalogue in the language ours was found in (LANGUAGE=fr:de without a French
    // Quillvane gives German buttons, not French ones in a German window).
    const QLocale found = own->language().isEmpty() ? locale : QLocale(own->language());
    Install(app, found, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

void RemoveTranslations(QCoreApplication& app)
{
    const QList<QTranslator*> translators = app.findChildren<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly);
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
