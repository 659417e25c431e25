// Jobs that change the channel count or the sampling frequency through libsox.

#include "JobFixture.h"
#include "Mp3Reader.h"
#include "WaitUntil.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/ChannelMatrix.h"
#include "filelist/AudioFileProbe.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using qvtest::OggFixtureSpec;

// Each Job call writes source.ogg and targets source.mp3 in the same temporary folder, so tests
// that loop over cases remove the MP3 before the next case.
class FormatConversion : public JobFixture {
protected:
    // Writes a source, probes it and builds its job as the Convert commands do.
    CConversionTask Job(const OggFixtureSpec& recipe, std::int16_t channelMode, std::int16_t sampleRateIndex,
                        int bitrateKbps = 128)
    {
        const QString ogg = WriteOgg(QStringLiteral("source.ogg"), recipe);
        ConversionSettings settings;
        settings.channelMode = channelMode;
        settings.sampleRateIndex = sampleRateIndex;
        // The requested kbps must be an entry of kBitrateTable; its position in the table becomes
        // bitrateIndex.
        const auto bitrate = std::find(kBitrateTable.begin(), kBitrateTable.end(), bitrateKbps);
        EXPECT_NE(bitrate, kBitrateTable.end());
        settings.bitrateIndex = std::int16_t(bitrate - kBitrateTable.begin());
        // The job is built from the probe of the written file, as it would be for a listed file.
        return MakeConversionTask(ProbeFile(ogg), ogg, m_dir.filePath(QStringLiteral("source.mp3")), settings);
    }
};

