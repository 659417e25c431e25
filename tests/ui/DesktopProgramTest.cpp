// The desktop program as a process: --help and --version without a display, SIGTERM saves the
// settings and ends with status 0, one instance per user (a later start hands its paths over
// and ends at once), and a start after the first one was killed comes up normally.

#include "MainWindowFixture.h"
#include "TmpfsMount.h"
#include "platform/SingleInstance.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <optional>

namespace {

class DesktopProgramTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_runtime = m_dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(m_runtime));
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    void Start(QProcess& process, const QStringList& arguments = {}) const
    {
        process.setProcessEnvironment(Environment());
        process.start(QStringLiteral(QV_DESKTOP_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // The running instance listens once its window is up.
    QString SocketPath() const { return SingleInstance(QStringLiteral("quillvane"), m_runtime).SocketPath(); }
    bool WaitForListening() const
    {
        return WaitUntil([&] { return QFileInfo(SocketPath()).exists(); }, std::chrono::seconds(20));
    }

    QString m_runtime;
};

TEST_F(DesktopProgramTest, HelpAndVersionNeedNoDisplay)
{
    for (const char* option : {"--help", "--version"}) {
        QProcess process;
        QProcessEnvironment env = Environment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QV_DESKTOP_PATH), {QLatin1String(option)});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << option;
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(qstrcmp(option, "--help") == 0 ? "Usage: quillvane" : "quillvane 0."))
            << out.constData();
    }
}

TEST_F(DesktopProgramTest, SigtermSavesTheSettingsAndEndsWithStatusZero)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    WriteMusicConfig();
    QProcess program;
    Start(program);
    ASSERT_TRUE(WaitForListening());
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    QFile ini(ConfigIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_TRUE(saved.contains("LastDir=" + QFile::encodeName(m_music)));
    EXPECT_TRUE(saved.contains("LameBits=11")); // written at the end: the file held no [MP3] section
    EXPECT_FALSE(QFileInfo(SocketPath()).exists());
}

// Settings that cannot be saved at a SIGTERM (a read-only file; a full disk) stay as they were;
// the program still ends at once, with status 0, and says what it could not save on standard
// error: no box waits for an answer that nobody gives.
TEST_F(DesktopProgramTest, SigtermWithSettingsThatCannotBeSavedEndsAtOnceAndSaysWhy)
{
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "read-only files");
        std::optional<TmpfsMount> disk;
        if (fullDisk) {
            disk.emplace(m_dir.filePath(QStringLiteral("config")), "size=64k");
            if (!disk->Error().isEmpty())
                GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk->Error().toStdString() << ")";
        }
        WriteMusicConfig();
        const QString profile = m_dir.filePath(QStringLiteral("config/Tessaloom Corporation/quillvane.conf"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(profile).absolutePath()));
        {
            QFile file(profile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[FileList]\nShowLeftTree=@ByteArray(\\0)\n");
        }
        const QStringList files = {ConfigIni(), profile};
        QList<QByteArray> before;
        for (const QString& path : files) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            before << file.readAll();
            if (!fullDisk) {
                ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            }
        }
        if (fullDisk) {
            ASSERT_TRUE(disk->LeaveFreePages(0));
        }
        QProcess program;
        Start(program);
        ASSERT_TRUE(WaitForListening());
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(10000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "still waiting after SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        const QString reason = fullDisk ? QStringLiteral("No space left on device")
                                        : QStringLiteral("Permission denied");
        EXPECT_TRUE(err.contains(QStringLiteral("quillvane: An error occurred while saving settings!\n")))
            << err.toStdString();
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(err.contains(files[i] + QStringLiteral(": ") + reason)) << err.toStdString();
            QFile file(files[i]);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before[i]) << files[i].toStdString();
            QFile::setPermissions(files[i], QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

TEST_F(DesktopProgramTest, ALaterStartHandsItsPathsToTheRunningWindowAndEnds)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    AddOgg(QStringLiteral("b.ogg"), 1, "Beta");
    auto window = OpenWindow(); // first run: the tree on Computer, the list empty
    SingleInstance instance(QStringLiteral("quillvane"), m_runtime);
    ASSERT_EQ(instance.Start({}), SingleInstance::Role::Primary);
    QObject::connect(&instance, &SingleInstance::activationRequested, window.get(), &CKestroDlg::Activate);
    window->showMinimized();

    QProcess later;
    QElapsedTimer timer;
    timer.start();
    later.setWorkingDirectory(m_music);
    Start(later, {m_music + QStringLiteral("/b.ogg"), QStringLiteral("a.ogg")});
    ASSERT_TRUE(WaitUntil([&] { return later.state() == QProcess::NotRunning; }, std::chrono::seconds(10)))
        << later.readAllStandardError().constData();
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().constData();
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_TRUE(WaitUntil([&] { return window->FileList().List()->RowCount() == 2; }, std::chrono::seconds(10)));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->FileList().Commands().FullPath(0), m_music + QStringLiteral("/b.ogg"));
}

TEST_F(DesktopProgramTest, AStartAfterTheFirstWasKilledComesUpNormally)
{
    QProcess first;
    Start(first);
    ASSERT_TRUE(WaitForListening());
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_TRUE(QFileInfo(SocketPath()).exists()); // left behind

    QProcess next;
    Start(next);
    // It becomes the instance: still running a moment later, and answering.
    EXPECT_FALSE(next.waitForFinished(1500));
    SingleInstance probe(QStringLiteral("quillvane"), m_runtime);
    bool handed = false;
    std::atomic<bool> done{false};
    std::thread asker([&] {
        SingleInstance other(QStringLiteral("quillvane"), m_runtime);
        handed = other.Start({}) == SingleInstance::Role::Handed;
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::seconds(10)));
    asker.join();
    EXPECT_TRUE(handed);
    ::kill(pid_t(next.processId()), SIGTERM);
    ASSERT_TRUE(next.waitForFinished(20000));
    EXPECT_EQ(next.exitCode(), 0);
}

} // namespace
