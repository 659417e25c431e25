/*
 * Turns the command line into conversion settings over the stored ones, then does the work on a
 * worker thread. The worker scans the named paths, probes each file once, and builds conversion
 * tasks. It then either prints a plan (dry run) or runs a BatchRun through CliBatchOutlet and ends
 * with a summary line and an optional JSON report. Meanwhile the main thread runs the signal loop,
 * passing stop signals and terminal resizes to the outlet. The exit status is the worker's code,
 * unless a signal stopped the program; in that case it is 128 plus that signal.
 */
#include "CliConverter.h"

#include "CliBatchOutlet.h"
#include "CliSignals.h"
#include "Terminal.h"
#include "app/SettingsStore.h"
#include "batch/BatchReport.h"
#include "batch/BatchRun.h"
#include "batch/ConversionTaskBuilder.h"
#include "batch/NamePattern.h"
#include "engine/DestinationFile.h"
#include "engine/FileNameCodec.h"
#include "engine/Mp3Bitrates.h"
#include "engine/SoxLibrary.h"
#include "engine/SystemFiles.h"
#include "filelist/AudioFileProbe.h"
#include "filelist/FolderScan.h"
#include "filelist/UnconvertibleReason.h"

#include <QCommandLineParser>
#include <QDir>
#include <QHash>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace {

// These three codes are the statuses that the help text promises. Statuses above 128 are added
// only in RunCliConverter, from the stop signal.
constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The %1 is filled in ParseOptions with the frequencies of kSampleRateTable from index 1 on,
// separated by spaces.
const char kDescription[] =
    "Converts Ogg Vorbis files into MP3 files: constant bit rate (or variable, --vbr), ID3v1\n"
    "and ID3v2 tags from the Vorbis comment, and never an overwritten file (an existing\n"
    "song.mp3 makes the new one \"song (2).mp3\").\n"
    "\n"
    "PATH is an Ogg Vorbis file, whatever its name, or a folder, whose .ogg and .oga files are\n"
    "converted (with -r, those of its sub-folders too). A PATH that starts with \"-\" goes after\n"
    "\"--\". Options not given come from the desktop application's settings,\n"
    "~/.config/Quillvane/Config.ini ($XDG_CONFIG_HOME), or their defaults: the music folder\n"
    "as output folder, 128 kbit/s, automatic channels and frequency.\n"
    "\n"
    "Automatic channels keep mono files mono and make all others stereo; automatic frequency\n"
    "is the first of %1 not below the\n"
    "source's. More channels are mixed down by their Vorbis order: front and centre to both\n"
    "sides, surrounds to their own side, the LFE channel left out. The MP3 always has the\n"
    "chosen frequency: a bit rate that MP3 lacks at it gives way to the nearest one it has\n"
    "(32-320 kbit/s at 32000 Hz and above, 8-160 at 16000 to 24000 Hz, 8-64 below), and the\n"
    "log says so.\n"
    "\n"
    "The ID3v2 tag (2.4, or 2.3 with --id3v2 3) carries every field of the Vorbis comment:\n"
    "the standard ones in their frames (COMPOSER in TCOM, DISCNUMBER in TPOS, ...), the others\n"
    "as TXXX frames named by the field (REPLAYGAIN_TRACK_GAIN, ...), and its pictures\n"
    "(METADATA_BLOCK_PICTURE, COVERART) as APIC frames; a damaged picture is left out and\n"
    "the log says so.\n"
    "\n"
    "A name pattern (--name) makes each MP3's name, and sub-folders where it holds \"/\", from\n"
    "the fields {name} (the source's name), {artist} {albumartist} {album} {title} {track}\n"
    "(two digits) {disc} {date} {year} {genre}. In the values \"/\" and \\ : * ? \" < > | become\n"
    "\"_\"; an empty field gives \"Unknown Artist\", \"Unknown Album\", ... (an empty title the\n"
    "source's name, an empty track 00). \"{artist}/{album}/{track} {title}\" gives, say,\n"
    "\"Bar Artist/Alb/01 AC_DC_ Live.mp3\". With --keep-folders these come after the\n"
    "source's sub-folder.\n"
    "\n"
    "Several files are converted at once, one per processor core, unless -j or the settings'\n"
    "Jobs say otherwise. When a file fails, the files converting beside it still run to their\n"
    "end but no other file starts (those are \"not started\"), unless -k. Files that are not\n"
    "Ogg Vorbis are skipped with the reason. Each MP3 is written under a hidden temporary name\n"
    "(.quillvane-*.mp3.part) in its folder and gets its name only once it is complete; a\n"
    "failed or interrupted file leaves nothing, and the temporary files that a killed run left\n"
    "are removed by the next run into that folder. The last line counts the files converted,\n"
    "skipped, failed, interrupted and not started.\n"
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
    // Text that is not an integer leaves ok false, so the loop does not run and -1 is returned
    // ("12abc" gives -1). `first` skips leading entries; the frequency table is searched from 1,
    // because index 0 is what "auto" gives.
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
    // The position in the list is the mode's value: "Stereo" is lowered to "stereo" and gives 2.
    // An unknown name gives -1, which the --channels option rejects.
    return int(names.indexOf(text.toLower()));
}

