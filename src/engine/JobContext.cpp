/*
 * Sets up and tears down one job. The constructor registers the job with the batch's InFlightJobs.
 * The destructor joins the stage threads before it unregisters the job and hands the rings back to
 * a per-thread spare pool, from which the next job on that thread takes them. Fail, CountEncoded
 * and ReportProgress are called from stage threads and work through atomics, the log, the rings
 * and the batch.
 */
#include "JobContext.h"

#include "FormatConverter.h"
#include "Mp3Encoder.h"

#include <cmath>
#include <vector>

namespace {

// The rings that jobs of this thread gave back: one job's pair at most.
constexpr std::size_t kMostSpareRings = 2;
thread_local std::vector<std::unique_ptr<SampleRing>> t_spareRings;

// Makes a log of the job's own, which passes lines on at once, only when none was given. m_ownLog
// is declared before m_log, so it already exists when m_log binds to it.
std::unique_ptr<JobLog> OwnLogUnless(JobLog* given, BatchOutlet& outlet)
{
    return given ? nullptr : std::make_unique<JobLog>(outlet, false);
}

float CleanPercent(double p)
{
    // NaN, infinities, zero and negatives all come out as 0.
    return std::isfinite(p) && p > 0 ? float(p) : 0.0f;
}

} // namespace

JobContext::JobContext(CConversionTask task, BatchState& batch, ReservedDestination& output, BeEncoderApi& encoder,
                       JobLog* log)
    : task(std::move(task)),
      batch(batch),
      output(output),
      encoder(encoder),
      m_ownLog(OwnLogUnless(log, batch.outlet)),
      m_log(log ? *log : *m_ownLog)
{
    // Registration comes last, after the task and the log are in place.
    batch.inFlight.Add(this);
}

std::unique_ptr<SampleRing> TakeSampleRing()
{
    if (t_spareRings.empty())
        return std::make_unique<SampleRing>(kSampleRingCapacity);
    std::unique_ptr<SampleRing> ring = std::move(t_spareRings.back());
    t_spareRings.pop_back();
    return ring;
}

void GiveBackSampleRing(std::unique_ptr<SampleRing> ring)
{
    // A null ring, such as convertedRing when the format did not change, is ignored. Past two
    // spares the ring is dropped and freed.
    if (!ring || t_spareRings.size() >= kMostSpareRings)
        return;
    ring->Reset();
    t_spareRings.push_back(std::move(ring));
}

JobContext::~JobContext()
{
    // Joining first means no stage thread still touches the counters or the rings when the job
    // leaves InFlightJobs and its rings are reset.
    JoinStages();
    batch.inFlight.Remove(this);
    GiveBackSampleRing(std::move(convertedRing));
    GiveBackSampleRing(std::move(decodedRing));
}

void JobContext::Fail(const QString& line)
{
    m_log.AddFailure(line);
    m_failed.store(1);
    StopAfterFailure(batch);
    // A stage that waits for its ring looks at the flags at once.
    decodedRing->Wake();
    // convertedRing exists only when the format changes.
    if (SampleRing* converted = convertedRing.get())
        converted->Wake();
}

void JobContext::CountEncoded(std::uint64_t samples, double seconds)
{
    m_currentDone.fetch_add(samples, std::memory_order_relaxed);
    batch.m_overallDone.fetch_add(samples, std::memory_order_relaxed);
    m_currentSeconds.fetch_add(float(seconds));
    batch.m_overallSeconds.fetch_add(float(seconds));
}

void JobContext::ReportProgress(bool final)
{
    ProgressReport report;
    report.currentPercent = CleanPercent(ProgressPercent(m_currentDone.load(), task.expectedSamples, final));
    report.overallPercent = CleanPercent(ProgressPercent(batch.m_overallDone.load(), batch.m_overallTotal, final));
    report.currentSeconds = m_currentSeconds.load();
    report.overallSeconds = batch.m_overallSeconds.load();
    report.final = final;
    if (batch.Parallel()) {
        const InFlightProgress files = batch.inFlight.Snapshot(std::chrono::steady_clock::now());
        // When the batch converts several files at once, the current percentage becomes that of
        // all files in flight. It is computed as not final, even in the final report.
        report.currentPercent = CleanPercent(ProgressPercent(files.done, files.total, false));
        report.filesInFlight = files.files;
        report.inFlightSpeed = float(files.speed);
        report.inFlightElapsed = float(files.elapsed);
        report.inFlightEta = float(files.eta);
    }
    batch.outlet.OnProgress(report);
}

void JobContext::StartConverter()
{
    m_converterThread = std::thread([this] { ConvertFormat(*this); });
}

void JobContext::StartEncoder()
{
    m_encoderThread = std::thread([this] { EncoderThreadMain(*this); });
}

void JobContext::JoinStages()
{
    // The converter is joined first because it may start the encoder thread itself.
    if (m_converterThread.joinable())
        m_converterThread.join();
    if (m_encoderThread.joinable())
        m_encoderThread.join();
}
