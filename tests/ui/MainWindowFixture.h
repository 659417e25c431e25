#pragma once
// A main window on a home of its own: a temporary home folder with a music folder of generated
// Ogg Vorbis files, a settings folder of its own, and a clean profile.

#include "QtPrinters.h"
#include "WaitUntil.h"
#include "app/KestroDlg.h"
#include "batch/ConvProg.h"
#include "filelist/FileList.h"
#include "platform/MountTable.h"
#include "platform/ProfileStore.h"
#include "widgets/ControlName.h"

#include <OggFixture.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_home = m_dir.filePath(QStringLiteral("home"));
        m_music = m_home + QStringLiteral("/Music/ogg");
        m_output = m_home + QStringLiteral("/Music/mp3/");
        ASSERT_TRUE(QDir().mkpath(m_music));
        ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/Desktop")));
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        ClearProfile();
    }

    void TearDown() override
    {
        ClearProfile();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    // The profile of the current settings folder: removed.
    static void ClearProfile() { QFile::remove(ProfileStore::FilePath()); }

    QString ConfigIni() const { return m_dir.filePath(QStringLiteral("config/Quillvane/Config.ini")); }

    void WriteConfig(const QByteArray& content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ConfigIni()).absolutePath()));
        QFile file(ConfigIni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Config.ini whose last folder is the music folder and whose output folder is beside it.
    void WriteMusicConfig()
    {
        WriteConfig("[OUTPUT]\nSameAsSrc=0\nDesDir=" + QFile::encodeName(m_output) +
                    "\nLastDir=" + QFile::encodeName(m_music) + "\n");
    }

    void AddOgg(const QString& name, int seconds, const char* title)
    {
        qvtest::OggFixtureSpec recipe;
        recipe.frames = 44100LL * seconds;
        recipe.seed = std::uint32_t(qHash(name));
        recipe.comments = {{"ARTIST", "Test Artist"}, {"TITLE", title}, {"TRACKNUMBER", "7"}};
        ASSERT_EQ(qvtest::WriteOggFixture(QFile::encodeName(m_music + u'/' + name).toStdString(), recipe), "");
    }

    FolderTreeModel::Sources TreeSources() const
    {
        MountSources none;
        none.sysfsRoot = m_dir.filePath(QStringLiteral("sys"));
        none.byLabelDir = m_dir.filePath(QStringLiteral("by-label"));
        FolderTreeModel::Sources sources;
        sources.mounts = ParseMountInfo("21 1 254:1 / / rw - ext4 /dev/vda1 rw\n", none);
        sources.homePath = m_home;
        sources.desktopPath = m_home + QStringLiteral("/Desktop");
        sources.usershareFolder = m_dir.filePath(QStringLiteral("usershares"));
        return sources;
    }

    std::unique_ptr<CKestroDlg> OpenWindow()
    {
        auto window = std::make_unique<CKestroDlg>(TreeSources());
        window->ShowAtStart();
        EXPECT_TRUE(WaitUntil([&] { return !window->FileList().IsLoading(); }));
        return window;
    }

    // Runs a conversion command; when the progress window reports its end, Finish closes it.
    // Runs Convert (or Convert Selected) and presses Finish once the batch has ended, however it
    // ended; the window's last title and log line go to `finalTitle` and `lastLine`.
    void ConvertAndFinish(CKestroDlg& window, bool selectedOnly, QString* finalTitle = nullptr,
                          QString* lastLine = nullptr)
    {
        QTimer finisher;
        QObject::connect(&finisher, &QTimer::timeout, [&] {
            CConvProg* progress = window.ProgressWindow();
            auto* finish = progress ? progress->findChild<QPushButton*>(ControlName(CConvProg::kCancelId)) : nullptr;
            if (!finish || finish->text() != QStringLiteral("Finish"))
                return;
            if (finalTitle)
                *finalTitle = progress->windowTitle();
            if (lastLine) {
                auto* log = progress->findChild<QTreeWidget*>(ControlName(CConvProg::kLogId));
                *lastLine = log->topLevelItem(log->topLevelItemCount() - 1)->text(3);
            }
            finish->click();
        });
        finisher.start(20);
        window.Convert(selectedOnly);
    }

    QTemporaryDir m_dir;
    QString m_home, m_music, m_output;
    QByteArray m_oldConfig;
};
