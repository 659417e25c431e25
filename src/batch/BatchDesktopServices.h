#pragma once
// What the desktop hears of a batch beyond its window: the computer is kept from sleeping while
// the batch runs (a logind inhibitor), and a notification tells how it ended when the user was
// working in another window at that moment. Both are silent when their service is absent.
//
// Threads: GUI thread only.

#include <QDBusConnection>
#include <QString>
#include <memory>
#include <optional>

class SleepInhibitor;

// How a batch ended, as far as the user needs to hear it.
struct BatchEndFacts {
    int converted = 0;        // files converted completely
    int total = 0;            // files in the batch
    double seconds = 0;       // from the first job's start to the end
    bool failed = false;      // a job failed and stopped the batch
    bool interrupted = false; // the user or the system stopped it
    QString failedFile;       // the source of the failed job, when there was one
};

struct DesktopNotice {
    QString summary;
    QString body;
    bool urgent = false;
};

// The notification for a batch that ended: "12 files converted in 1 min 03 s", or the failure.
// None for an interrupted batch: whoever stopped it knows.
std::optional<DesktopNotice> BatchEndNotice(const BatchEndFacts& facts);
// "42 s", "1 min 03 s", "2 h 05 min".
QString DurationInWords(double seconds);

class BatchDesktopServices {
public:
    // `sleepBus`: where logind answers (the system bus; tests give a bus of their own).
    explicit BatchDesktopServices(QDBusConnection sleepBus = QDBusConnection::systemBus());
    ~BatchDesktopServices();
    BatchDesktopServices(const BatchDesktopServices&) = delete;
    BatchDesktopServices& operator=(const BatchDesktopServices&) = delete;

    // Before the batch starts: logind answers on `bus` instead.
    void SetSleepBus(QDBusConnection bus);

    // The batch has started: keep the computer awake.
    void BatchStarted();
    // The batch has ended: let it sleep again, and tell the user unless `windowActive`.
    void BatchEnded(const BatchEndFacts& facts, bool windowActive);
    bool KeepsAwake() const;

private:
    std::unique_ptr<SleepInhibitor> m_inhibitor;
};
