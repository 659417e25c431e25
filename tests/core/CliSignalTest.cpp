// quillvane-cli stopped from outside (signals, a closed output) and drawing on a terminal.

#include "CliFixture.h"
#include "Mp3Reader.h"
#include "WaitUntil.h"
#include "cli/ProgressLine.h"
#include "engine/ReservedDestination.h"

#include <QFile>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Tests that need a conversion long enough to be interrupted: one source, made once.
class CliLongRun : public Cli {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        qvtest::OggFixtureSpec recipe;
        recipe.sampleRate = 48000;
        recipe.frames = 48000 * 90;
        recipe.quality = -0.1f; // quick to make; converting it to 44.1 kHz takes about a second
        ASSERT_EQ(qvtest::WriteOggFixture(LongSource().toStdString(), recipe), "");
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString LongSource() { return s_dir->filePath(QStringLiteral("long.ogg")); }

    static inline QTemporaryDir* s_dir = nullptr;
};

TEST_F(CliLongRun, SignalsStopTheBatchAndLeaveNothing)
{
    const struct {
        const char* what;
        std::vector<int> signals;
        int exitCode;
    } cases[] = {
        {"terminal closed", {SIGHUP}, 129},
        {"Ctrl+C", {SIGINT}, 130},
        {"Ctrl+C twice, quickly", {SIGINT, SIGINT}, 130},
        {"Ctrl+C twice, quickly, again", {SIGINT, SIGINT}, 130},
        {"Ctrl+C twice, quickly, once more", {SIGINT, SIGINT}, 130},
        {"Ctrl+\\", {SIGQUIT}, 131},
        {"SIGTERM", {SIGTERM}, 143},
        {"Ctrl+C, then SIGTERM", {SIGINT, SIGTERM}, 130},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = Path(QStringLiteral("out%1").arg(++index));
        QProcess process;
        StartCli(process, {QStringLiteral("-f"), QStringLiteral("44100"), QStringLiteral("-o"), out, LongSource()});
        const QString mp3 = out + QStringLiteral("/long.mp3");
        const QString temporary = TemporaryPathFor(mp3);
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo(temporary).size() > 0; }, 30s)) << "no output appeared";

        for (const int signal : c.signals)
            ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(2000)) << "still running two seconds after the signal";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_FALSE(QFile::exists(mp3));
        EXPECT_FALSE(QFile::exists(temporary));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("Interrupted.\nConverting status: ERROR."))) << err.toStdString();
    }
}

TEST_F(CliLongRun, KilledRunLeavesNoMp3AndTheNextRunClearsItsTemporaryFile)
{
    // SIGKILL at several moments: no file under the MP3's name is ever cut; what is left is a
    // hidden temporary file, which the next run into the folder removes before it writes the
    // MP3 under its own name.
    const QString out = Path(QStringLiteral("out"));
    const QString mp3 = out + QStringLiteral("/long.mp3");
    const QString temporary = TemporaryPathFor(mp3);
    for (const qint64 bytes : {qint64(0), qint64(1), qint64(200000)}) {
        SCOPED_TRACE(bytes);
        QProcess process;
        StartCli(process, {QStringLiteral("-o"), out, LongSource()});
        ASSERT_TRUE(
            WaitUntil([&] { return QFileInfo::exists(temporary) && QFileInfo(temporary).size() >= bytes; }, 30s));
        ::kill(pid_t(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(temporary).fileName()});
    }

    const CliResult rerun = RunCli({QStringLiteral("-q"), QStringLiteral("-o"), out, LongSource()});
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("long.mp3")});
    EXPECT_NEAR(ReadMp3Properties(mp3).length, 90.0, 0.03);
}

TEST_F(CliLongRun, ClosedOutputStopsTheBatchWithoutAPartialFile)
{
    // The reader of the output goes away at once: the next line written stops the batch.
    const QString out = Path(QStringLiteral("out"));
    const QString short1 = WriteOgg(QStringLiteral("a.ogg"), 44100);
    QProcess shell;
    shell.setProcessEnvironment(m_env);
    shell.start(QStringLiteral("/bin/bash"),
                {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$@\" | true; exit ${PIPESTATUS[0]}"),
                 QStringLiteral(QV_CLI_PATH), QStringLiteral("-o"), out, short1, LongSource()});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 128 + SIGPIPE) << shell.readAllStandardError().toStdString();
    // Whatever was written is whole: at most the first file, finished before the output closed.
    for (const QString& name : QDir(out).entryList(QDir::Files)) {
        EXPECT_EQ(name, QStringLiteral("a.mp3"));
        EXPECT_NEAR(ReadMp3Properties(out + u'/' + name).length, 1.0, 0.03);
    }
}

