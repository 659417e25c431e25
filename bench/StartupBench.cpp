// qv-startup-bench: how long the desktop program takes from the start of its process to a
// painted main window with an empty list, with Config.ini and the profile present (a second
// start, as users meet it). The bench runs itself as a child process per round, each child
// doing what the program does at start-up (application, icons, libsox, the main window) in a
// private home, and prints the median and the spread of the rounds; the goal is 400 ms.
//
//   qv-startup-bench [--rounds N]

#include "app/KestroDlg.h"
#include "engine/SoxLibrary.h"
#include "filelist/FileList.h"
#include "platform/AppIcons.h"
#include "platform/IconTheme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Milliseconds since this process started, from the kernel's start time (10 ms steps).
double MillisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = content.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(content.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    const double startTicks = std::stod(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return (uptime - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

class PaintWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
    bool painted = false;
};

int Child(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessaloom Corporation"));
    InitIconResources();
    SetUpIconTheme();
    QApplication::setWindowIcon(AppIcon());
    if (!InitSoxLibrary())
        return 1;
    CKestroDlg window;
    PaintWatcher watcher;
    window.FileList().List()->viewport()->installEventFilter(&watcher);
    window.ShowAtStart();
    app.exec();
    std::printf("%.1f %.1f\n", double(sinceMain.nsecsElapsed()) / 1e6, MillisecondsSinceProcessStart());
    return window.close() ? 0 : 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc, argv);
    int rounds = 11;
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0)
        rounds = std::max(1, std::atoi(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Music/empty"));
    QDir(home.path()).mkpath(QStringLiteral("config/Quillvane"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile ini(home.filePath(QStringLiteral("config/Quillvane/Config.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[OUTPUT]\nSameAsSrc=0\nDesDir=" + QFile::encodeName(home.filePath(QStringLiteral("Music/mp3/"))) +
              "\nLastDir=" + QFile::encodeName(home.filePath(QStringLiteral("Music/empty"))) + "\n");
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> fromMain, fromStart;
    for (int round = 0; round <= rounds; ++round) { // round 0 writes the profile and warms the caches
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the child failed: %s\n", child.readAllStandardError().constData());
            return 1;
        }
        double main = 0, start = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &main, &start) != 2)
            return 1;
        if (round > 0) {
            fromMain.push_back(main);
            fromStart.push_back(start);
        }
    }
    std::printf("platform: %s; %d rounds\n", qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), "xcb")), rounds);
    std::printf("main() to painted main window: median %.0f ms (min %.0f, max %.0f)\n", Median(fromMain),
                *std::min_element(fromMain.begin(), fromMain.end()),
                *std::max_element(fromMain.begin(), fromMain.end()));
    std::printf("startup %.0f ms (process start to painted main window, median; goal 400 ms)\n", Median(fromStart));
    return 0;
}
