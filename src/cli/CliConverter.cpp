#include "CliConverter.h"

#include "CliBatchOutlet.h"
#include "CliSignals.h"
#include "Terminal.h"
#include "app/SettingsStore.h"
#include "batch/BatchReport.h"
#include "batch/BatchRun.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/DestinationFile.h"
#include "engine/FileNameCodec.h"
#include "engine/Mp3Bitrates.h"
#include "engine/SoxLibrary.h"
#include "engine/SystemFiles.h"
#include "engine/VorbisFile.h"
#include "filelist/AudioFileProbe.h"
#include "filelist/FolderScan.h"

#include <QCommandLineParser>
#include <QDir>
#include <QHash>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char kDescription[] =
    "Converts Ogg Vorbis files into MP3 files: constant bit rate, ID3v1 and ID3v2 tags from the\n"
    "Vorbis comment, and never an overwritten file (an existing song.mp3 makes the new one\n"
    "\"song (2).mp3\").\n"
    "\n"
    "PATH is an Ogg Vorbis file, whatever its name, or a folder, whose .ogg and .oga files are\n"
    "converted (with -r, those of its sub-folders too). A PATH that starts with \"-\" goes after\n"
    "\"--\". Options not given come from the desktop application's settings,\n"
    "~/.config/Quillvane/Config.ini ($XDG_CONFIG_HOME), or their defaults: the music folder\n"
    "as output folder, 128 kbit/s, automatic channels and frequency.\n"
    "\n"
    "Automatic channels keep mono files mono and make all others stereo; automatic frequency\n"
    "is the first of 8000 11025 12000 16000 22050 24000 32000 44100 48000 not below the\n"
    "source's. More channels are mixed down by their Vorbis order: front and centre to both\n"
    "sides, surrounds to their own side, the LFE channel left out. The MP3 always has the\n"
    "chosen frequency: a bit rate that MP3 lacks at it gives way to the nearest one it has\n"
    "(32-320 kbit/s at 32000 Hz and above, 8-160 at 16000 to 24000 Hz, 8-64 below), and the\n"
    "log says so.\n"
    "\n"
    "Several files are converted at once, one per processor core, unless -j or the settings'\n"
    "Jobs say otherwise. The batch stops at the first file that fails, unless -k; a failed\n"
    "file's partial MP3 is removed. The last line counts the files converted, skipped, failed\n"
    "and interrupted.\n"
    "\n"
    "Exit status: 0 every file converted (or skipped with --skip-existing); 1 a file failed or\n"
    "could not be read; 2 usage error or nothing to convert; 128 + N when signal N stopped\n"
    "the program, its partial MP3s removed:\n"
    "129 the terminal closed (SIGHUP), 130 Ctrl+C (SIGINT), 131 Ctrl+\\ (SIGQUIT), 141 the\n"
    "output was closed (SIGPIPE), 143 SIGTERM.";

// An index into `table` for a value given as text; -1 when it is none of them.
template <typename Table>
int IndexOfValue(const Table& table, const QString& text, int first)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    for (std::size_t i = std::size_t(first); ok && i < table.size(); ++i)
        if (table[i] == value)
            return int(i);
    return -1;
}

int ParseChannelMode(const QString& text)
{
    static const QStringList names = {QStringLiteral("auto"), QStringLiteral("mono"), QStringLiteral("stereo"),
                                      QStringLiteral("joint"), QStringLiteral("dual")};
    return int(names.indexOf(text.toLower()));
}

int ParseSampleRateIndex(const QString& text)
{
    return text.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0 ? 0 : IndexOfValue(kSampleRateTable, text, 1);
}

// `path` made absolute against the working folder and cleaned; its bytes kept.
QString AbsolutePath(const QString& path)
{
    return QDir::cleanPath(path.startsWith(u'/') ? path : CurrentFolder() + u'/' + path);
}

