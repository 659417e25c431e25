/*
 * Names job statuses, tallies a batch's outcomes into a BatchSummary, and renders that summary as
 * one log line of counts, elapsed time and speed.
 */
#include "JobOutcome.h"

#include "Elapsed.h"
#include "NumberText.h"

QString JobStatusName(JobStatus status)
{
    switch (status) {
    case JobStatus::Converted: return QStringLiteral("converted");
    case JobStatus::Skipped: return QStringLiteral("skipped");
    case JobStatus::Failed: return QStringLiteral("failed");
    case JobStatus::Interrupted: return QStringLiteral("interrupted");
    case JobStatus::NotStarted: break;
    }
    // NotStarted, and any value outside the enumerators, reach this shared return.
    return QStringLiteral("not_started");
}

BatchSummary Summarize(const std::vector<JobOutcome>& outcomes, double seconds)
{
    BatchSummary summary;
    summary.seconds = seconds;
    for (const JobOutcome& outcome : outcomes) {
        // Audio seconds are added for every status, including a failed job's seconds up to its
        // failure.
        summary.audioSeconds += outcome.audioSeconds;
        switch (outcome.status) {
        case JobStatus::Converted: ++summary.converted; break;
        case JobStatus::Skipped: ++summary.skipped; break;
        case JobStatus::Failed: ++summary.failed; break;
        case JobStatus::Interrupted: ++summary.interrupted; break;
        case JobStatus::NotStarted: ++summary.notStarted; break;
        }
    }
    return summary;
}

QString SummaryLine(const BatchSummary& summary)
{
    // The longest elapsed time the line shows, in seconds: 99999 × 3600 + 59 × 60 + 59 =
    // 359999999.
    constexpr long long kLongest = 359999999; // 99999:59:59
    QString line = QStringLiteral("%1 converted, %2 skipped, %3 failed")
                       .arg(summary.converted)
                       .arg(summary.skipped)
                       .arg(summary.failed);
    // Interrupted and not-started counts appear only when non-zero, so a clean batch shows just
    // the three basic counts.
    if (summary.interrupted > 0)
        line += QStringLiteral(", %1 interrupted").arg(summary.interrupted);
    if (summary.notStarted > 0)
        line += QStringLiteral(", %1 not started").arg(summary.notStarted);
    // Audio seconds per wall-clock second: for example, 11800 s of audio in 63 s gives about
    // 187.3x, which is printed with one decimal.
    const double speed = ConversionSpeed(summary.audioSeconds, summary.seconds);
    return line + QStringLiteral(" in %1, %2x")
                      .arg(HmsText(summary.seconds, HmsRounding::Nearest, kLongest), FixedText(speed, 1));
}
