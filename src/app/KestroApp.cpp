#include "KestroApp.h"

#include "KestroDlg.h"
#include "engine/FileNameCodec.h"
#include "engine/SoxLibrary.h"
#include "engine/SystemFiles.h"
#include "platform/AppIcons.h"
#include "platform/IconTheme.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: quillvane [PATH...]\n"
    "Quillvane converts Ogg Vorbis files into MP3 files in batches.\n"
    "\n"
    "PATH: Ogg Vorbis files or folders to add to the file list (folders with their sub-folders).\n"
    "When Quillvane already runs, its window comes to the front and takes the paths.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help.\n"
    "  --version      Show the version.\n"
    "\n"
    "The command-line converter is quillvane-cli; see quillvane-cli --help.\n";

// Paths from argv as their bytes (names that are not UTF-8 survive); nothing for options.
QStringList PathArguments(int argc, char** argv, bool* help, bool* version, QString* unknown)
{
    QStringList paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0)) {
            *help = true;
        } else if (!optionsEnded && std::strcmp(argument, "--version") == 0) {
            *version = true;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            *unknown = QString::fromLocal8Bit(argument);
        } else {
            paths << DecodeFileName(argument);
        }
    }
    return paths;
}

QStringList AbsolutePaths(const QStringList& paths)
{
    QStringList absolute;
    const QString current = CurrentFolder();
    for (const QString& path : paths)
        absolute << (path.startsWith(u'/') || current.isEmpty() ? path : current + u'/' + path);
    return absolute;
}

} // namespace

int CKestroApp::Run(int argc, char** argv)
{
    bool help = false, version = false;
    QString unknown;
    const QStringList arguments = PathArguments(argc, argv, &help, &version, &unknown);
    if (!unknown.isEmpty()) {
        std::fprintf(stderr, "quillvane: unknown option %s\n%s", unknown.toLocal8Bit().constData(), kUsage);
        return 2;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (version) {
        std::printf("quillvane %s\n", QUILLVANE_VERSION);
        return 0;
    }

    QApplication app(argc, argv);
    // Caught from here on: a signal that comes before the window exists waits in its pipe until
    // the event loop runs, and then closes the window as usual.
    TerminationSignals signals;
    QApplication::setOrganizationName(QStringLiteral("Tessaloom Corporation"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLVANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillvane"));
    const QStringList paths = AbsolutePaths(arguments);

    SingleInstance instance;
    switch (instance.Start(paths)) {
    case SingleInstance::Role::Handed: return 0;
    case SingleInstance::Role::NoAnswer:
        std::fprintf(stderr, "quillvane: Quillvane already runs but does not answer (%s)\n",
                     instance.ErrorText().toLocal8Bit().constData());
        return 1;
    case SingleInstance::Role::Failed:
        std::fprintf(stderr, "quillvane: running without the single-instance check: %s\n",
                     instance.ErrorText().toLocal8Bit().constData());
        break;
    case SingleInstance::Role::Primary: break;
    }

    InitIconResources();
    SetUpIconTheme();
    QApplication::setWindowIcon(AppIcon());
    if (!InitSoxLibrary()) {
        std::fputs("quillvane: the sound conversion library (libsox) cannot be initialised\n", stderr);
        return 1;
    }

    CKestroDlg window;
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &CKestroDlg::Activate);
    QObject::connect(&signals, &TerminationSignals::terminationRequested, &window, &CKestroDlg::RequestShutdown);
    window.ShowAtStart();
    if (!paths.isEmpty())
        QTimer::singleShot(0, &window, [&window, paths] { window.LoadPaths(paths); });
    return app.exec();
}
