#pragma once
// The body of a widget test program's main: an offscreen QApplication (unless a platform is
// chosen), a private settings folder so that profile values written by one run never leak into
// the next or into the user's, the icon theme, libsox, then every test.

#include "engine/SoxLibrary.h"
#include "platform/IconTheme.h"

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
    if (!InitSoxLibrary())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
