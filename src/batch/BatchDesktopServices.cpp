/*
 * Turns the facts of a finished batch into notification text and drives the sleep inhibitor around
 * a batch. BatchStarted acquires the inhibitor; BatchEnded releases it and then shows
 * BatchEndNotice's text only when the window is not active. The inhibitor object is owned here and
 * replaced by SetSleepBus.
 */
#include "BatchDesktopServices.h"

#include "platform/DesktopNotification.h"
#include "platform/SleepInhibitor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

QString DurationInWords(double seconds)
{
    // Negative durations count as 0 and the seconds are rounded: 63.4 gives "1 min 03 s", and 7500
    // gives 2 h with 125 % 60 = "05" min.
    const long long whole = std::llround(std::max(seconds, 0.0));
    if (whole < 60)
        return QCoreApplication::translate("BatchDesktopServices", "%1 s").arg(whole);
    if (whole < 3600)
        return QCoreApplication::translate("BatchDesktopServices", "%1 min %2 s")
            .arg(whole / 60)
            .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QCoreApplication::translate("BatchDesktopServices", "%1 h %2 min")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
}

std::optional<DesktopNotice> BatchEndNotice(const BatchEndFacts& facts)
{
    if (facts.interrupted)
        return std::nullopt;
    const QString duration = DurationInWords(facts.seconds);
    if (!facts.failed) {
        const QString files =
            facts.converted == 1 ? QCoreApplication::translate("BatchDesktopServices", "1 file")
                                 : QCoreApplication::translate("BatchDesktopServices", "%1 files").arg(facts.converted);
        return DesktopNotice{
            QCoreApplication::translate("BatchDesktopServices", "Conversion finished"),
            QCoreApplication::translate("BatchDesktopServices", "%1 converted in %2").arg(files, duration), false};
    }
    // fileName() keeps only the last part of the path; an empty failedFile gives an empty name and
    // so the generic sentence.
    const QString name = QFileInfo(facts.failedFile).fileName();
    QString body = name.isEmpty()
                       ? QCoreApplication::translate("BatchDesktopServices", "A file could not be converted.")
                       : QCoreApplication::translate("BatchDesktopServices", "%1 could not be converted.").arg(name);
    // Both counts are shown, as in "3 of 10 files converted in 42 s".
    body += QCoreApplication::translate("BatchDesktopServices", " %1 of %2 files converted in %3; the log says why.")
                .arg(facts.converted)
                .arg(facts.total)
                .arg(duration);
    return DesktopNotice{QCoreApplication::translate("BatchDesktopServices", "Conversion failed"), body, true};
}

BatchDesktopServices::BatchDesktopServices(QDBusConnection sleepBus)
    : m_inhibitor(std::make_unique<SleepInhibitor>(std::move(sleepBus)))
{
}

BatchDesktopServices::~BatchDesktopServices() = default;

void BatchDesktopServices::SetSleepBus(QDBusConnection bus)
{
    m_inhibitor = std::make_unique<SleepInhibitor>(std::move(bus));
}

void BatchDesktopServices::BatchStarted()
{
    m_inhibitor->Acquire(QCoreApplication::translate("BatchDesktopServices", "Converting audio files"));
}

void BatchDesktopServices::BatchEnded(const BatchEndFacts& facts, bool windowActive)
{
    // Release comes before the active-window check, so the computer may sleep again whether or not
    // a notice is shown.
    m_inhibitor->Release();
    if (windowActive)
        return;
    if (const auto notice = BatchEndNotice(facts))
        ShowDesktopNotification(notice->summary, notice->body, notice->urgent);
}

bool BatchDesktopServices::KeepsAwake() const
{
    return m_inhibitor->IsHeld();
}