int ParseSampleRateIndex(const QString& text)
{
    // "auto" in any case gives index 0. Any other text must equal a value of kSampleRateTable from
    // index 1 on.
    return text.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0 ? 0 : IndexOfValue(kSampleRateTable, text, 1);
}

// `path` made absolute against the working folder and cleaned; its bytes kept.
QString AbsolutePath(const QString& path)
{
    // A relative path joins the working folder and is cleaned: "a/../b.ogg" run in "/home/u" gives
    // "/home/u/b.ogg". An absolute path is only cleaned.
    return QDir::cleanPath(path.startsWith(u'/') ? path : CurrentFolder() + u'/' + path);
}

// The hint for an unknown option: a file whose name starts with "-" goes after "--".
QString DashHint(const QStringList& arguments)
{
    QString example = QStringLiteral("-name.ogg");
    // Only arguments before "--" are looked at, since everything after it is a PATH already.
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--"))
            break;
        // The first argument that starts with '-', is longer than "-" alone, and exists on disk
        // becomes the example. "quillvane-cli -song.ogg", with that file present, suggests
        // "quillvane-cli [options] -- -song.ogg".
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
    // Unlike PrintUsageError, control characters are not escaped here, because the help text
    // relies on its own newlines. No newline is added either.
    const QByteArray bytes = EncodeFileName(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// "quillvane-cli: <text>" on stderr, its control characters escaped.
void PrintUsageError(const QString& text)
{
    // Escaping keeps a newline inside the text from breaking the message; exactly one newline ends
    // it.
    const QByteArray bytes = "quillvane-cli: " + EscapeControlBytes(EncodeFileName(text)) + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Settings are first filled by LoadSettings in ParseOptions; each option given then overwrites its
// own field.
struct Options {
    ConversionSettings settings;
    QStringList paths;
    QString reportPath; // empty: no report; "-": standard output
    bool recursive = false;
    bool dryRun = false;
    bool quiet = false;
};

// The number of files converted at once: "auto" or 0 (automatic), 1..16; -1 for anything else.
int ParseJobs(const QString& text)
{
    // "AUTO" and "0" both give 0. A number above kMaxJobs, a negative one, or anything that is not
    // a number gives -1.
    if (text.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int jobs = text.toInt(&ok);
    return ok && jobs >= 0 && jobs <= kMaxJobs ? jobs : -1;
}

// A value of LAME's 0..9 scales; -1 for anything else.
int ParseScale(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Shared by --vbr and --quality: any integer from 0 to kMaxQuality is taken; all else gives
    // -1.
    return ok && value >= 0 && value <= kMaxQuality ? value : -1;
}

// The values of a table from `first` on, as text: "8000 11025 ... 48000", or with `last`
// before the last one ("8000, 11025, ... 44100 or 48000").
template <typename Table>
QString TableText(const Table& table, std::size_t first, const QString& separator, const QString& last)
{
    QString text;
    for (std::size_t i = first; i < table.size(); ++i) {
        // The separator goes before every value but the first, and `last` goes before the final
        // one. {8, 16, 32} with ", " and " or " gives "8, 16 or 32". With both set to " ", a plain
        // list is produced.
        if (i > first)
            text += i + 1 == table.size() ? last : separator;
        text += QString::number(table[i]);
    }
    return text;
}

// The usage error for a value that the option does not take.
QString InvalidValue(const QString& name, const QString& value)
{
    return QStringLiteral("invalid value for --%1: %2 (see --help)").arg(name, value);
}

// One option of the command line: its names (the long one last), help text and value name
// (none: a switch), and what it does to the options with its value; `apply` returns an
// empty text, or the usage error. Help and version have no `apply`: they end the program.
struct CliOption {
    QStringList names;
    QString help;
    QString valueName;
    // Null for help and version; the loop that applies options skips an option without `apply`.
    QString (*apply)(const QString& value, const QString& name, Options& options) = nullptr;
};

// Every option, in the order of --help. The lists of bit rates and frequencies come from the
// tables that the encoder and the Options dialog use.
std::vector<CliOption> OptionTable()
{
    using S = QStringList;
    // Built once for the --frequency help text, as "a, b, ... or z" from index 1, since index 0 is
    // "auto".
    const QString rates = TableText(kSampleRateTable, 1, QStringLiteral(", "), QStringLiteral(" or "));
    return {
        {S{"o", "output-dir"}, "Write the MP3 files into <dir> (created when missing).", "dir",
         [](const QString& value, const QString&, Options& options) {
             // An empty folder name is rejected here, because AbsolutePath("") would quietly name
             // the working folder.
             if (value.isEmpty())
                 return QStringLiteral("invalid value for --output-dir: \"\" (see --help)");
             // The stored same-as-source setting is overruled, so the given folder is the one
             // used.
             options.settings.sameAsSource = 0;
             options.settings.outputFolder = AbsolutePath(value);
             return QString();
         }},
        {S{"s", "same-as-source"},
         "Write each MP3 beside its source.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.settings.sameAsSource = 1;
             return QString();
         }},
        {S{"b", "bitrate"}, "Constant bit rate: " + TableText(kBitrateTable, 0, " ", " ") + '.', "kbps",
         [](const QString& value, const QString& name, Options& options) {
             // The bit rate is kept by its index in kBitrateTable, and the mode is set to constant
             // bit rate so that a stored VBR mode does not override it.
             const int index = IndexOfValue(kBitrateTable, value, 0);
             if (index < 0)
                 return InvalidValue(name, value);
             options.settings.bitrateIndex = std::int16_t(index);
             options.settings.encodingMode = kEncodingCbr;
             return QString();
         }},
        {S{"vbr"}, "Variable bit rate at quality <q>: 0 (best) to 9 (smallest); 2 averages about 190 kbit/s.", "q",
         [](const QString& value, const QString& name, Options& options) {
             const int quality = ParseScale(value);
             if (quality < 0)
                 return InvalidValue(name, value);
             // Setting the VBR mode as well makes --vbr win over the stored mode; --bitrate and
             // --vbr together are refused before this is reached.
             options.settings.vbrQuality = std::int16_t(quality);
             options.settings.encodingMode = kEncodingVbr;
             return QString();
         }},
        {S{"quality"},
         "The encoder's algorithm quality: 0 (best, slowest) to 9 (fastest, the default); 5 normal, 2 high.", "n",
         [](const QString& value, const QString& name, Options& options) {
             const int quality = ParseScale(value);
             if (quality < 0)
                 return InvalidValue(name, value);
             options.settings.quality = std::int16_t(quality);
             return QString();
         }},
        {S{"c", "channels"}, "Channels: auto, mono, stereo, joint or dual.", "mode",
         [](const QString& value, const QString& name, Options& options) {
             const int mode = ParseChannelMode(value);
             if (mode < 0)
                 return InvalidValue(name, value);
             options.settings.channelMode = std::int16_t(mode);
             return QString();
         }},
        {S{"f", "frequency"}, "Sampling frequency: auto, " + rates + '.', "hz",
         [](const QString& value, const QString& name, Options& options) {
             const int index = ParseSampleRateIndex(value);
             if (index < 0)
                 return InvalidValue(name, value);
             options.settings.sampleRateIndex = std::int16_t(index);
             return QString();
         }},
        {S{"id3v2"},
         "ID3v2 version of the tags: 4 (2.4) or 3 (2.3, for older players; several values of a field joined "
         "with \"/\").",
         "3|4",
         [](const QString& value, const QString& name, Options& options) {
             // Only the exact texts "3" and "4" are taken, so "03" and " 4" are refused.
             if (value != QStringLiteral("3") && value != QStringLiteral("4"))
                 return InvalidValue(name, value);
             options.settings.id3v2Version = value == QStringLiteral("3") ? kId3v23 : kId3v24;
             return QString();
         }},
        {S{"r", "recursive"},
         "Include the sub-folders of folders.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.recursive = true;
             return QString();
         }},
        {S{"keep-folders"},
         "With -r, put each MP3 into the same sub-folder of the output folder as its source below the folder "
         "named.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.settings.keepFolders = 1;
             return QString();
         }},
        {S{"name"},
         "Name the MP3s by <pattern>, such as \"{artist}/{album}/{track} {title}\" (see above); \"\" for the "
         "source's name.",
         "pattern",
         [](const QString& value, const QString&, Options& options) {
             if (const QString error = NamePatternError(value); !error.isEmpty())
                 return QStringLiteral("invalid value for --name: %1").arg(error);
             options.settings.namePattern = value;
             return QString();
         }},
        {S{"keep-time"},
         "Give each MP3 its source's modification time.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.settings.keepTime = 1;
             return QString();
         }},
        {S{"j", "jobs"}, "Convert <n> files at once: 1 to 16, or auto (0) for one per processor core.", "n",
         [](const QString& value, const QString& name, Options& options) {
             const int count = ParseJobs(value);
             if (count < 0)
                 return InvalidValue(name, value);
             options.settings.jobs = count;
             return QString();
         }},
        {S{"k", "keep-going"},
         "Go on with the other files when one fails.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.settings.stopOnError = 0;
             return QString();
         }},
        {S{"skip-existing"},
         "Skip a file whose MP3 exists already, instead of writing \"name (2).mp3\".",
         {},
         [](const QString&, const QString&, Options& options) {
             options.settings.ifExists = kIfExistsSkip;
             return QString();
         }},
        {S{"report"},
         "Write what became of every file to <file>, as JSON; \"-\" for standard output (the log then goes to "
         "standard error).",
         "file",
         [](const QString& value, const QString&, Options& options) {
             // "-" is kept as it is, because RunCliConverter and Work compare it literally. Any
             // other value becomes an absolute path.
             const bool toStdout = value == QStringLiteral("-");
             options.reportPath = toStdout ? value : AbsolutePath(value);
             // An empty value is refused with the text for ENOENT. A path is checked by
             // ReportPathProblem now, so an unusable report ends the program with status 2 before
             // anything is converted.
             const QString problem = value.isEmpty() ? SystemErrorText(ENOENT)
                                     : toStdout      ? QString()
                                                     : ReportPathProblem(options.reportPath);
             return problem.isEmpty() ? QString()
                                      : QStringLiteral("cannot write the report to %1: %2").arg(value, problem);
         }},
        {S{"n", "dry-run"},
         "Print each source and the MP3 it would become; convert nothing.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.dryRun = true;
             return QString();
         }},
        {S{"q", "quiet"},
         "Print only errors.",
         {},
         [](const QString&, const QString&, Options& options) {
             options.quiet = true;
             return QString();
         }},
        {S{"h", "help"}, "Show this help.", {}},
        {S{"version"}, "Show the version.", {}},
    };
}

