#pragma once
// The body of a widget test program's main: an offscreen QApplication (unless a platform is
// chosen), a private settings folder so that profile values written by one run never leak into
// the next or into the user's, the icon theme, libsox, then every test. QV_TEST_LANGUAGE=de runs
// them with the German catalogue, for a look at the pictures in German (the tests that compare
// English texts fail then).

#include "engine/SoxLibrary.h"
#include "platform/IconTheme.h"
#include "platform/UiTranslations.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

inline int RunWidgetTests(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    SetUpIconTheme();
#ifdef QV_TEST_TRANSLATIONS_DIR
    if (const QString language = qEnvironmentVariable("QV_TEST_LANGUAGE"); !language.isEmpty())
        InstallTranslations(app, QLocale(language), QStringLiteral(QV_TEST_TRANSLATIONS_DIR));
#endif
    if (!InitSoxLibrary())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
