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

#include <QAction>
#include <QDBusConnection>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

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
    EXPECT_EQ(ini.readAll().count('='), 16);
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

// Settings that cannot be written stay as they were. Closing the window says which file and
// why; when the program is told to end (during a batch, whose window has a placement to save
// too), nothing waits for an answer.
TEST_F(MainWindowTest, ASaveErrorNamesTheFileAtACloseAndWaitsForNobodyAtAShutdown)
{
    AddOgg(QStringLiteral("long.ogg"), 20, "Long");
    for (const bool shutdown : {false, true}) {
        SCOPED_TRACE(shutdown ? "shutdown" : "close");
        WriteMusicConfig();
        ASSERT_TRUE(ProfileStore().WriteInt(QStringLiteral("Position"), QString(), 0));
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        const QStringList files = {ConfigIni(), ProfileStore::FilePath()};
        QList<QByteArray> before;
        for (const QString& file : files) {
            ASSERT_TRUE(QFile::setPermissions(file, readOnly));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before << f.readAll();
        }
        QList<MessageBoxRequest> boxes;
        const ScopedMessageBoxRunner recorder([&](const MessageBoxRequest& request) {
            boxes << request;
            return QMessageBox::Ok;
        });
        auto window = OpenWindow();
        if (shutdown) {
            QTimer ender;
            QObject::connect(&ender, &QTimer::timeout, [&] {
                CConvProg* progress = window->ProgressWindow();
                if (progress && progress->Batch().IsRunning() && !progress->Batch().IsPaused()) {
                    progress->Batch().SetPaused(true);
                    window->RequestShutdown();
                }
            });
            ender.start(10);
            window->Convert(false);
            EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(20)));
            EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
        } else {
            EXPECT_TRUE(window->close());
            ASSERT_EQ(boxes.size(), 1);
            const QStringList lines = boxes[0].text.split(u'\n', Qt::SkipEmptyParts);
            EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(lines, (QStringList{QStringLiteral("An error occurred while saving settings!"),
                                          ConfigIni() + QStringLiteral(": Permission denied"),
                                          ProfileStore::FilePath() + QStringLiteral(": Permission denied")}));
        }
        for (int i = 0; i < files.size(); ++i) {
            QFile f(files[i]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before[i]) << files[i].toStdString();
            QFile::setPermissions(files[i], readOnly | QFileDevice::WriteOwner);
        }
    }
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

// On a narrow window each of the first two status panes is as wide as its text, so that the
// texts neither overlap nor get cut; the settings pane takes the rest and keeps its whole text
// (and tip). The bit rate shown is the one the encoder uses at the chosen frequency.
TEST_F(MainWindowTest, StatusPanesAreAsWideAsTheirTexts)
{
    AddOgg(QStringLiteral("a.ogg"), 11, "Alpha");
    WriteMusicConfig();
    auto window = OpenWindow();
    window->showNormal();
    window->resize(683, 384);
    window->FileList().Commands().SelectAll();
    // Laid out once the window has its new size (a window manager answers in its own time).
    const auto laidOut = [&] {
        return window->Pane(0)->geometry().right() <= window->Pane(1)->geometry().left() &&
               window->Pane(1)->geometry().right() <= window->Pane(2)->geometry().left();
    };
    WaitUntil(laidOut, std::chrono::seconds(5));
    for (int pane = 0; pane < 2; ++pane) {
        const QLabel* label = window->Pane(pane);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << pane;
    }
    EXPECT_LE(window->Pane(0)->geometry().right(), window->Pane(1)->geometry().left());
    EXPECT_LE(window->Pane(1)->geometry().right(), window->Pane(2)->geometry().left());

    window->Settings().sampleRateIndex = 1; // 8000 Hz: MPEG-2.5 stops at 64 kbit/s
    window->Settings().bitrateIndex = 16;   // 320 kbit/s asked
    window->FileList().UpdateSettingsStatus(window->Settings());
    EXPECT_EQ(window->Pane(2)->text(), QStringLiteral("  MP3:  CBR  64 kbps;  8000 Hz; Automatic Channel;"));
    EXPECT_EQ(window->Pane(2)->toolTip(), window->Pane(2)->text());
}