// Options that may not be given together.
const char* const kExclusiveOptions[][2] = {{"output-dir", "same-as-source"}, {"bitrate", "vbr"}};

// Parses the command line over the stored settings; returns an exit code when the program
// should end at once (help, version, usage error), else -1.
int ParseOptions(const QStringList& arguments, Options& options)
{
    // One table serves both to declare the options to the parser and to apply them afterwards, so
    // the two cannot drift apart.
    const std::vector<CliOption> table = OptionTable();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8(kDescription).arg(TableText(kSampleRateTable, 1, QStringLiteral(" "), QStringLiteral(" "))));
    for (const CliOption& option : table)
        parser.addOption(QCommandLineOption(option.names, option.help, option.valueName));
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("Ogg Vorbis files or folders."),
                                 QStringLiteral("PATH..."));

    // QCommandLineParser takes the program's name as its first argument, so a name is put in front
    // of the user's arguments.
    if (!parser.parse(QStringList{QStringLiteral("quillvane-cli")} + arguments)) {
        PrintUsageError(parser.errorText());
        // The "--" hint is added only when the failure was caused by an unknown option.
        if (!parser.unknownOptionNames().isEmpty())
            PrintUsageError(DashHint(arguments));
        return kExitUsage;
    }
    // Help and version are answered before LoadSettings, so neither one reads the settings file.
    if (parser.isSet(QStringLiteral("help"))) {
        PrintRaw(stdout, parser.helpText());
        return kExitConverted;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        PrintRaw(stdout, QStringLiteral("quillvane-cli %1\n").arg(QStringLiteral(QUILLVANE_VERSION)));
        return kExitConverted;
    }

    // A failed read only warns. Parsing goes on with whatever options.settings holds.
    if (!LoadSettings(options.settings))
        PrintUsageError(QStringLiteral("cannot read %1; using the default settings").arg(SettingsFilePath()));
    // Conflicting pairs are refused before any option is applied, so the outcome does not depend
    // on the order in which they were given.
    for (const auto& pair : kExclusiveOptions) {
        if (parser.isSet(QString::fromLatin1(pair[0])) && parser.isSet(QString::fromLatin1(pair[1]))) {
            PrintUsageError(QStringLiteral("--%1 and --%2 exclude each other")
                                .arg(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])));
            return kExitUsage;
        }
    }
    // Options are applied in table order, not in command-line order. Each option set is applied
    // once, with parser.value of its long name.
    for (const CliOption& option : table) {
        // The long name, last in the list, is used both to look the option up and in its error
        // message, e.g. "--bitrate".
        const QString& name = option.names.constLast();
        if (!option.apply || !parser.isSet(name))
            continue;
        if (const QString error = option.apply(parser.value(name), name, options); !error.isEmpty()) {
            PrintUsageError(error);
            return kExitUsage;
        }
    }
    options.paths = parser.positionalArguments();
    if (options.paths.isEmpty()) {
        PrintUsageError(QStringLiteral("no PATH given (see --help)"));
        return kExitUsage;
    }
    // An empty PATH is refused because AbsolutePath("") would turn it into the working folder.
    if (options.paths.contains(QString())) {
        PrintUsageError(QStringLiteral("an empty PATH names no file (see --help)"));
        return kExitUsage;
    }
    // -1 tells RunCliConverter to go on to the work.
    return -1;
}

