// The file list's loader at full size: a generated folder of 10 000 Ogg Vorbis files loaded from
// the tree through the real loader into the real list (CFileList, shown offscreen), against
// probing the same files on one thread without any GUI.
//
// Figures:
//   load         from LoadTreeFolder to the end of the load (rows added, sorted, status set)
//   probe-only   ScanFolder and ProbeRow of every file on the main thread, no GUI
//   first rows   from LoadTreeFolder to the first rows in the list
//   max GUI stall  the largest gap between two turns of the GUI thread's event loop during the
//                load, less the 1 ms interval of the timer that marks the turns; printed with the
//                GUI thread's CPU time within it (the rest is time the thread waited for a core:
//                other processes on the machine; with --busy that wait itself, from the
//                kernel's run-queue delay, and what is left is time it slept or was blocked)
//   GUI thread CPU the GUI thread's own CPU time during the load (adding rows, painting, the
//                sort), which other processes on the machine do not inflate as they do the
//                wall times
//   rss          the resident set with the 10 000 rows listed
// Goals on the 2-core machine: stall under 50 ms, load within 1.25 x probe-only, rss under
// 100 MiB, first rows within 100 ms. Each timed part runs after one untimed pass over the files,
// so both find them in the page cache; load and probe-only alternate for three rounds and the
// best of each counts.
//
// With --busy N each round loads the files a second time while N processes of its own spin on
// the processor (as a batch that converts on every core, or other programs, would): the stall
// of the GUI thread is printed with and without them (goal: under 50 ms with two of them on
// two cores; the loader's thread runs below the GUI thread, ThreadPriority.h).
//
// Usage: qv-loader-bench [--busy N] [folder]  (default /tmp/qv-loader-bench; the files are
// generated on the first run and kept)

#include "filelist/FileList.h"
#include "filelist/FolderScan.h"
#include "platform/IconTheme.h"

#include "OggFixture.h"

#include "ThreadClocks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDistinct = 100; // generated files; each is copied to kCopies names
constexpr int kCopies = 100;
constexpr int kFiles = kDistinct * kCopies;
constexpr int kRounds = 3;

double ResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLong() * sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

QString FileName(const QString& folder, int distinct, int copy)
{
    return QStringLiteral("%1/album%2-track%3.ogg")
        .arg(folder)
        .arg(copy, 3, 10, QLatin1Char('0'))
        .arg(distinct, 3, 10, QLatin1Char('0'));
}

// Writes the files that are missing; false on failure.
bool GenerateFiles(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < kDistinct; ++i) {
        const QString first = FileName(folder, i, 0);
        if (QFileInfo(first).size() == 0) {
            qvtest::OggFixtureSpec recipe;
            recipe.frames = 44100; // one second
            recipe.seed = std::uint32_t(i + 1);
            recipe.comments = {{"ARTIST", "Bench Artist " + std::to_string(i % 7)},
                               {"ALBUM", "Bench Album"},
                               {"TITLE", "Track " + std::to_string(i)},
                               {"TRACKNUMBER", std::to_string(i % 20 + 1) + "/20"},
                               {"DATE", "2024"}};
            const std::string error = qvtest::WriteOggFixture(QFile::encodeName(first).toStdString(), recipe);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(first), error.c_str());
                return false;
            }
        }
        for (int copy = 1; copy < kCopies; ++copy) {
            const QString path = FileName(folder, i, copy);
            if (QFileInfo(path).size() == 0 && !QFile::copy(first, path)) {
                std::fprintf(stderr, "%s: cannot copy\n", qPrintable(path));
                return false;
            }
        }
    }
    return true;
}

double ProbeOnly(const QString& folder, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    const std::vector<ProbedRow> probed = ProbeFiles(ScanFolder(folder, false));
    *rows = int(probed.size());
    return double(timer.nsecsElapsed()) / 1e6;
}

struct LoadFigures {
    double loadMs = 0;
    double guiCpuMs = 0;
    double firstRowsMs = -1;
    double maxStallMs = 0;
    double maxStallCpuMs = 0;  // the GUI thread's CPU time within that stall
    double maxStallWaitMs = 0; // the time it waited for a core within that stall
    int rows = 0;
    double rssMiB = 0;
};

// Processes that spin on the processor while the object lives.
class BusyProcesses {
public:
    explicit BusyProcesses(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                std::atomic<unsigned long> spin{0};
                for (;;)
                    spin.fetch_add(1, std::memory_order_relaxed);
            }
            if (pid < 0)
                std::perror("fork");
            else
                m_pids.push_back(pid);
        }
    }
    ~BusyProcesses()
    {
        for (pid_t pid : m_pids)
            if (kill(pid, SIGKILL) != 0)
                std::perror("kill");
        for (pid_t pid : m_pids)
            if (waitpid(pid, nullptr, 0) < 0)
                std::perror("waitpid");
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> m_pids;
};

