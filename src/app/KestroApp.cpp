#include "KestroApp.h"

#include "KestroDlg.h"
#include "engine/FileNameCodec.h"
#include "engine/SoxLibrary.h"
#include "engine/SystemFiles.h"
#include "platform/AppIcons.h"
#include "platform/IconTheme.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/UiTranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const char kUsage[] =
    "Usage: quillvane [PATH...]\n"
    "Quillvane converts Ogg Vorbis files into MP3 files in batches.\n"
    "\n"
    "PATH: Ogg Vorbis files or folders to add to the file list (folders with their sub-folders).\n"
    "When Quillvane already runs, its window comes to the front and takes the paths; when it\n"
    "does not answer, you may open a separate window instead.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help.\n"
    "  --version      Show the version.\n"
    "  Qt's own options work as well: -style NAME, -platform NAME, -reverse, ...\n"
    "\n"
    "The command-line converter is quillvane-cli; see quillvane-cli --help.\n";

// An answer that needs no display: --help or --version anywhere before "--" (the application
// object, which takes Qt's own options, cannot be made without a display). Nothing otherwise.
std::optional<int> AnswerWithoutDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::printf("quillvane %s\n", QUILLVANE_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

// The program's own arguments, once the application object has taken Qt's (-style, -platform,
// -reverse, ...): nothing but paths. An unknown option is a usage error.
bool ParseArguments(QString* error, bool* help, bool* version)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(
        {{{QStringLiteral("h"), QStringLiteral("help")}, QString()}, {QStringLiteral("version"), QString()}});
    parser.addPositionalArgument(QStringLiteral("PATH"), QString(), QStringLiteral("[PATH...]"));
    if (!parser.parse(QCoreApplication::arguments())) {
        *error = parser.errorText();
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return false;
        // The option as it was written ("-x", "--bogus", "-bogus=1").
        for (const QString& argument : QCoreApplication::arguments().mid(1)) {
            const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(u'=', 0, 0);
            if (argument.startsWith(u'-') && name == unknown.front()) {
                *error = QStringLiteral("unknown option ") + argument;
                break;
            }
        }
        return false;
    }
    *help = parser.isSet(QStringLiteral("help")); // "-help", which the early answer leaves
    *version = parser.isSet(QStringLiteral("version"));
    return true;
}

// The paths of argv (what the application object left of it), as their bytes: names that are
// not UTF-8 survive. Options are all checked by ParseArguments, so whatever starts with "-" before
// "--" is one.
QStringList PathArguments(int argc, char** argv)
{
    QStringList paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0)
            optionsEnded = true;
        else if (optionsEnded || argument[0] != '-' || argument[1] == '\0')
            paths << DecodeFileName(argument);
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

// What a start does when the running instance does not answer.
enum class NotAnswering { SeparateWindow, Cancelled, HandedLate };

// Asks the user while the hand-over stays open: the instance may still answer (then it has the
// paths, and the box closes by itself). A termination signal cancels.
NotAnswering AskWhenNotAnswering(SingleInstance& instance, TerminationSignals& signals)
{
    std::fprintf(stderr, "quillvane: Quillvane is running but not answering (%s)\n",
                 instance.ErrorText().toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillvane"),
                    QCoreApplication::translate("CKestroApp", "Quillvane is running but not answering."),
                    QMessageBox::NoButton);
    box.setObjectName(QStringLiteral("notAnswering"));
    box.setInformativeText(QCoreApplication::translate("CKestroApp",
                                                       "It may be busy or stopped. You can open a separate window, "
                                                       "which works on its own, or cancel and try again later."));
    QPushButton* separate = box.addButton(QCoreApplication::translate("CKestroApp", "&Open a Separate Window"),
                                          QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(separate);
    bool handed = false;
    QObject::connect(&instance, &SingleInstance::handedOverLate, &box, [&] {
        handed = true;
        box.reject();
    });
    QObject::connect(&signals, &TerminationSignals::terminationRequested, &box, &QMessageBox::reject);
    box.exec();
    if (handed)
        return NotAnswering::HandedLate;
    instance.Withdraw(); // the paths stay here: the instance must not take them when it wakes up
    return box.clickedButton() == separate ? NotAnswering::SeparateWindow : NotAnswering::Cancelled;
}

} // namespace

int CKestroApp::Run(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerWithoutDisplay(argc, argv))
        return *answered;

    QApplication app(argc, argv); // takes Qt's own options out of argc and argv
    QString usageError;
    bool help = false, version = false;
    if (!ParseArguments(&usageError, &help, &version)) {
        std::fprintf(stderr, "quillvane: %s\n%s", usageError.toLocal8Bit().constData(), kUsage);
        return 2;
    }
    if (help || version) {
        std::fputs(help ? kUsage : "quillvane " QUILLVANE_VERSION "\n", stdout);
        return 0;
    }
    // Caught from here on: a signal that comes before the window exists waits in its pipe until
    // the event loop runs, and then closes the window as usual.
    TerminationSignals signals;
    QApplication::setOrganizationName(QStringLiteral("Tessaloom Corporation"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLVANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillvane"));
    // The windows in the user's language; what is written to the terminal stays English.
    InstallTranslations(app, QLocale(), TranslationsFolder());
    const QStringList paths = AbsolutePaths(PathArguments(argc, argv));

    SingleInstance instance;
    bool separate = false; // a window of its own beside an instance that does not answer
    switch (instance.Start(paths)) {
    case SingleInstance::Role::Handed: return 0;
    case SingleInstance::Role::NoAnswer:
        switch (AskWhenNotAnswering(instance, signals)) {
        case NotAnswering::HandedLate: return 0;
        case NotAnswering::Cancelled: return 1;
        case NotAnswering::SeparateWindow: separate = true; break;
        }
        break;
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
    if (!separate) // a separate window leaves later starts to the instance
        QObject::connect(&instance, &SingleInstance::activationRequested, &window, &CKestroDlg::Activate);
    QObject::connect(&signals, &TerminationSignals::terminationRequested, &window, &CKestroDlg::RequestShutdown);
    window.ShowAtStart();
    if (!paths.isEmpty())
        QTimer::singleShot(0, &window, [&window, paths] { window.LoadPaths(paths); });
    return app.exec();
}