// Runs the program on a pseudo-terminal of `columns` columns; `onOutput` sees everything it
// prints as it comes and may resize the terminal. Returns the exit status.
int RunOnTerminal(const QStringList& arguments, const QProcessEnvironment& env, int columns,
                  const std::function<void(const QByteArray&, int master)>& onOutput)
{
    QList<QByteArray> storage;
    storage << QFile::encodeName(QStringLiteral(QV_CLI_PATH));
    for (const QString& argument : arguments)
        storage << QFile::encodeName(argument);
    QList<QByteArray> environment;
    for (const QString& entry : env.toStringList())
        environment << entry.toUtf8();
    std::vector<char*> argv, envp;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = 24;
    size.ws_col = (unsigned short)columns;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0)
        return -1;
    if (child == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    QByteArray seen;
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 30000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO: the program has ended and closed the terminal
        seen.append(buffer, qsizetype(n));
        onOutput(seen, master);
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The progress lines in a terminal's output (each starts with "\r" and the title), without the erase.
QStringList ProgressLines(const QByteArray& output)
{
    QStringList lines;
    for (QByteArray segment : output.split('\r')) {
        segment.replace("\033[K", "");
        if (segment.contains("Converting 1/1"))
            lines << QString::fromUtf8(segment);
    }
    return lines;
}

TEST_F(CliLongRun, ProgressLineFitsTheTerminalAndFollowsItsWidth)
{
    // A long name on a narrow terminal, made narrower while the file converts.
    const QString name = QStringLiteral("a rather long file name that cannot fit a narrow terminal.ogg");
    ASSERT_TRUE(QFile::copy(LongSource(), Path(name)));
    QByteArray output;
    qsizetype resizedAt = -1;
    const int status = RunOnTerminal(
        {QStringLiteral("-f"), QStringLiteral("44100"), QStringLiteral("-o"), Path(QStringLiteral("out")), Path(name)},
        m_env, 60, [&](const QByteArray& seen, int master) {
            output = seen;
            if (resizedAt < 0 && seen.count("Converting 1/1") >= 3) {
                winsize size{};
                size.ws_row = 24;
                size.ws_col = 40;
                ::ioctl(master, TIOCSWINSZ, &size); // the program gets SIGWINCH
                resizedAt = seen.size();
            }
        });
    EXPECT_EQ(status, 0) << output.toStdString();
    ASSERT_GT(resizedAt, 0) << "no progress line was drawn: " << output.toStdString();

    const QStringList before = ProgressLines(output.left(resizedAt));
    const QStringList after = ProgressLines(output.mid(resizedAt));
    ASSERT_FALSE(before.isEmpty());
    for (const QString& line : before) {
        EXPECT_LE(DisplayWidth(line), 59) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("\u2026"))) << "the name is not elided: " << line.toStdString();
    }
    // Lines drawn before the program saw the signal may still have the old width; from the
    // redraw on, every line fits the new one.
    const auto redraw = std::find_if(after.begin(), after.end(),
                                     [](const QString& line) { return DisplayWidth(line) <= 39; });
    ASSERT_NE(redraw, after.end()) << "no line was fitted to the new width";
    for (auto line = redraw; line != after.end(); ++line)
        EXPECT_LE(DisplayWidth(*line), 39) << line->toStdString();
}

TEST(ProgressLine, FitsAnyWidthWithoutSplittingACharacter)
{
    const QStringList details = {QStringLiteral("45%"), QStringLiteral("overall 12%"), QStringLiteral("134.5x"),
                                 QStringLiteral("00:00:02"), QStringLiteral("ETA 00:00:15")};
    const QString names[] = {
        QStringLiteral("short.ogg"),
        QStringLiteral("a long name of a song that goes on and on and on.ogg"),
        QStringLiteral("\u65e5\u672c\u8a9e\u306e\u66f2\u540d\u3068\u3066\u3082\u9577\u3044\u540d\u524d.ogg"),
        QStringLiteral("emoji \U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5 and more \U0001F3B5\U0001F3B5.ogg"),
        QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".ogg"), // the escaped byte of a Latin-1 name
        QStringLiteral("line\nbreak\tand\033escape.ogg"),
    };
    for (const QString& name : names) {
        for (const int columns : {0, 10, 20, 30, 45, 60, 80, 200}) {
            SCOPED_TRACE(name.toStdString() + " in " + std::to_string(columns) + " columns");
            const QString line = FitProgressLine(QStringLiteral("Converting 3/12"), name, details, columns);
            if (columns > 0) {
                EXPECT_LE(DisplayWidth(line), columns - 1);
            }
            if (columns >= 200) {
                EXPECT_TRUE(line.contains(name.left(3)));
            }
            if (columns >= 40) {
                EXPECT_TRUE(line.contains(QStringLiteral("\u2026")) || line.contains(name.left(3)))
                    << "the name is missing: " << line.toStdString();
            }
            EXPECT_EQ(QString::fromUtf8(line.toUtf8()), line) << "a character was split";
            for (const QChar c : line)
                EXPECT_NE(c.category(), QChar::Other_Control);
        }
    }
    // The name gives way first, keeping both of its ends; then the last numbers.
    const QString line = FitProgressLine(QStringLiteral("Converting 3/12"), names[1], details, 90);
    EXPECT_TRUE(line.endsWith(details.join(QStringLiteral("  ")))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("a long na"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("and on.ogg"))) << line.toStdString();
}

} // namespace