// One run of the program past its options, on a worker thread while the main thread takes
// the signals.
class CliRun {
public:
    // Only references are kept, so the options and the outlet must outlive the run;
    // RunCliConverter declares both before it.
    CliRun(const Options& options, CliBatchOutlet& outlet) : m_options(options), m_outlet(outlet) {}

    // Scans, probes and converts (or plans); returns the exit code.
    int Work()
    {
        std::vector<ProbedFile> probed;
        // A named path that does not exist ends the work with status 2, after every path has been
        // looked at.
        if (!CollectSources(probed))
            return kExitUsage;
        // A stop during the scan ends with 1 here; RunCliConverter then reports 128 plus the
        // signal instead.
        if (!Running())
            return kExitFailed;
        std::vector<CConversionTask> tasks = BuildConversionTasks(probed, m_options.settings, nullptr);
        // When no task can be converted, each one is named with its reason and the program ends
        // with 2, as the help text says.
        if (!AnyConvertible(tasks)) {
            for (const CConversionTask& task : tasks)
                m_outlet.PrintError(
                    QStringLiteral("skipping %1: %2").arg(task.sourcePath, UnconvertibleReason(task.sourcePath)));
            m_outlet.PrintError(QStringLiteral("nothing to convert"));
            return kExitUsage;
        }
        if (m_options.dryRun)
            return Plan(tasks) && m_leftOut.empty() ? kExitConverted : kExitFailed;

        if (!InitSoxLibrary()) {
            m_outlet.PrintError(QStringLiteral("libsox could not be initialised"));
            return kExitFailed;
        }
        // Attached before Start, so a stop that comes during the run reaches the batch. It is
        // detached after Wait, before `run` goes out of scope, so RequestStop on the main thread
        // never reaches a destroyed BatchRun.
        BatchRun run(std::move(tasks), m_outlet, BatchOptionsFor(m_options.settings));
        m_outlet.Attach(&run);
        run.Start(std::chrono::milliseconds(0));
        run.Wait();
        m_outlet.Attach(nullptr);

        const std::vector<JobOutcome> files = EveryFile(run.Outcomes());
        BatchSummary summary = m_outlet.Summary();
        // The batch's summary counts only its own jobs, so the unreadable folders are added as
        // failures: 10 jobs plus 2 such folders gives 12 entries, a Total of 10, and 2 more
        // failed.
        summary.failed += int(files.size()) - summary.Total(); // folders that could not be read
        const bool clean = summary.Clean();
        m_outlet.OnLogLine(SummaryLine(summary), clean ? LOG_INFO : LOG_ERROR);
        // Status 0 needs a batch that finished as well as a clean summary.
        int exitCode = run.Finished() && clean ? kExitConverted : kExitFailed;
        // With the report on standard output, the log went to standard error, so standard output
        // carries only the JSON, written after the summary line.
        if (m_options.reportPath == QStringLiteral("-")) {
            const QByteArray json = BatchReportJson(files, summary);
            if (std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout) != std::size_t(json.size()) ||
                std::fflush(stdout) != 0) {
                m_outlet.PrintError(
                    QStringLiteral("cannot write the report to standard output: %1").arg(SystemErrorText(errno)));
                exitCode = kExitFailed;
            }
        } else if (!m_options.reportPath.isEmpty()) {
            if (const QString error = WriteBatchReport(m_options.reportPath, files, summary); !error.isEmpty()) {
                m_outlet.PrintError(
                    QStringLiteral("cannot write the report to %1: %2").arg(m_options.reportPath, error));
                exitCode = kExitFailed;
            }
        }
        return exitCode;
    }

