#include "JobContext.h"

#include "FormatConverter.h"
#include "Mp3Encoder.h"

#include <cmath>

JobContext::JobContext(CConversionTask task, BatchState& batch) : task(std::move(task)), batch(batch)
{
}

JobContext::~JobContext()
{
    JoinStages();
}

void JobContext::Fail(const QString& line)
{
    Log(line, LOG_ERROR);
    batch.m_running.store(0);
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
    auto clean = [](double p) { return std::isfinite(p) && p > 0 ? float(p) : 0.0f; };
    ProgressReport report;
    report.currentPercent = clean(ProgressPercent(m_currentDone.load(), task.expectedSamples, final));
    report.overallPercent = clean(ProgressPercent(batch.m_overallDone.load(), batch.m_overallTotal, final));
    report.currentSeconds = m_currentSeconds.load();
    report.overallSeconds = batch.m_overallSeconds.load();
    report.final = final;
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
    if (m_converterThread.joinable())
        m_converterThread.join();
    if (m_encoderThread.joinable())
        m_encoderThread.join();
}