LoadFigures Load(const QString& folder)
{
    QWidget window;
    window.resize(1400, 800);
    auto* layout = new QVBoxLayout(&window);
    auto* fileList = new CFileList(&window);
    layout->addWidget(fileList->List());
    window.show();
    QCoreApplication::processEvents();

    LoadFigures figures;
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    double cpuAtTurn = 0;
    double waitAtTurn = 0;
    // A turn of the event loop runs due timers: the gaps between this timer's calls are the
    // stretches the GUI thread spent elsewhere.
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const double stall = double(sinceTurn.nsecsElapsed()) / 1e6 - 1.0;
        const double cpu = ThreadCpuMs();
        const double wait = RunQueueMs();
        if (stall > figures.maxStallMs) {
            figures.maxStallMs = stall;
            figures.maxStallCpuMs = cpu - cpuAtTurn;
            figures.maxStallWaitMs = wait - waitAtTurn;
        }
        cpuAtTurn = cpu;
        waitAtTurn = wait;
        sinceTurn.restart();
        if (figures.firstRowsMs < 0 && fileList->List()->RowCount() > 0)
            figures.firstRowsMs = double(clock.nsecsElapsed()) / 1e6;
    });
    bool finished = false;
    QObject::connect(fileList, &CFileList::loadFinished, [&] {
        figures.loadMs = double(clock.nsecsElapsed()) / 1e6;
        figures.maxStallMs = std::max(figures.maxStallMs, double(sinceTurn.nsecsElapsed()) / 1e6 - 1.0);
        finished = true;
    });

    const double cpuBefore = ThreadCpuMs();
    cpuAtTurn = cpuBefore;
    waitAtTurn = RunQueueMs();
    clock.start();
    sinceTurn.start();
    turns.start();
    fileList->LoadTreeFolder(folder, Qt::NoModifier);
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    turns.stop();
    figures.guiCpuMs = ThreadCpuMs() - cpuBefore;
    QCoreApplication::processEvents(); // the last repaint
    figures.rows = fileList->List()->RowCount();
    figures.rssMiB = ResidentMiB();
    if (figures.firstRowsMs < 0)
        figures.firstRowsMs = figures.loadMs;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpIconTheme();
    QStringList args = app.arguments().mid(1);
    int busy = 0;
    if (args.size() >= 2 && args[0] == QStringLiteral("--busy")) {
        busy = args[1].toInt();
        args = args.mid(2);
    }
    // Anything else that looks like an option (--help among them) is not a folder to fill.
    if (args.size() > 1 || (!args.isEmpty() && args[0].startsWith(u'-')) || busy < 0) {
        std::fputs("usage: qv-loader-bench [--busy N] [folder]\n", stderr);
        return 2;
    }
    const QString folder = !args.isEmpty() ? args[0] : QStringLiteral("/tmp/qv-loader-bench");
    if (!GenerateFiles(folder))
        return 1;

    int probedRows = 0;
    ProbeOnly(folder, &probedRows); // untimed: brings the files into the page cache
    if (probedRows != kFiles) {
        std::fprintf(stderr, "%s holds %d files, not %d\n", qPrintable(folder), probedRows, kFiles);
        return 1;
    }
    double bestProbe = 0;
    LoadFigures best;
    double worstStall = 0;
    double worstBusyStall = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const double probe = ProbeOnly(folder, &probedRows);
        const LoadFigures load = Load(folder);
        std::printf(
            "round %d: load %.0f ms (first rows after %.0f ms, max GUI stall %.1f ms of which %.1f ms GUI thread CPU, "
            "GUI thread CPU %.0f ms in all, "
            "%d rows, rss %.0f MiB); probe-only %.0f ms\n",
            round, load.loadMs, load.firstRowsMs, load.maxStallMs, load.maxStallCpuMs, load.guiCpuMs, load.rows,
            load.rssMiB, probe);
        if (round == 1 || probe < bestProbe)
            bestProbe = probe;
        if (round == 1 || load.loadMs < best.loadMs)
            best = load;
        worstStall = std::max(worstStall, load.maxStallMs);
        if (busy > 0) {
            LoadFigures busyLoad;
            {
                BusyProcesses spinning(busy);
                busyLoad = Load(folder);
            }
            std::printf(
                "round %d with %d busy processes: load %.0f ms, max GUI stall %.1f ms of which %.1f ms GUI "
                "thread CPU and %.1f ms waiting for a core\n",
                round, busy, busyLoad.loadMs, busyLoad.maxStallMs, busyLoad.maxStallCpuMs, busyLoad.maxStallWaitMs);
            worstBusyStall = std::max(worstBusyStall, busyLoad.maxStallMs);
        }
    }
    std::printf("best load / best probe-only = %.3f (goal 1.25); worst stall of all rounds %.1f ms (goal 50)\n",
                best.loadMs / bestProbe, worstStall);
    std::printf("load %.0f ms; probe-only %.0f ms; max GUI stall %.0f ms; rows %d; rss %.0f MiB\n", best.loadMs,
                bestProbe, worstStall, best.rows, best.rssMiB);
    if (busy > 0)
        std::printf("worst GUI stall without busy processes %.1f ms, with %d of them %.1f ms (goal 50)\n", worstStall,
                    busy, worstBusyStall);
    return 0;
}
