// Runs one batch through the progress window, offscreen, as the desktop application does:
//   qv-convprog-bench [--start-delay MS] [--stall] -o DIR FILE...
// Exits when the batch has finished (0) or stopped (1). Compared with quillvane-cli on the
// same files by convprog-bench.sh. With --stall it prints the largest gap between two turns of
// the GUI thread's event loop while the batch runs (less the 1 ms interval of the timer that
// marks the turns), with the GUI thread's CPU time within that gap; the rest is time the
// thread waited for a core, which the batch's own threads (automatic jobs: one per core, each
// with its decoder and encoder) would take from it if they ran at its priority. Goal: 50 ms.

#include "batch/ConvProg.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/SoxLibrary.h"
#include "filelist/AudioFileProbe.h"

#include "ThreadClocks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <time.h>
#include <cstdio>

namespace {

// The largest gap between two turns of the GUI thread's event loop while it is watched.
class StallWatch {
public:
    StallWatch()
    {
        m_turns.setTimerType(Qt::PreciseTimer);
        m_turns.setInterval(1);
        QObject::connect(&m_turns, &QTimer::timeout, [this] {
            const double stall = double(m_sinceTurn.nsecsElapsed()) / 1e6 - 1.0;
            const double cpu = ThreadCpuMs();
            const double wait = RunQueueMs();
            if (stall > maxStallMs) {
                maxStallMs = stall;
                maxStallCpuMs = cpu - m_cpuAtTurn;
                maxStallWaitMs = wait - m_waitAtTurn;
            }
            m_cpuAtTurn = cpu;
            m_waitAtTurn = wait;
            m_sinceTurn.restart();
        });
    }
    void Start()
    {
        m_cpuAtTurn = ThreadCpuMs();
        m_waitAtTurn = RunQueueMs();
        m_sinceTurn.start();
        m_turns.start();
    }
    void Stop() { m_turns.stop(); }

    double maxStallMs = 0;
    double maxStallCpuMs = 0;
    double maxStallWaitMs = 0; // waiting for a core (the kernel's run-queue delay)

private:
    QTimer m_turns;
    QElapsedTimer m_sinceTurn;
    double m_cpuAtTurn = 0;
    double m_waitAtTurn = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!InitSoxLibrary())
        return 1;

    QStringList args = app.arguments().mid(1);
    int startDelay = 0;
    bool stall = false;
    ConversionSettings settings;
    std::vector<ProbedFile> files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--start-delay") && i + 1 < args.size())
            startDelay = args[++i].toInt();
        else if (args[i] == QStringLiteral("--stall"))
            stall = true;
        else if (args[i] == QStringLiteral("-o") && i + 1 < args.size())
            settings.outputFolder = QFileInfo(args[++i]).absoluteFilePath();
        else
            files.push_back({QFileInfo(args[i]).absoluteFilePath(), ProbeFile(args[i])});
    }
    if (settings.outputFolder.isEmpty() || files.empty()) {
        std::fprintf(stderr, "usage: qv-convprog-bench [--start-delay MS] [--stall] -o DIR FILE...\n");
        return 2;
    }

    CConvProg window(BuildConversionTasks(files, settings, nullptr), settings);
    window.startDelay = std::chrono::milliseconds(startDelay);
    // Poll for the runner's end: finished or stopped by an error.
    StallWatch watch;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (window.isVisible() && !window.Batch().IsRunning()) {
            watch.Stop();
            app.exit(window.Batch().Finished() ? 0 : 1);
        }
    });
    window.show();
    poll.start(20);
    if (stall)
        watch.Start();
    const int result = app.exec();
    if (stall)
        std::printf(
            "max GUI stall during the batch %.1f ms, of which %.1f ms GUI thread CPU and %.1f ms waiting for "
            "a core (goal 50)\n",
            watch.maxStallMs, watch.maxStallCpuMs, watch.maxStallWaitMs);
    return result;
}