TEST_F(FormatConversion, OutputHasTheChosenFormatAndLength)
{
    // With sampleRateIndex 0 the table expects a legal source rate to be kept (22050 stays 22050),
    // 96000 Hz to come out at 48000 and 11000 Hz at 11025; only the last case picks a rate
    // explicitly, index 7 giving 32000.
    const struct {
        const char* name;
        int rate, channels;
        std::int16_t channelMode, sampleRateIndex;
        int outRate, outChannels;
        bool converts;
    } cases[] = {
        {"stereo 44.1 kHz to mono", 44100, 2, CM_MONO, 0, 44100, 1, true},
        {"mono 22.05 kHz, automatic", 22050, 1, CM_AUTOMATIC, 0, 22050, 1, false},
        {"six channels at 48 kHz to two", 48000, 6, CM_AUTOMATIC, 0, 48000, 2, true},
        {"96 kHz to 48 kHz", 96000, 2, CM_AUTOMATIC, 0, 48000, 2, true},
        {"11000 Hz to 11025 Hz", 11000, 1, CM_AUTOMATIC, 0, 11025, 1, true},
        {"mono 22.05 kHz to stereo 32 kHz", 22050, 1, CM_STEREO, 7, 32000, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OggFixtureSpec recipe;
        recipe.sampleRate = c.rate;
        recipe.channels = c.channels;
        // Three seconds of frames at the case's own rate, matching the 3.0 s length checked below.
        recipe.frames = c.rate * 3;
        CConversionTask job = Job(recipe, c.channelMode, c.sampleRateIndex);
        // Checked before converting, so a job that wrongly skips or adds libsox stops this case at
        // once.
        ASSERT_EQ(job.needsFormatConversion != 0, c.converts);
        ASSERT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();
        EXPECT_TRUE(m_outlet.Errors().isEmpty());

        const Mp3Properties mp3 = ReadMp3Properties(job.destinationPath);
        ASSERT_TRUE(mp3.ok) << mp3.error.toStdString();
        EXPECT_EQ(mp3.sampleRate, c.outRate);
        EXPECT_EQ(mp3.channels, c.outChannels);
        // The tolerance is two MP3 frames: 1152 samples per frame at 32 kHz and above, 576 below;
        // at 44100 Hz that is 2 × 1152 / 44100 ≈ 0.052 s, at 11025 Hz 2 × 576 / 11025 ≈ 0.104 s.
        EXPECT_NEAR(mp3.length, 3.0, 2 * (c.outRate >= 32000 ? 1152.0 : 576.0) / c.outRate);
        // The encoder got about as many samples as the job expected.
        EXPECT_NEAR(double(m_job->m_currentDone.load()), double(job.expectedSamples), 0.001 * job.expectedSamples);
        QFile::remove(job.destinationPath);
    }
}

TEST_F(FormatConversion, DownmixKeepsTheMusic)
{
    OggFixtureSpec recipe;
    recipe.frames = 44100 * 2;
    CConversionTask job = Job(recipe, CM_MONO, 0);
    ASSERT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();

    std::vector<float> source, mp3;
    int channels = 0, rate = 0;
    ASSERT_TRUE(DecodeOgg(job.sourcePath, &source, &channels, &rate));
    ASSERT_TRUE(DecodeMp3(job.destinationPath, &mp3));
    // The reference averages each interleaved left/right pair of the decoded source, frame i being
    // samples 2i and 2i+1.
    std::vector<float> mono(source.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (source[2 * i] + source[2 * i + 1]) / 2;
    EXPECT_GT(BestCorrelation(mono, mp3, 1, 0, 32), 0.95);
}

TEST_F(FormatConversion, FrequencyIsTheJobsAndTheBitRateTheNearestLegalOne)
{
    const struct {
        int kbps, rate, expectedKbps;
    } cases[] = {
        {64, 44100, 64},   {32, 48000, 32},  {16, 48000, 32}, {8, 32000, 32}, {320, 22050, 160},
        {224, 16000, 160}, {128, 11025, 64}, {40, 12000, 40}, {8, 8000, 8},   {24, 24000, 24},
    };
    OggFixtureSpec recipe;
    // Half a second of audio is enough for the reader to report the bit rate.
    recipe.frames = 44100 / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kbps) + " kbit/s at " + std::to_string(c.rate) + " Hz");
        // Each case's rate must appear in kSampleRateTable; its position is the index the job is
        // built with.
        const auto rateIndex = std::int16_t(std::find(kSampleRateTable.begin(), kSampleRateTable.end(), c.rate) -
                                            kSampleRateTable.begin());
        // A fresh outlet and batch per case, so the filter below sees only this case's info lines
        // rather than the fixture's m_outlet.
        TestBatchOutlet outlet;
        BatchState batch(outlet);
        CConversionTask job = Job(recipe, CM_AUTOMATIC, rateIndex, c.kbps);
        batch.m_overallTotal = job.expectedSamples;
        {
            QString failure;
            const std::unique_ptr<ReservedDestination> output = ReserveDestination(job.destinationPath, &failure);
            ASSERT_TRUE(output) << failure.toStdString();
            JobContext context(job, batch, *output, LameEncoder());
            ASSERT_TRUE(ConvertJob(context)) << outlet.Errors().join(u'\n').toStdString();
        }

        const Mp3Properties mp3 = ReadMp3Properties(job.destinationPath);
        ASSERT_TRUE(mp3.ok) << mp3.error.toStdString();
        EXPECT_EQ(mp3.sampleRate, c.rate);
        EXPECT_NEAR(mp3.bitrate, c.expectedKbps * 1000, 500);
        const QString note = QStringLiteral("%1 kbit/s is not available at %2 Hz; using %3 kbit/s")
                                 .arg(c.kbps)
                                 .arg(c.rate)
                                 .arg(c.expectedKbps);
        // No note when the requested rate is legal; otherwise exactly one line, worded as built
        // above.
        EXPECT_EQ(outlet.Infos().filter(QStringLiteral("is not available")),
                  c.kbps == c.expectedKbps ? QStringList{} : QStringList{note});
        QFile::remove(job.destinationPath);
    }
}