private:
    // The scan, the probing and the plan check this between steps, so that a signal stops them.
    bool Running() const { return !m_outlet.StopRequested(); }

    // Reports a folder that cannot be read: by name, with the reason; it counts as a failure.
    void Skip(const QString& path, const QString& reason)
    {
        m_outlet.PrintError(QStringLiteral("skipping %1: %2").arg(path, reason));
        JobOutcome left;
        left.source = path;
        left.status = JobStatus::Failed;
        left.reason = reason;
        m_leftOut.push_back(left);
    }

    // Every file and folder named or found: what became of the files (the batch has one job for
    // each, in order), then the folders that could not be read.
    std::vector<JobOutcome> EveryFile(const std::vector<JobOutcome>& ran) const
    {
        // Batch outcomes come first, in job order, followed by the left-out folders in the order
        // they were found.
        std::vector<JobOutcome> files = ran;
        files.insert(files.end(), m_leftOut.begin(), m_leftOut.end());
        return files;
    }

    // The files named by the paths (probed whatever their extension) and the Ogg Vorbis files
    // of the folders, probed; false when a path does not exist.
    bool CollectSources(std::vector<ProbedFile>& probed)
    {
        bool allFound = true;
        for (const QString& given : m_options.paths) {
            // Returns true on a stop, so Work takes its stop path (status 1) rather than the usage
            // error for a missing path.
            if (!Running())
                return true;
            const QString path = AbsolutePath(given);
            const FileStatus status = StatPath(path);
            if (status.kind == FileKind::Missing) {
                m_outlet.PrintError(QStringLiteral("no such file or folder: %1").arg(given));
                // A missing path does not stop the loop: the rest are still checked and reported,
                // and false is returned at the end.
                allFound = false;
            } else if (status.kind == FileKind::Folder) {
                QList<ScanProblem> problems;
                const QStringList found = ScanFolder(path, m_options.recursive, ScannedExtensions(), &problems);
                for (const ScanProblem& problem : problems)
                    Skip(problem.folder,
                         QStringLiteral("cannot read the folder: %1").arg(SystemErrorText(problem.error)));
                // The "no files" note is printed only when the scan found nothing and reported no
                // unreadable folder, and only when not quiet.
                if (found.isEmpty() && problems.isEmpty() && !m_options.quiet)
                    m_outlet.PrintError(QStringLiteral("no Ogg Vorbis files in %1").arg(given));
                for (const QString& file : found)
                    if (Running())
                        Probe(file, false, probed, path);
            } else {
                // A path that is neither missing nor a folder is probed as named, whatever its
                // extension.
                Probe(path, true, probed);
            }
        }
        return allFound;
    }

    // Files that cannot be converted stay: the batch skips them, saying why. A file named twice
    // (or by two names, through a link) is converted once. `root` is the folder whose scan found
    // the file.
    void Probe(const QString& path, bool named, std::vector<ProbedFile>& probed, const QString& root = QString())
    {
        const FileStatus status = StatPath(path);
        // Files are identified by device and inode, so two names for the same file (a link, or the
        // same path given twice) give the same key.
        const auto identity = std::make_pair(status.device, status.inode);
        // Only regular files are deduplicated; anything else is probed as it is, each time it is
        // named.
        if (status.kind == FileKind::Regular) {
            if (const auto first = m_seen.constFind(identity); first != m_seen.constEnd()) {
                if (!m_options.quiet)
                    m_outlet.PrintError(
                        QStringLiteral("%1 is the same file as %2: converting it once").arg(path, first.value()));
                return;
            }
            // The first path to reach a file is remembered and kept; any later path to it is
            // dropped with a message.
            m_seen.insert(identity, path);
        }
        probed.push_back({path, ProbeFile(path, named)});
        // A scanned file carries the folder whose scan found it; a named file gets an empty root.
        probed.back().info.loadRoot = root;
    }

    // Prints each source, the MP3 it would become and any bit-rate change; false when an
    // output folder cannot be created.
    bool Plan(const std::vector<CConversionTask>& tasks)
    {
        // `taken` holds the destinations planned so far, so two tasks that aim at one name get
        // distinct previews, such as "song.mp3" and then "song (2).mp3".
        QSet<QString> taken;
        QSet<QString> folders;
        bool ok = true;
        for (const CConversionTask& task : tasks) {
            if (!Running())
                return false;
            if (task.unconvertible) {
                m_outlet.Print(
                    QStringLiteral("%1: skipped (%2)").arg(task.sourcePath, UnconvertibleReason(task.sourcePath)));
                continue;
            }
            const QString folder = FolderOfPath(task.destinationPath);
            // Each output folder is checked only once. A failure is reported but the plan goes on,
            // and the result becomes false.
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
            // The note is looked for only for constant bit rate. VBR tasks get an empty note and
            // no extra line.
            if (const QString note = task.vbr ? QString()
                                              : BitrateAdjustmentNote(task.bitrateKbps, task.outputSampleRate);
                !note.isEmpty())
                m_outlet.Print(QStringLiteral("  ") + note);
        }
        return ok;
    }

    const Options& m_options;
    CliBatchOutlet& m_outlet;
    // Kept apart from the probed files, so that EveryFile can append them after the batch's
    // outcomes.
    std::vector<JobOutcome> m_leftOut;                              // folders that could not be read, in order
    // The first path found for each device and inode pair, used by Probe to drop duplicates.
    QHash<std::pair<std::uint64_t, std::uint64_t>, QString> m_seen; // device and inode -> first path
};

} // namespace

