/*
 * Builds the batch report as JSON by hand, as UTF-8 bytes, and writes it to disk or to a stream.
 * BatchReportJson writes one object per outcome, then the summary. Each file's audio seconds are
 * rounded to whole milliseconds, and those integers are summed, so the summary's total equals the
 * sum of the printed figures. The overall speed is computed from that same total. WriteBatchReport
 * writes non-regular targets in place and regular files through QSaveFile, and ReportPathProblem
 * checks a path the same way before any work.
 */
#include "BatchReport.h"

#include "engine/DestinationFile.h"
#include "engine/Elapsed.h"
#include "engine/FileNameCodec.h"
#include "engine/NumberText.h"
#include "engine/SystemFiles.h"

#include <QSaveFile>

#include <cerrno>
#include <cmath>

namespace {

// A JSON string: quotes, backslashes and control characters escaped, a byte escaped in a
// file name (a lone low surrogate) as its \u escape, everything else as UTF-8.
QByteArray JsonString(const QString& text)
{
    QByteArray json = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            json += text.mid(i, 2).toUtf8();
            ++i;
        } else if (c == u'"' || c == u'\\') {
            json += '\\';
            // Both characters are ASCII, so the single byte is the character itself.
            json += char(c.unicode());
        } else if (c.unicode() < 0x20 || c.isSurrogate()) {
            json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0')).toLatin1();
        } else {
            json += QString(c).toUtf8();
        }
    }
    return json + '"';
}

QByteArray JsonStringOrNull(const QString& text)
{
    // An empty destination, as a failed job leaves it, becomes null.
    return text.isEmpty() ? QByteArray("null") : JsonString(text);
}

QByteArray JsonNumber(double value)
{
    return FixedText(value, 3).toLatin1();
}

// Seconds to the millisecond, as the report writes every number of audio seconds: the total is
// the sum of the files' figures exactly as written.
long long Milliseconds(double seconds)
{
    // For example, 61.2504 seconds becomes 61250 ms.
    return std::llround(seconds * 1000.0);
}

QByteArray JsonMilliseconds(long long ms)
{
    // For example, 61250 becomes "61.250", and 5 becomes "0.005": the remainder "5" is padded to
    // "005".
    return QByteArray::number(ms / 1000) + '.' + QByteArray::number(ms % 1000).rightJustified(3, '0');
}

} // namespace

QByteArray BatchReportJson(const std::vector<JobOutcome>& files, const BatchSummary& summary)
{
    long long audioMs = 0;
    QByteArray json = "{\n  \"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const JobOutcome& file = files[i];
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"source\": " + JsonString(file.source);
        json += ", \"destination\": " + JsonStringOrNull(file.destination);
        json += ", \"status\": " + JsonString(JobStatusName(file.status));
        // A converted file gets null here even when its outcome carries a reason.
        json += ", \"reason\": " + JsonStringOrNull(file.status == JobStatus::Converted ? QString() : file.reason);
        const long long ms = Milliseconds(file.audioSeconds);
        audioMs += ms;
        json += ", \"audio_seconds\": " + JsonMilliseconds(ms);
        json += ", \"work_seconds\": " + JsonNumber(file.workSeconds) + "}";
    }
    // With no files, the list is written as "[]" on one line.
    json += files.empty() ? "],\n" : "\n  ],\n";
    json += "  \"summary\": {\"converted\": " + QByteArray::number(summary.converted);
    json += ", \"skipped\": " + QByteArray::number(summary.skipped);
    json += ", \"failed\": " + QByteArray::number(summary.failed);
    json += ", \"interrupted\": " + QByteArray::number(summary.interrupted);
    json += ", \"not_started\": " + QByteArray::number(summary.notStarted);
    json += ", \"seconds\": " + JsonNumber(summary.seconds);
    json += ", \"audio_seconds\": " + JsonMilliseconds(audioMs);
    // The speed uses the millisecond total, so it agrees with the audio_seconds printed just
    // before it.
    json += ", \"speed\": " + JsonNumber(ConversionSpeed(double(audioMs) / 1000.0, summary.seconds));
    return json + "}\n}\n";
}

QString WriteBatchReport(const QString& path, const std::vector<JobOutcome>& files, const BatchSummary& summary)
{
    const QByteArray json = BatchReportJson(files, summary);
    // A FIFO or a device cannot be replaced by a rename, so it is written into directly.
    if (const FileStatus status = StatPath(path); status.kind == FileKind::Other) {
        const int error = WriteIntoExistingFile(path, json);
        return error == 0 ? QString() : SystemErrorText(error);
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(true); // a writable file in a folder that takes no new one
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write or a failed commit returns the error. QSaveFile drops its temporary file when
    // it is not committed.
    if (file.write(json) != json.size() || !file.commit())
        return file.errorString();
    return {};
}

QString ReportPathProblem(const QString& path)
{
    const QString folder = FolderOfPath(path);
    // A folder that is missing, or that is not a folder, is reported with the text for ENOENT.
    if (StatPath(folder).kind != FileKind::Folder)
        return SystemErrorText(ENOENT);
    const FileStatus status = StatPath(path);
    if (status.kind == FileKind::Folder)
        return SystemErrorText(EISDIR);
    // A new file needs a writable folder. An existing one needs either a writable file, for the
    // direct-write fallback, or a writable folder, for the temporary file and rename.
    const bool writable = status.kind == FileKind::Missing ? MayWrite(folder) : MayWrite(path) || MayWrite(folder);
    return writable ? QString() : SystemErrorText(EACCES);
}
