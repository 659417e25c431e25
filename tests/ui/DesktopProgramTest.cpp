// The desktop program as a process: --help and --version without a display, Qt's own options,
// SIGTERM saves the settings and ends with status 0 (also when they cannot be saved), one
// instance per user (a later start hands its paths over and ends at once; when the first does
// not answer, it asks, and may open a window of its own), and a start after the first one was
// killed comes up normally.

#include "MainWindowFixture.h"
#include "TmpfsMount.h"
#include "platform/SingleInstance.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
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

    // Waits for a signalled program to end; when it does not, the failure shows what it was
    // doing (every thread's stack, through gdb when the machine has it) and its standard error.
    static ::testing::AssertionResult EndsWithin(QProcess& process, int milliseconds)
    {
        if (process.waitForFinished(milliseconds))
            return ::testing::AssertionSuccess();
        QByteArray stacks = "(no gdb for the stacks)";
        if (const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb")); !gdb.isEmpty()) {
            QProcess debugger;
            debugger.start(gdb, {QStringLiteral("-p"), QString::number(process.processId()), QStringLiteral("-batch"),
                                 QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")});
            debugger.waitForFinished(120000);
            stacks = debugger.readAllStandardOutput();
        }
        const QByteArray errors = process.readAllStandardError();
        process.kill();
        process.waitForFinished(10000);
        return ::testing::AssertionFailure() << "still running after " << milliseconds << " ms; standard error:\n"
                                             << errors.constData() << "\nstacks:\n"
                                             << stacks.constData();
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

// Qt's own options are Qt's: "-platform offscreen -style Fusion -reverse" start the program (here
// without any display in the environment), a path after them is a path, and an option that
// neither Qt nor the program knows is a usage error.
TEST_F(DesktopProgramTest, QtOptionsAreTakenUnknownOnesRefused)
{
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QV_DESKTOP_PATH),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                   QStringLiteral("Fusion"), QStringLiteral("-reverse"), m_music});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitForListening()) << program.readAllStandardError().constData();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(EndsWithin(program, 20000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();

    for (const char* option : {"--bogus", "-x"}) {
        QProcess refused;
        Start(refused, {QLatin1String(option), m_music});
        ASSERT_TRUE(refused.waitForFinished(10000));
        EXPECT_EQ(refused.exitCode(), 2);
        EXPECT_TRUE(refused.readAllStandardError().startsWith(QByteArray("quillvane: unknown option ") + option));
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
    ASSERT_TRUE(EndsWithin(program, 20000));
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
    // Sorted by the list's keys (Name), whatever the order handed over.
    EXPECT_EQ(window->FileList().Commands().FullPath(0), m_music + QStringLiteral("/a.ogg"));
    EXPECT_EQ(window->FileList().Commands().FullPath(1), m_music + QStringLiteral("/b.ogg"));
}

// Blocks without serving this thread's events (so an instance of this test process does not
// answer) until `process` has written `text` to standard error; false after `limitMs`.
bool WaitForErrorOutput(QProcess& process, const QString& text, QString* said, int limitMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!said->contains(text)) {
        if (timer.elapsed() > limitMs || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(100);
        *said += QString::fromLocal8Bit(process.readAllStandardError());
    }
    return true;
}

// The running instance does not answer (here: this process, which does not serve its events for
// a while): a later start says so (on standard error, and in a box offering a separate window)
// and keeps the hand-over open. When the instance answers after all, the paths are its and the
// later start ends with 0; when the later start is ended first, the instance never takes them.
TEST_F(DesktopProgramTest, AStartWhileTheFirstDoesNotAnswerWaitsForItOrLetsGo)
{
    AddOgg(QStringLiteral("a.ogg"), 1, "Alpha");
    auto window = OpenWindow();
    SingleInstance instance(QStringLiteral("quillvane"), m_runtime);
    ASSERT_EQ(instance.Start({}), SingleInstance::Role::Primary);
    QObject::connect(&instance, &SingleInstance::activationRequested, window.get(), &CKestroDlg::Activate);
    QSignalSpy activations(&instance, &SingleInstance::activationRequested);

    for (const bool wakesUp : {false, true}) {
        SCOPED_TRACE(wakesUp ? "the instance wakes up" : "the later start is ended");
        QProcess later;
        Start(later, {m_music + QStringLiteral("/a.ogg")});
        QString said;
        ASSERT_TRUE(WaitForErrorOutput(later, QStringLiteral("Quillvane is running but not answering"), &said))
            << said.toStdString();
        if (!wakesUp) {
            ::kill(pid_t(later.processId()), SIGTERM); // as the box's Cancel does
            ASSERT_TRUE(later.waitForFinished(10000));
            EXPECT_EQ(later.exitCode(), 1);
            // The instance reads the message now, answers, and hears no confirmation.
            QTest::qWait(500);
            EXPECT_EQ(activations.count(), 0);
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return later.state() == QProcess::NotRunning; }, std::chrono::seconds(10)));
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().constData();
        ASSERT_TRUE(WaitUntil([&] { return window->FileList().List()->RowCount() == 1; }, std::chrono::seconds(10)));
        EXPECT_EQ(activations.count(), 1);
    }
}

// On an X server: the box of a start while the first instance is stopped (SIGSTOP) opens a
// separate window on Enter. That window works on its own and leaves the single instance to the
// first: once the first runs again, a later start is handed to it.
TEST_F(DesktopProgramTest, ASeparateWindowBesideAStoppedInstance)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "needs xdotool";
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const auto run = [&](QProcess& process, const QStringList& arguments = {}) {
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QV_DESKTOP_PATH), arguments);
        return process.waitForStarted();
    };
    // The shown windows of a process called `title`, by xdotool.
    const auto windowsOf = [&](const QProcess& process, const QString& title) {
        QProcess search;
        search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(process.processId()), QStringLiteral("--name"),
                               u'^' + title + u'$'});
        search.waitForFinished(10000);
        return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };

    QProcess first;
    ASSERT_TRUE(run(first));
    ASSERT_TRUE(WaitForListening());
    ::kill(pid_t(first.processId()), SIGSTOP);
    QProcess second;
    ASSERT_TRUE(run(second, {m_music}));
    QStringList boxes;
    ASSERT_TRUE(WaitUntil([&] { return !(boxes = windowsOf(second, QStringLiteral("Quillvane"))).isEmpty(); },
                          std::chrono::seconds(20)));
    // Enter on the box (again while it is still there: a key that comes before the box takes
    // input is lost) opens the separate window: the second process runs on, with a main window.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QStringList now = windowsOf(second, QStringLiteral("Quillvane"));
            if (now == boxes) {
                QProcess keys;
                keys.start(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), boxes.front(),
                                     QStringLiteral("key"), QStringLiteral("Return")});
                keys.waitForFinished(10000);
                QTest::qWait(500);
            }
            return !now.isEmpty() && now != boxes;
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(QFileInfo(SocketPath()).exists());

    ::kill(pid_t(first.processId()), SIGCONT);
    QProcess third;
    ASSERT_TRUE(run(third));
    ASSERT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().constData();
    for (QProcess* process : {&first, &second}) {
        ::kill(pid_t(process->processId()), SIGTERM);
        EXPECT_TRUE(EndsWithin(*process, 20000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().constData();
    }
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
    ASSERT_TRUE(EndsWithin(next, 20000));
    EXPECT_EQ(next.exitCode(), 0);
}

} // namespace
