// Whole jobs on generated files, checked with independent readers: mutagen for the stream
// properties and mpg123 for the audio.

#include "JobFixture.h"
#include "Mp3Reader.h"

#include <QFileInfo>

#include <cmath>

namespace {

using qvtest::OggFixtureSpec;

// One round-trip format: `name` becomes the test's suffix, `bitrateIndex` indexes kBitrateTable,
// `channelMode` is passed to the job, and `peak` sets the source's amplitude.
struct RoundTripCase {
    const char* name;
    int rate;
    int channels;
    std::int64_t frames;
    std::int16_t bitrateIndex;
    std::int16_t channelMode;
    int expectedMode; // MPEG channel mode in the frame headers
    float peak;
};

// Each case below runs Mp3MatchesTheSource once as its own named test.
class ConversionRoundTrip : public JobFixture, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ConversionRoundTrip, Mp3MatchesTheSource)
{
    const RoundTripCase c = GetParam();
    OggFixtureSpec recipe;
    recipe.sampleRate = c.rate;
    recipe.channels = c.channels;
    recipe.frames = c.frames;
    recipe.peak = c.peak;
    const QString ogg = WriteOgg(QStringLiteral("source.ogg"), recipe);
    CConversionTask job = JobFor(ogg, recipe, QStringLiteral("source.mp3"));
    job.bitrateKbps = kBitrateTable[std::size_t(c.bitrateIndex)];
    job.channelMode = c.channelMode;

    ASSERT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(m_outlet.Errors().isEmpty());
    // The last progress report must be the final one, and it must reach 100 percent.
    const auto progress = m_outlet.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(progress.back().final);
    EXPECT_FLOAT_EQ(progress.back().currentPercent, 100.0f);

    const Mp3Properties mp3 = ReadMp3Properties(job.destinationPath);
    ASSERT_TRUE(mp3.ok) << mp3.error.toStdString();
    EXPECT_EQ(mp3.sampleRate, c.rate);
    EXPECT_EQ(mp3.channels, c.channels);
    // mutagen derives the bitrate from the file size, so up to 1000 bit/s of drift from the table
    // value is allowed.
    EXPECT_NEAR(mp3.bitrate, kBitrateTable[std::size_t(c.bitrateIndex)] * 1000,
                1000); // mutagen derives it from the size
    EXPECT_TRUE(mp3.cbr) << "no Info header";
    EXPECT_EQ(mp3.mode, c.expectedMode);
    // One MPEG frame is 1152 samples at 32 kHz and above and 576 below; at 44100 Hz that is about
    // 0.026 s, which is the allowed error on the length.
    const double frameSeconds = (c.rate >= 32000 ? 1152.0 : 576.0) / c.rate;
    EXPECT_NEAR(mp3.length, double(c.frames) / c.rate, frameSeconds);

    std::vector<float> decodedOgg, decodedMp3;
    int oggChannels = 0, oggRate = 0;
    ASSERT_TRUE(DecodeOgg(ogg, &decodedOgg, &oggChannels, &oggRate));
    ASSERT_TRUE(DecodeMp3(job.destinationPath, &decodedMp3));
    // Both buffers are interleaved, so equal sizes mean the same number of frames once encoder
    // delay and padding are dropped.
    ASSERT_EQ(decodedMp3.size(), decodedOgg.size()) << "gapless length differs from the source";
    // At 44100 Hz the limit is 4410 frames, so ShorterThanAChunk (1000 frames) stops here after
    // only the length check.
    if (c.frames < c.rate / 10)
        return; // too short for a meaningful comparison of the audio
    for (int ch = 0; ch < c.channels; ++ch) {
        int lag = 0;
        // Each channel must correlate above 0.95 with the source at lag 0, so the MP3 is neither
        // distorted nor shifted in time.
        const double r = BestCorrelation(decodedOgg, decodedMp3, c.channels, ch, 32, &lag);
        EXPECT_GT(r, 0.95) << "channel " << ch;
        EXPECT_EQ(lag, 0) << "channel " << ch;
    }
}

// Chunks are 1152 frames per channel at 32 kHz and above, 576 below.
INSTANTIATE_TEST_SUITE_P(
    Formats, ConversionRoundTrip,
    ::testing::Values(RoundTripCase{"Mono22050", 22050, 1, 22050 * 2, 11, CM_AUTOMATIC, 3, 0.5f},
                      RoundTripCase{"Stereo44100", 44100, 2, 44100 * 3, 11, CM_AUTOMATIC, 1, 0.5f},
                      RoundTripCase{"Stereo48000ExactChunks", 48000, 2, 1152 * 100, 13, CM_STEREO, 0, 0.5f},
                      RoundTripCase{"Stereo22050ExactChunks", 22050, 2, 576 * 77, 9, CM_DUAL_CHANNEL, 2, 0.5f},
                      RoundTripCase{"ShorterThanAChunk", 44100, 2, 1000, 11, CM_JOINT_STEREO, 1, 0.5f},
                      // -60 dBFS: every sample lies below 2^22, so any loss of low-order bits silences it.
                      RoundTripCase{"QuietPassage", 44100, 2, 44100 * 2, 11, CM_AUTOMATIC, 1, 0.001f}),
    [](const auto& info) { return std::string(info.param.name); });

