// The main window as a user meets it: it opens on the last folder, converts the list, remembers
// its settings and its view across a restart, starts cleanly from nothing or from a damaged
// profile, and stops a running batch when the program must end.

#include "MainWindowFixture.h"
#include "Mp3Reader.h"
#include "app/MainCommands.h"
#include "foldertree/FileTreeCtrl.h"
#include "platform/ProfileStore.h"
#include "widgets/MessageBoxes.h"
#include "widgets/SSplitter.h"

#include <QJsonObject>
#include <QLabel>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QStringList Mp3Files(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
}

TEST_F(MainWindowTest, OpensOnTheLastFolderConvertsItAndRemembersTheViewAcrossARestart)
{
    AddOgg(QStringLiteral("a.ogg"), 2, "Alpha");
    AddOgg(QStringLiteral("b.ogg"), 1, "Beta");
    AddOgg(QStringLiteral("c.ogg"), 1, "Gamma");
    WriteMusicConfig();

    auto window = OpenWindow();
    EXPECT_EQ(window->FolderTree().SelectedPath(), m_music);
    CReportCtrl& list = *window->FileList().List();
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_TRUE(window->Pane(0)->text().startsWith(QStringLiteral("3 file(s)")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillvane"));

    ConvertAndFinish(*window, false);
    EXPECT_EQ(Mp3Files(m_output), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    const QJsonObject tags = ReadId3Tags(m_output + QStringLiteral("a.mp3"));
    const QJsonObject frames = tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("frames")].toObject();
    EXPECT_EQ(frames[QStringLiteral("TIT2")].toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(frames[QStringLiteral("TPE1")].toString(), QStringLiteral("Test Artist"));
    EXPECT_EQ(list.RowCount(), 3); // the list is left as it was

    // The user changes the view, then closes.
    list.ShowColumn(4, false);
    list.setColumnWidth(0, 260);
    list.ClickColumn(11); // Title, ascending
    list.ClickColumn(11); // and descending
    window->ToggleFolderTree();
    window->showNormal();
    window->setGeometry(40, 30, 700, 500); // inside the 800 x 600 offscreen screen
    QCoreApplication::processEvents();
    const QRect placed = window->geometry();
    EXPECT_TRUE(window->close());

    QFile ini(ConfigIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("LastDir=" + QFile::encodeName(m_music)));

    auto again = OpenWindow();
    CReportCtrl& restored = *again->FileList().List();
    EXPECT_FALSE(restored.IsColumnShown(4));
    EXPECT_EQ(restored.columnWidth(0), 260);
    ASSERT_FALSE(restored.SortKeys().isEmpty());
    EXPECT_EQ(restored.SortKeys().first().column, 11);
    EXPECT_EQ(restored.SortKeys().first().ascending, 0);
    EXPECT_FALSE(again->Splitter().IsLeftPaneShown());
    EXPECT_FALSE(again->Commands().Action(ID_VIEW_FOLDER_TREE)->isChecked());
    EXPECT_FALSE(again->isMaximized());
    EXPECT_EQ(again->geometry(), placed);
    EXPECT_EQ(restored.RowCount(), 0); // a hidden tree loads no folder
    again->ToggleFolderTree();
    EXPECT_TRUE(again->Splitter().IsLeftPaneShown());
}

TEST_F(MainWindowTest, TheFirstRunOpensMaximizedOnComputerWithTheDefaults)
{
    auto window = OpenWindow();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->FolderTree().currentIndex(), window->FolderTree().Model()->ComputerIndex());
    EXPECT_EQ(window->FileList().List()->RowCount(), 0);
    EXPECT_TRUE(QFileInfo(ConfigIni()).exists());
    EXPECT_EQ(QFileInfo(ConfigIni()).size(), 0);
    EXPECT_EQ(window->Pane(0)->text(), QStringLiteral("No file"));
    EXPECT_EQ(window->Pane(2)->text(), QStringLiteral("  MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;"));
    EXPECT_TRUE(window->Splitter().IsLeftPaneShown());
    EXPECT_TRUE(window->close());
    QFile ini(ConfigIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll().count('='), 15);
}

TEST_F(MainWindowTest, ADamagedProfileStartsCleanlyWithTheDefaults)
{
    WriteConfig("[MP3]\nLameBits=99\nFreq=-4\nLameChannel=abc\n");
    ProfileStore profile;
    ASSERT_TRUE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("Column"), QByteArray(100, '\x7f')));
    ASSERT_TRUE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("SortEx"), QByteArray(13, '\xff')));
    ASSERT_TRUE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("ShowLeftTree"), QByteArray(5, '\0')));
    ASSERT_TRUE(profile.WriteBinary(QLatin1String(CKestroDlg::kPlacementSection),
                                    QLatin1String(CKestroDlg::kPlacementEntry), QByteArray(10, '\1')));

    auto window = OpenWindow();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->Splitter().IsLeftPaneShown());
    const CReportCtrl& list = *window->FileList().List();
    ASSERT_EQ(list.SortKeys().size(), 1);
    EXPECT_EQ(list.SortKeys().first().column, 0);
    for (int column = 0; column < list.ColumnCount(); ++column)
        EXPECT_TRUE(list.IsColumnShown(column)) << column;
    EXPECT_EQ(window->Settings().bitrateIndex, 11);
    EXPECT_EQ(window->Settings().sampleRateIndex, 0);
    EXPECT_EQ(window->Settings().channelMode, 0);
}

