#include "BatchReport.h"

#include "engine/FileNameCodec.h"
#include "engine/NumberText.h"

#include <QSaveFile>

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
    return text.isEmpty() ? QByteArray("null") : JsonString(text);
}

QByteArray JsonNumber(double value)
{
    return FixedText(value, 3).toLatin1();
}

} // namespace

QByteArray BatchReportJson(const std::vector<JobOutcome>& files, const BatchSummary& summary)
{
    QByteArray json = "{\n  \"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const JobOutcome& file = files[i];
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"source\": " + JsonString(file.source);
        json += ", \"destination\": " + JsonStringOrNull(file.destination);
        json += ", \"status\": " + JsonString(JobStatusName(file.status));
        json += ", \"reason\": " + JsonStringOrNull(file.status == JobStatus::Converted ? QString() : file.reason);
        json += ", \"audio_seconds\": " + JsonNumber(file.audioSeconds);
        json += ", \"work_seconds\": " + JsonNumber(file.workSeconds) + "}";
    }
    json += files.empty() ? "],\n" : "\n  ],\n";
    json += "  \"summary\": {\"converted\": " + QByteArray::number(summary.converted);
    json += ", \"skipped\": " + QByteArray::number(summary.skipped);
    json += ", \"failed\": " + QByteArray::number(summary.failed);
    json += ", \"interrupted\": " + QByteArray::number(summary.interrupted);
    json += ", \"not_started\": " + QByteArray::number(summary.notStarted);
    json += ", \"seconds\": " + JsonNumber(summary.seconds);
    json += ", \"audio_seconds\": " + JsonNumber(summary.audioSeconds);
    json += ", \"speed\": " + JsonNumber(summary.seconds > 0 ? summary.audioSeconds / summary.seconds : 0.0);
    return json + "}\n}\n";
}

QString WriteBatchReport(const QString& path, const std::vector<JobOutcome>& files, const BatchSummary& summary)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray json = BatchReportJson(files, summary);
    if (file.write(json) != json.size() || !file.commit())
        return file.errorString();
    return {};
}