// VBR and the encoder's quality, as an independent reader finds them in the MP3: the header of
// the first frame (Xing for VBR, Info for CBR) with the LAME tag's qualities, a length players
// show right, and a gapless decode of exactly the source's length.
TEST_F(JobFixture, EncodingChoicesReachTheMp3)
{
    // `header` is the tag expected in the first frame: Info for CBR and Xing for VBR.
    const struct {
        const char* name;
        int rate, channels;
        bool vbr;
        int vbrQuality, quality;
        const char* header;
    } cases[] = {
        {"CBR, fastest", 44100, 2, false, 2, 9, "Info"},    {"CBR, normal", 44100, 2, false, 2, 5, "Info"},
        {"CBR, high", 48000, 2, false, 2, 2, "Info"},       {"VBR V0", 44100, 2, true, 0, 9, "Xing"},
        {"VBR V2, high", 44100, 2, true, 2, 2, "Xing"},     {"VBR V9 mono", 22050, 1, true, 9, 9, "Xing"},
        {"VBR V5 at 8000 Hz", 8000, 1, true, 5, 5, "Xing"},
    };
    // Filled by the V0 case; the V2 check below relies on V0 coming earlier in the list, since
    // with 0 here the size comparison cannot pass.
    qint64 v0Bytes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OggFixtureSpec recipe;
        recipe.sampleRate = c.rate;
        recipe.channels = c.channels;
        // Three seconds plus 123 frames is not a whole number of MP3 frames; at 44100 Hz, 132423 /
        // 1152 ≈ 114.95, so the last frame is partial and the gapless length is tested.
        recipe.frames = c.rate * 3 + 123;
        const QString ogg = WriteOgg(QStringLiteral("source.ogg"), recipe);
        CConversionTask job = JobFor(ogg, recipe, QStringLiteral("%1.mp3").arg(QLatin1String(c.name)));
        job.vbr = c.vbr;
        job.vbrQuality = c.vbrQuality;
        job.quality = c.quality;
        ASSERT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();

        const Mp3Properties mp3 = ReadMp3Properties(job.destinationPath);
        ASSERT_TRUE(mp3.ok) << mp3.error.toStdString();
        EXPECT_EQ(mp3.vbrHeader, QLatin1String(c.header));
        EXPECT_EQ(mp3.bitrateMode, QLatin1String(c.vbr ? "VBR" : "CBR"));
        EXPECT_EQ(mp3.sampleRate, c.rate);
        EXPECT_EQ(mp3.channels, c.channels);
        // The LAME tag carries the VBR quality for VBR files and the encoder quality for CBR
        // files, so only the matching field is checked.
        if (c.vbr) {
            EXPECT_EQ(mp3.lameVbrQuality, c.vbrQuality);
        } else {
            EXPECT_EQ(mp3.lameQuality, c.quality);
        }
        const double frameSeconds = (c.rate >= 32000 ? 1152.0 : 576.0) / c.rate;
        EXPECT_NEAR(mp3.length, double(recipe.frames) / c.rate, frameSeconds);
        std::vector<float> decoded;
        ASSERT_TRUE(DecodeMp3(job.destinationPath, &decoded));
        EXPECT_EQ(decoded.size(), std::size_t(recipe.frames) * std::size_t(c.channels)) << "not gapless";
        if (c.vbr && c.vbrQuality == 0)
            v0Bytes = QFileInfo(job.destinationPath).size();
        if (c.vbr && c.vbrQuality == 2) {
            EXPECT_LT(QFileInfo(job.destinationPath).size(), v0Bytes) << "V2 is smaller than V0";
        }
    }
    EXPECT_TRUE(m_outlet.Errors().isEmpty());
}

// A zero-frame source must still give a decodable MP3 that holds no samples.
TEST_F(JobFixture, EmptyStreamGivesAValidFile)
{
    OggFixtureSpec recipe;
    recipe.frames = 0;
    const QString ogg = WriteOgg(QStringLiteral("empty.ogg"), recipe);
    CConversionTask job = JobFor(ogg, recipe, QStringLiteral("empty.mp3"));
    ASSERT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();
    const auto progress = m_outlet.Progress();
    // With nothing to decode, exactly one progress report is expected, and it must be the final
    // one.
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_TRUE(progress[0].final);
    EXPECT_FLOAT_EQ(progress[0].currentPercent, 100.0f); // no NaN for a total of 0
    std::vector<float> decoded;
    EXPECT_TRUE(DecodeMp3(job.destinationPath, &decoded));
    EXPECT_TRUE(decoded.empty());
}

} // namespace