// Add File(s) and Add Folder start in the folder selected in the tree, or in the music folder
// when the tree shows none (Computer).
TEST_F(MainWindowTest, TheAddDialogsStartInTheTreesFolder)
{
    WriteMusicConfig();
    auto window = OpenWindow();
    QStringList starts;
    window->FileList().SetFileChooser([&](QWidget*, const QString& start) {
        starts << start;
        return QStringList();
    });
    window->FileList().SetFolderChooser([&](QWidget*, const QString&, const QString& start) {
        starts << start;
        return QString();
    });
    window->Commands().Action(ID_ADD_FILES)->trigger();
    window->Commands().Action(ID_ADD_FOLDER)->trigger();
    window->FolderTree().setCurrentIndex(window->FolderTree().Model()->ComputerIndex());
    ASSERT_TRUE(WaitUntil([&] { return !window->FileList().IsLoading(); }));
    window->Commands().Action(ID_ADD_FOLDER_SUBFOLDERS)->trigger();
    EXPECT_EQ(starts, (QStringList{m_music, m_music, window->FileList().StartFolder()}));
    EXPECT_NE(starts.last(), m_music);
}

// The header shows the sort images: the first key's direction, the "unsorted" one elsewhere.
TEST_F(MainWindowTest, TheHeaderShowsTheSortImages)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    WriteMusicConfig();
    auto window = OpenWindow();
    CReportCtrl& list = *window->FileList().List();
    const auto image = [&](int column) {
        return list.model()->headerData(column, Qt::Horizontal, ReportModel::HeaderIconRightRole).value<QIcon>();
    };
    ASSERT_FALSE(image(FLC_NAME).isNull());
    ASSERT_FALSE(image(FLC_ARTIST).isNull());
    list.ClickColumn(FLC_ARTIST);
    ASSERT_TRUE(
        WaitUntil([&] { return image(FLC_ARTIST).cacheKey() == list.Model()->HeaderImages().value(1).cacheKey(); }));
    EXPECT_EQ(image(FLC_NAME).cacheKey(), list.Model()->HeaderImages().value(0).cacheKey());
    list.ClickColumn(FLC_ARTIST);
    EXPECT_TRUE(
        WaitUntil([&] { return image(FLC_ARTIST).cacheKey() == list.Model()->HeaderImages().value(2).cacheKey(); }));
}

// With no desktop helper to open anything (no xdg-open, no browser, no file manager on the
// session bus), Open Containing Folder, the Help menu's addresses and Properties say what could
// not be opened or shown.
TEST_F(MainWindowTest, WithoutADesktopHelperTheUserIsTold)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    WriteMusicConfig();
    auto window = OpenWindow();
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldBrowser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    qunsetenv("BROWSER");
    QStringList texts;
    {
        const ScopedMessageBoxRunner boxes([&](const MessageBoxRequest& request) {
            texts << request.text;
            return QMessageBox::Ok;
        });
        window->FileList().List()->ApplyRowStateFlags(0, RS_SELECTED);
        window->FileList().Commands().OpenContainingFolder();
        window->Commands().Action(ID_ONLINE_SUPPORT)->trigger();
        // A file manager that a session bus may start by itself is kept out of the way.
        const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillvane-test-bus");
        if (QDBusConnection::sessionBus().isConnected()) {
            texts << QStringLiteral("-"); // a bus answered after all: nothing to learn here
        } else {
            window->FileList().Commands().Properties();
        }
        if (oldBus.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    }
    qputenv("PATH", oldPath);
    if (!oldBrowser.isEmpty())
        qputenv("BROWSER", oldBrowser);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(m_music + u'/')) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Unable to open:")));
    EXPECT_TRUE(texts[1].contains(QLatin1String(kOnlineSupportAddress))) << qPrintable(texts[1]);
    if (texts[2] != QStringLiteral("-")) {
        EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Unable to show the properties of:\n\n") + m_music +
                                        QStringLiteral("/a.ogg")))
            << qPrintable(texts[2]);
    }
}

} // namespace