int RunCliConverter(const QStringList& arguments)
{
    Options options;
    if (const int exitCode = ParseOptions(arguments, options); exitCode >= 0)
        return exitCode;

    // With the report on standard output, everything else goes to standard error.
    CliBatchOutlet outlet(options.quiet, options.reportPath == QStringLiteral("-"));
    // Both `options` and `outlet` are declared before `run`, so they outlive it, as CliRun's
    // references need.
    CliRun run(options, outlet);
    // The worker sets `done` and then wakes the signal loop, so RunSignalLoop sees the flag and
    // returns instead of waiting for another signal.
    std::atomic<bool> done{false};
    // Written only by the worker; it is read after join, so no lock is needed. It stays 1 if the
    // worker never sets it.
    int exitCode = kExitFailed;
    std::thread worker([&] {
        exitCode = run.Work();
        done.store(true);
        WakeSignalLoop();
    });
    // The main thread waits here for signals until the work is done. Stop signals go to
    // RequestStop and resizes to OnTerminalResized, and neither of these waits for the output.
    RunSignalLoop(
        done, [&outlet](int signal) { outlet.RequestStop(signal); }, [&outlet] { outlet.OnTerminalResized(); });
    worker.join();
    // The progress line is erased before the program's status is returned, so nothing is left
    // half-drawn on the terminal.
    outlet.EndOutput();
    // A stop signal overrides the worker's code: SIGINT (2) gives 130.
    if (const int signal = outlet.StopSignal(); signal != 0)
        return 128 + signal;
    return exitCode;
}