// Why a file that the probe marked unreadable cannot be converted.
QString SkipReason(const QString& path)
{
    const FileStatus status = StatPath(path);
    if (status.kind == FileKind::Missing)
        return QStringLiteral("it does not exist");
    if (status.kind != FileKind::Regular)
        return QStringLiteral("not a regular file");
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return QStringLiteral("cannot be read: %1").arg(SystemErrorText(errno));
    CloseFile(fd);
    VorbisFile file;
    return file.Open(path) == VorbisFile::OpenResult::NotVorbis ? QStringLiteral("not an Ogg Vorbis file")
                                                                : QStringLiteral("no audio in it");
}

// The hint for an unknown option: a file whose name starts with "-" goes after "--".
QString DashHint(const QStringList& arguments)
{
    QString example = QStringLiteral("-name.ogg");
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--"))
            break;
        if (argument.startsWith(u'-') && argument.size() > 1 && StatPath(argument).kind != FileKind::Missing) {
            example = argument;
            break;
        }
    }
    return QStringLiteral("a PATH that starts with \"-\" goes after \"--\": quillvane-cli [options] -- %1")
        .arg(example);
}

// Prints to stdout or stderr outside a batch (help, version, usage errors).
void PrintRaw(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = EncodeFileName(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

void PrintUsageError(const QString& text)
{
    PrintRaw(stderr, QStringLiteral("quillvane-cli: %1\n").arg(text));
}

struct Options {
    ConversionSettings settings;
    QStringList paths;
    QString reportPath; // empty: no report
    bool recursive = false;
    bool dryRun = false;
    bool quiet = false;
};

// The number of files converted at once: "auto" or 0 (automatic), 1..16; -1 for anything else.
int ParseJobs(const QString& text)
{
    if (text.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int jobs = text.toInt(&ok);
    return ok && jobs >= 0 && jobs <= kMaxJobs ? jobs : -1;
}

// Why a report could not be written at `path` later, checked before any work: its folder
// must exist, and the name must not be a folder. Empty when it can be.
QString ReportPathProblem(const QString& path)
{
    if (StatPath(FolderOfPath(path)).kind != FileKind::Folder)
        return SystemErrorText(ENOENT);
    if (StatPath(path).kind == FileKind::Folder)
        return SystemErrorText(EISDIR);
    return {};
}

// Parses the command line over the stored settings; returns an exit code when the program
// should end at once (help, version, usage error), else -1.
int ParseOptions(const QStringList& arguments, Options& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption outputDir({QStringLiteral("o"), QStringLiteral("output-dir")},
                                       QStringLiteral("Write the MP3 files into <dir> (created when missing)."),
                                       QStringLiteral("dir"));
    const QCommandLineOption sameAsSource({QStringLiteral("s"), QStringLiteral("same-as-source")},
                                          QStringLiteral("Write each MP3 beside its source."));
    const QCommandLineOption bitrate({QStringLiteral("b"), QStringLiteral("bitrate")},
                                     QStringLiteral("Constant bit rate: 8 16 24 32 40 48 56 64 80 96 112 128 160 192 "
                                                    "224 256 320."),
                                     QStringLiteral("kbps"));
    const QCommandLineOption channels({QStringLiteral("c"), QStringLiteral("channels")},
                                      QStringLiteral("Channels: auto, mono, stereo, joint or dual."),
                                      QStringLiteral("mode"));
    const QCommandLineOption frequency({QStringLiteral("f"), QStringLiteral("frequency")},
                                       QStringLiteral("Sampling frequency: auto, 8000, 11025, 12000, 16000, 22050, "
                                                      "24000, 32000, 44100 or 48000."),
                                       QStringLiteral("hz"));
    const QCommandLineOption recursive({QStringLiteral("r"), QStringLiteral("recursive")},
                                       QStringLiteral("Include the sub-folders of folders."));
    const QCommandLineOption dryRun({QStringLiteral("n"), QStringLiteral("dry-run")},
                                    QStringLiteral("Print each source and the MP3 it would become; convert nothing."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Print only errors."));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Convert <n> files at once: 1 to 16, or auto (0) for one per "
                                                 "processor core."),
                                  QStringLiteral("n"));
    const QCommandLineOption keepGoing({QStringLiteral("k"), QStringLiteral("keep-going")},
                                       QStringLiteral("Go on with the other files when one fails."));
    const QCommandLineOption skipExisting(QStringLiteral("skip-existing"),
                                          QStringLiteral("Skip a file whose MP3 exists already, instead of "
                                                         "writing \"name (2).mp3\"."));
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("Write what became of every file to <file>, as JSON."),
                                    QStringLiteral("file"));
    parser.addOptions({outputDir, sameAsSource, bitrate, channels, frequency, recursive, jobs, keepGoing, skipExisting,
                       report, dryRun, quiet, help, version});
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("Ogg Vorbis files or folders."),
                                 QStringLiteral("PATH..."));

    if (!parser.parse(QStringList{QStringLiteral("quillvane-cli")} + arguments)) {
        PrintUsageError(parser.errorText());
        if (!parser.unknownOptionNames().isEmpty())
            PrintUsageError(DashHint(arguments));
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        PrintRaw(stdout, parser.helpText());
        return kExitConverted;
    }
    if (parser.isSet(version)) {
        PrintRaw(stdout, QStringLiteral("quillvane-cli %1\n").arg(QStringLiteral(QUILLVANE_VERSION)));
        return kExitConverted;
    }

    ConversionSettings& s = options.settings;
    if (!LoadSettings(s))
        PrintUsageError(QStringLiteral("cannot read %1; using the default settings").arg(SettingsFilePath()));
    if (parser.isSet(outputDir) && parser.isSet(sameAsSource)) {
        PrintUsageError(QStringLiteral("--output-dir and --same-as-source exclude each other"));
        return kExitUsage;
    }
    if (parser.isSet(outputDir)) {
        if (parser.value(outputDir).isEmpty()) {
            PrintUsageError(QStringLiteral("invalid value for --output-dir: \"\" (see --help)"));
            return kExitUsage;
        }
        s.sameAsSource = 0;
        s.outputFolder = AbsolutePath(parser.value(outputDir));
    }
    if (parser.isSet(sameAsSource))
        s.sameAsSource = 1;
    struct Choice {
        const QCommandLineOption& option;
        int index;
        std::int16_t& field;
    };
    const Choice choices[] = {
        {bitrate, IndexOfValue(kBitrateTable, parser.value(bitrate), 0), s.bitrateIndex},
        {channels, ParseChannelMode(parser.value(channels)), s.channelMode},
        {frequency, ParseSampleRateIndex(parser.value(frequency)), s.sampleRateIndex},
    };
    for (const Choice& choice : choices) {
        if (!parser.isSet(choice.option))
            continue;
        if (choice.index < 0) {
            PrintUsageError(QStringLiteral("invalid value for --%1: %2 (see --help)")
                                .arg(choice.option.names().constLast(), parser.value(choice.option)));
            return kExitUsage;
        }
        choice.field = std::int16_t(choice.index);
    }
    if (parser.isSet(jobs)) {
        const int count = ParseJobs(parser.value(jobs));
        if (count < 0) {
            PrintUsageError(QStringLiteral("invalid value for --jobs: %1 (see --help)").arg(parser.value(jobs)));
            return kExitUsage;
        }
        s.jobs = count;
    }
    if (parser.isSet(keepGoing))
        s.stopOnError = 0;
    if (parser.isSet(skipExisting))
        s.ifExists = kIfExistsSkip;
    if (parser.isSet(report)) {
        options.reportPath = AbsolutePath(parser.value(report));
        if (const QString problem = parser.value(report).isEmpty() ? SystemErrorText(ENOENT)
                                                                   : ReportPathProblem(options.reportPath);
            !problem.isEmpty()) {
            PrintUsageError(QStringLiteral("cannot write the report to %1: %2").arg(parser.value(report), problem));
            return kExitUsage;
        }
    }
    options.paths = parser.positionalArguments();
    options.recursive = parser.isSet(recursive);
    options.dryRun = parser.isSet(dryRun);
    options.quiet = parser.isSet(quiet);
    if (options.paths.isEmpty()) {
        PrintUsageError(QStringLiteral("no PATH given (see --help)"));
        return kExitUsage;
    }
    return -1;
}

// One run of the program past its options, on a worker thread while the main thread takes
// the signals.
class CliRun {
public:
    CliRun(const Options& options, CliBatchOutlet& outlet) : m_options(options), m_outlet(outlet) {}

    // Scans, probes and converts (or plans); returns the exit code.
    int Work()
    {
        std::vector<ProbedFile> probed;
        if (!CollectSources(probed))
            return kExitUsage;
        if (!Running())
            return kExitFailed;
        std::vector<CConversionTask> tasks = BuildConversionTasks(probed, m_options.settings, nullptr);
        if (tasks.empty()) {
            m_outlet.PrintError(QStringLiteral("nothing to convert"));
            return kExitUsage;
        }
        if (m_options.dryRun)
            return Plan(tasks) && m_leftOutOrder.isEmpty() ? kExitConverted : kExitFailed;

        if (!InitSoxLibrary()) {
            m_outlet.PrintError(QStringLiteral("libsox could not be initialised"));
            return kExitFailed;
        }
        BatchRun run(std::move(tasks), m_outlet, BatchOptionsFor(m_options.settings));
        m_outlet.Attach(&run);
        run.Start(std::chrono::milliseconds(0));
        run.Wait();
        m_outlet.Attach(nullptr);

        const std::vector<JobOutcome> files = EveryFile(probed, run.Outcomes());
        BatchSummary summary = m_outlet.Summary();
        summary.failed += int(files.size()) - summary.Total(); // files the batch never had
        const bool clean = summary.failed == 0 && summary.interrupted == 0;
        m_outlet.OnLogLine(SummaryLine(summary), clean ? LOG_INFO : LOG_ERROR);
        int exitCode = run.Finished() && clean ? kExitConverted : kExitFailed;
        if (!m_options.reportPath.isEmpty()) {
            if (const QString error = WriteBatchReport(m_options.reportPath, files, summary); !error.isEmpty()) {
                m_outlet.PrintError(
                    QStringLiteral("cannot write the report to %1: %2").arg(m_options.reportPath, error));
                exitCode = kExitFailed;
            }
        }
        return exitCode;
    }

private:
    bool Running() const { return !m_outlet.StopRequested(); }

    // Reports a file or folder that is left out: by name, with the reason; it counts as a failure.
    void Skip(const QString& path, const QString& reason)
    {
        m_outlet.PrintError(QStringLiteral("skipping %1: %2").arg(path, reason));
        JobOutcome left;
        left.source = path;
        left.status = JobStatus::Failed;
        left.reason = reason;
        m_leftOut.insert(path, left);
        m_leftOutOrder << path;
    }

    // Every file and folder named or found, in order: those the batch ran (its outcomes, which
    // follow the probed files' order) and those left out before it.
    std::vector<JobOutcome> EveryFile(const std::vector<ProbedFile>& probed, const std::vector<JobOutcome>& ran) const
    {
        std::vector<JobOutcome> files;
        std::size_t next = 0;
        QStringList leftOut = m_leftOutOrder;
        for (const ProbedFile& file : probed) {
            if (!file.info.unreadable) {
                if (next < ran.size())
                    files.push_back(ran[next++]);
            } else if (leftOut.removeOne(file.path)) {
                files.push_back(m_leftOut.value(file.path));
            }
        }
        for (const QString& path : leftOut) // folders that could not be read
            files.push_back(m_leftOut.value(path));
        return files;
    }

    // The files named by the paths (probed whatever their extension) and the Ogg Vorbis files
    // of the folders, probed; false when a path does not exist.
    bool CollectSources(std::vector<ProbedFile>& probed)
    {
        bool allFound = true;
        for (const QString& given : m_options.paths) {
            if (!Running())
                return true;
            const QString path = AbsolutePath(given);
            const FileStatus status = StatPath(path);
            if (status.kind == FileKind::Missing) {
                m_outlet.PrintError(QStringLiteral("no such file or folder: %1").arg(given));
                allFound = false;
            } else if (status.kind == FileKind::Folder) {
                QList<ScanProblem> problems;
                const QStringList found = ScanFolder(path, m_options.recursive, ScannedExtensions(), &problems);
                for (const ScanProblem& problem : problems)
                    Skip(problem.folder,
                         QStringLiteral("cannot read the folder: %1").arg(SystemErrorText(problem.error)));
                if (found.isEmpty() && problems.isEmpty() && !m_options.quiet)
                    m_outlet.PrintError(QStringLiteral("no Ogg Vorbis files in %1").arg(given));
                for (const QString& file : found)
                    if (Running())
                        Probe(file, false, probed);
            } else {
                Probe(path, true, probed);
            }
        }
        return allFound;
    }

    void Probe(const QString& path, bool named, std::vector<ProbedFile>& probed)
    {
        ProbedFile file{path, ProbeFile(path, named)};
        if (file.info.unreadable)
            Skip(path, file.info.unreadableReason.isEmpty() ? SkipReason(path) : file.info.unreadableReason);
        probed.push_back(std::move(file));
    }

    // Prints each source, the MP3 it would become and any bit-rate change; false when an
    // output folder cannot be created.
    bool Plan(const std::vector<CConversionTask>& tasks)
    {
        QSet<QString> taken;
        QSet<QString> folders;
        bool ok = true;
        for (const CConversionTask& task : tasks) {
            if (!Running())
                return false;
            const QString folder = FolderOfPath(task.destinationPath);
            if (!folders.contains(folder)) {
                folders.insert(folder);
                if (const int error = FolderCreationError(folder); error != 0) {
                    m_outlet.PrintError(
                        QStringLiteral("cannot create folder %1: %2").arg(folder, SystemErrorText(error)));
                    ok = false;
                }
            }
            const QString destination = PreviewUniquePath(task.destinationPath, &taken);
            taken.insert(destination);
            m_outlet.Print(QStringLiteral("%1 -> %2").arg(task.sourcePath, destination));
            if (const QString note = BitrateAdjustmentNote(task.bitrateKbps, task.outputSampleRate); !note.isEmpty())
                m_outlet.Print(QStringLiteral("  ") + note);
        }
        return ok;
    }

    const Options& m_options;
    CliBatchOutlet& m_outlet;
    QHash<QString, JobOutcome> m_leftOut; // by path
    QStringList m_leftOutOrder;
};

} // namespace

int RunCliConverter(const QStringList& arguments)
{
    Options options;
    if (const int exitCode = ParseOptions(arguments, options); exitCode >= 0)
        return exitCode;

    CliBatchOutlet outlet(options.quiet, StdoutIsTerminal());
    CliRun run(options, outlet);
    std::atomic<bool> done{false};
    int exitCode = kExitFailed;
    std::thread worker([&] {
        exitCode = run.Work();
        done.store(true);
        WakeSignalLoop();
    });
    RunSignalLoop(
        done, [&outlet](int signal) { outlet.RequestStop(signal); }, [&outlet] { outlet.OnTerminalResized(); });
    worker.join();
    outlet.EndOutput();
    if (const int signal = outlet.StopSignal(); signal != 0)
        return 128 + signal;
    return exitCode;
}