TEST_F(FormatConversion, EachSourceChannelLandsOnItsSides)
{
    // One tone per source channel, in the Vorbis channel order; mpg123 decodes the MP3 and
    // each tone is measured on both sides. Weights relative to a front channel on its own side:
    // centre -3 dB on both sides, surrounds -3 dB on their side, rear centre -6 dB on both,
    // LFE left out.
    const double f = 1, c = std::sqrt(0.5), rc = 0.5;
    // Expected levels per source channel, each a ratio to the front-left tone heard on the left
    // side.
    const struct {
        int channels;
        std::vector<std::pair<double, double>> sides; // expected (left, right) per source channel
    } cases[] = {
        {3, {{f, 0}, {c, c}, {0, f}}},
        {4, {{f, 0}, {0, f}, {c, 0}, {0, c}}},
        {5, {{f, 0}, {c, c}, {0, f}, {c, 0}, {0, c}}},
        {6, {{f, 0}, {c, c}, {0, f}, {c, 0}, {0, c}, {0, 0}}},
        {7, {{f, 0}, {c, c}, {0, f}, {c, 0}, {0, c}, {rc, rc}, {0, 0}}},
        {8, {{f, 0}, {c, c}, {0, f}, {c, 0}, {0, c}, {c, 0}, {0, c}, {0, 0}}},
    };
    // A different frequency per channel lets each source channel be measured on its own inside the
    // mix.
    const double tones[] = {300, 410, 520, 630, 740, 850, 960, 1070};
    constexpr double kLfeTone = 80; // the last of 6, 7 or 8 channels is the LFE
    constexpr float kPeak = 0.5f;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.channels);
        OggFixtureSpec recipe;
        recipe.sampleRate = 48000;
        recipe.channels = testCase.channels;
        recipe.frames = 48000;
        recipe.peak = kPeak;
        recipe.toneHz.assign(tones, tones + testCase.channels);
        // For 6, 7 or 8 channels the last tone is replaced by 80 Hz, since that channel is the LFE
        // that the table expects to vanish.
        if (testCase.channels >= 6)
            recipe.toneHz.back() = kLfeTone;
        CConversionTask job = Job(recipe, CM_AUTOMATIC, 0);
        // With CM_AUTOMATIC each source here, 3 to 8 channels, must come out as stereo.
        ASSERT_EQ(job.outputChannels, 2u);
        ASSERT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();
        std::vector<float> mp3;
        ASSERT_TRUE(DecodeMp3(job.destinationPath, &mp3));

        // The level of a front channel on its own side; the others are measured against it.
        const double front = ToneAmplitude(mp3, 2, 0, tones[0], 48000);
        EXPECT_GT(front, 0.1 * kPeak);
        EXPECT_LE(front, kPeak * 1.02); // never louder than the source: no clipping
        for (int ch = 0; ch < testCase.channels; ++ch) {
            SCOPED_TRACE(ch);
            const auto [left, right] = testCase.sides[std::size_t(ch)];
            const double hz = recipe.toneHz[std::size_t(ch)];
            // Absolute tolerance of 0.05 on each ratio; a centre tone must lie between about 0.657
            // and 0.757 of the front level, since sqrt(0.5) ≈ 0.707.
            EXPECT_NEAR(ToneAmplitude(mp3, 2, 0, hz, 48000) / front, left, 0.05);
            EXPECT_NEAR(ToneAmplitude(mp3, 2, 1, hz, 48000) / front, right, 0.05);
        }
        QFile::remove(job.destinationPath);
    }
}

// With non-negative gains, full-scale in-phase inputs sum to exactly the gain sum of an output, so
// a sum of at most 1 (plus 1e-12 for rounding) means no mix can exceed full scale.
TEST(ChannelMatrix, NoMixCanClip)
{
    // Every input at full scale and in phase is the worst case: it must stay within full scale.
    for (std::uint32_t inputs = 1; inputs <= 12; ++inputs) {
        for (std::uint32_t outputs : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(inputs) + " to " + std::to_string(outputs));
            const ChannelMatrix matrix(inputs, outputs);
            for (std::uint32_t out = 0; out < outputs; ++out) {
                double sum = 0;
                for (std::uint32_t in = 0; in < inputs; ++in) {
                    EXPECT_GE(matrix.Gain(out, in), 0.0);
                    sum += matrix.Gain(out, in);
                }
                EXPECT_LE(sum, 1.0 + 1e-12);
                EXPECT_GT(sum, 0.5); // and no channel count comes out nearly silent
            }
        }
    }
}

TEST_F(FormatConversion, StopDuringResamplingEndsEveryStage)
{
    OggFixtureSpec recipe;
    recipe.sampleRate = 96000;
    // Thirty seconds at 96 kHz keeps the job converting long enough to be interrupted in
    // mid-stream.
    recipe.frames = 96000 * 30;
    CConversionTask job = Job(recipe, CM_AUTOMATIC, 0);
    ASSERT_TRUE(job.needsFormatConversion);
    JobContext* prepared = Prepare(job);
    ASSERT_TRUE(prepared);
    JobContext& context = *prepared;
    // ConvertJob runs on its own thread; the lambda holds `context` by reference, so the prepared
    // context must outlive the future.
    std::future<bool> done = std::async(std::launch::async, [&] { return ConvertJob(context); });
    // Waits up to 20 s for the first encoded samples, so the stop lands while data is flowing
    // through every stage.
    ASSERT_TRUE(WaitUntil([&] { return context.m_currentDone.load() > 0; }, 20s)) << "nothing was encoded";

    InterruptBatch(m_batch);
    // One second is all any stage gets to notice the interrupt and return.
    ASSERT_EQ(done.wait_for(1s), std::future_status::ready) << "a stage did not stop";
    EXPECT_FALSE(done.get());
    // A stop is not an error: no error line may be logged.
    EXPECT_TRUE(m_outlet.Errors().isEmpty()) << m_outlet.Errors().join(u'\n').toStdString();
    // The interrupted job leaves no partial MP3 behind.
    EXPECT_FALSE(QFile::exists(job.destinationPath));
}

} // namespace