TEST_F(MainWindowTest, EndingTheProgramDuringABatchStopsItLeavesNoPartialFileAndSaves)
{
    AddOgg(QStringLiteral("long.ogg"), 20, "Long");
    WriteMusicConfig();
    auto window = OpenWindow();
    ASSERT_EQ(window->FileList().List()->RowCount(), 1);

    // The program is told to end while the encoder is held inside the file.
    QTimer ender;
    bool asked = false;
    QObject::connect(&ender, &QTimer::timeout, [&] {
        CConvProg* progress = window->ProgressWindow();
        if (asked || !progress || !progress->Batch().IsRunning())
            return;
        progress->Batch().SetPaused(true);
        asked = true;
        window->RequestShutdown();
    });
    ender.start(10);
    window->Convert(false);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(20)));
    EXPECT_EQ(Mp3Files(m_output), QStringList());
    QFile ini(ConfigIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("LastDir=" + QFile::encodeName(m_music)));
}

// The encoding and the output's layout as Config.ini sets them, from a folder loaded with its
// sub-folders (CTRL in the tree) to the files on the disk.
TEST_F(MainWindowTest, ConvertsWithTheEncodingAndLayoutOfItsSettings)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    ASSERT_TRUE(QDir().mkpath(m_music + QStringLiteral("/live")));
    AddOgg(QStringLiteral("live/b.ogg"), 1, "Beta");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_music + QStringLiteral("/live/b.ogg")).constData(), times, 0),
              0);
    WriteConfig("[OUTPUT]\nDesDir=" + QFile::encodeName(m_output) + "\nLastDir=" + QFile::encodeName(m_music) +
                "\nKeepFolders=1\nKeepTime=1\nNamePattern={artist}/{track} {title}\n"
                "[MP3]\nMode=1\nVbrQuality=3\nQuality=5\n");

    auto window = OpenWindow();
    EXPECT_EQ(window->Pane(2)->text(), QStringLiteral("  MP3:  VBR V3; Automatic Frequency; Automatic Channel;"));
    window->FileList().LoadTreeFolder(m_music, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !window->FileList().IsLoading(); }));
    ASSERT_EQ(window->FileList().List()->RowCount(), 2);
    ConvertAndFinish(*window, false);

    EXPECT_EQ(Mp3Files(m_output + QStringLiteral("Test Artist")), QStringList{QStringLiteral("07 Alpha.mp3")});
    const QString beta = m_output + QStringLiteral("live/Test Artist/07 Beta.mp3");
    const Mp3Properties mp3 = ReadMp3Properties(beta);
    EXPECT_EQ(mp3.vbrHeader, QStringLiteral("Xing"));
    EXPECT_EQ(mp3.lameVbrQuality, 3);
    EXPECT_EQ(mp3.lameQuality, 5);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(beta).constData(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
}

TEST_F(MainWindowTest, ConvertSelectedTakesOnlyTheSelectedReadableRows)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    AddOgg(QStringLiteral("b.ogg"), 1, "Beta");
    WriteMusicConfig();
    auto window = OpenWindow();
    CReportCtrl& list = *window->FileList().List();
    ASSERT_EQ(list.RowCount(), 2);

    window->Convert(true); // nothing selected: no window
    EXPECT_EQ(window->ProgressWindow(), nullptr);
    list.ApplyRowStateFlags(1, RS_SELECTED);
    ConvertAndFinish(*window, true);
    EXPECT_EQ(Mp3Files(m_output), QStringList{QStringLiteral("b.mp3")});

    // A file that vanished is reported as failed, and its row goes; an empty list opens nothing.
    QFile::remove(m_music + QStringLiteral("/a.ogg"));
    QFile::remove(m_music + QStringLiteral("/b.ogg"));
    QString title, lastLine;
    ConvertAndFinish(*window, false, &title, &lastLine);
    EXPECT_EQ(title, QStringLiteral("Stopped After an Error"));
    EXPECT_EQ(lastLine, QStringLiteral("Stopped converting after an error: 1 file failed, 1 not started."));
    EXPECT_EQ(list.RowCount(), 0);
    window->Convert(false);
    EXPECT_EQ(window->ProgressWindow(), nullptr);
}

TEST_F(MainWindowTest, ConvertOnNothingConvertibleSaysSo)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    ASSERT_TRUE(QFile(m_music + QStringLiteral("/a.ogg")).resize(20)); // listed as unreadable
    WriteMusicConfig();
    auto window = OpenWindow();
    ASSERT_EQ(window->FileList().List()->RowCount(), 1);
    QStringList boxes;
    const ScopedMessageBoxRunner answer([&](const MessageBoxRequest& request) {
        boxes << request.text;
        return QMessageBox::Ok;
    });
    window->Convert(false);
    EXPECT_EQ(window->ProgressWindow(), nullptr);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Nothing to convert: this file cannot be converted.\n\n"
                                                "a.ogg: not Ogg Vorbis: an Ogg file cut short")});
}

} // namespace
