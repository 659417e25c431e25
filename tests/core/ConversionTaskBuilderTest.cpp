// The output format and expected length of a job.

#include "QtPrinters.h"
#include "batch/ConversionTaskBuilder.h"

#include <gtest/gtest.h>

namespace {

// In these pairs the rate rises to the next listed rate at or above the source and is capped at
// 48000: 8001 and 11000 give 11025, 44101 gives 48000, and 96000 gives 48000.
TEST(ConversionTaskBuilder, AutomaticSampleRate)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {1, 8000},      {8000, 8000},   {8001, 11025},  {11000, 11025}, {11025, 11025}, {12000, 12000},
        {22050, 22050}, {32000, 32000}, {44100, 44100}, {44101, 48000}, {48000, 48000}, {96000, 48000},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(PickAutomaticSampleRate(source), expected) << source;
    // A non-zero index inside the table picks its rate whatever the source's rate; index 3 gives
    // 12000 for a 44100 Hz source.
    EXPECT_EQ(OutputSampleRateFor(3, 44100), 12000u);
    EXPECT_EQ(OutputSampleRateFor(42, 96000), 48000u) << "an index outside the table counts as automatic";
}

TEST(ConversionTaskBuilder, OutputFormatAndExpectedSamples)
{
    struct Case {
        std::uint32_t rate, channels;
        std::uint64_t totalSamples;
        std::int16_t channelMode, sampleRateIndex;
        std::uint32_t outRate, outChannels;
        std::uint64_t expected;
        bool converts;
    };
    // These expected counts match whole source frames scaled by output rate over source rate,
    // times the output channels, each step rounded down. For example, 11000 mono frames become
    // 11000 × 11025 / 11000 = 11025, and six channels of 288000 samples give 48000 frames, hence
    // 96000 stereo samples. `converts` is false only where rate and channels both stay the same.
    const Case cases[] = {
        {44100, 2, 882000, CM_AUTOMATIC, 0, 44100, 2, 882000, false},
        {44100, 2, 882003, CM_MONO, 5, 22050, 1, 220500, true}, // a quarter, truncated
        {44100, 2, 882002, CM_MONO, 5, 22050, 1, 220500, true},
        {22050, 1, 100000, CM_AUTOMATIC, 0, 22050, 1, 100000, false},
        {22050, 1, 100001, CM_STEREO, 0, 22050, 2, 200002, true},
        {11000, 1, 11000, CM_AUTOMATIC, 0, 11025, 1, 11025, true},
        {48000, 6, 288000, CM_AUTOMATIC, 0, 48000, 2, 96000, true},
        {96000, 2, 192000, CM_DUAL_CHANNEL, 0, 48000, 2, 96000, true},
        {44100, 2, 7, CM_JOINT_STEREO, 9, 48000, 2, 6, true}, // down to whole frames
        {44100, 2, 0, CM_AUTOMATIC, 0, 44100, 2, 0, false},
    };
    for (const Case& c : cases) {
        AudioFileInfo info;
        info.sampleRate = c.rate;
        info.channels = c.channels;
        info.totalSamples = c.totalSamples;
        // The tag flags and title are set only to check that the builder passes them into the task
        // unchanged.
        info.tagFlags = TF_VORBIS_COMMENT;
        info.tags.title = QStringLiteral("T");
        ConversionSettings settings;
        settings.channelMode = c.channelMode;
        settings.sampleRateIndex = c.sampleRateIndex;
        const CConversionTask job = MakeConversionTask(info, QStringLiteral("/a/b.ogg"), QStringLiteral("/c/b.mp3"),
                                                       settings);
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, mode " << c.channelMode);
        EXPECT_EQ(job.outputSampleRate, c.outRate);
        EXPECT_EQ(job.outputChannels, c.outChannels);
        EXPECT_EQ(job.expectedSamples, c.expected);
        EXPECT_EQ(job.needsFormatConversion != 0, c.converts);
        EXPECT_EQ(job.sourceTagFlags, TF_VORBIS_COMMENT);
        EXPECT_EQ(job.tags.title, QStringLiteral("T"));
    }
}

TEST(ConversionTaskBuilder, JobCarriesTheEncodersChoices)
{
    const struct {
        std::int16_t bitrateIndex, channelMode, encodingMode, vbrQuality, quality;
        std::int32_t keepTime;
        int kbps;
    } cases[] = {
        {0, CM_DUAL_CHANNEL, kEncodingCbr, 0, 9, 0, 8},
        {16, CM_STEREO, kEncodingVbr, 7, 2, 1, 320},
        {42, CM_JOINT_STEREO, kEncodingVbr, 0, 0, 0, 128}, // an index outside the table gives the default
    };
    AudioFileInfo info;
    info.sampleRate = 44100;
    info.channels = 2;
    for (const auto& c : cases) {
        ConversionSettings settings;
        settings.bitrateIndex = c.bitrateIndex;
        settings.channelMode = c.channelMode;
        settings.encodingMode = c.encodingMode;
        settings.vbrQuality = c.vbrQuality;
        settings.quality = c.quality;
        settings.keepTime = c.keepTime;
        const CConversionTask job = MakeConversionTask(info, QStringLiteral("/a/b.ogg"), QStringLiteral("/c/b.mp3"),
                                                       settings);
        // Index 0 gives 8 kbps and index 16 gives 320 kbps; `keepTime` becomes a bool, and the
        // encoding mode becomes `vbr`.
        EXPECT_EQ(job.bitrateKbps, c.kbps) << c.bitrateIndex;
        EXPECT_EQ(job.channelMode, c.channelMode) << c.bitrateIndex;
        EXPECT_EQ(job.vbr, c.encodingMode == kEncodingVbr) << c.bitrateIndex;
        EXPECT_EQ(job.vbrQuality, c.vbrQuality) << c.bitrateIndex;
        EXPECT_EQ(job.quality, c.quality) << c.bitrateIndex;
        EXPECT_EQ(job.keepTime, c.keepTime != 0) << c.bitrateIndex;
    }
    // A default-built task is CBR at quality 9.
    EXPECT_EQ(CConversionTask().quality, 9) << "the fastest by default";
    EXPECT_FALSE(CConversionTask().vbr);
}

// The title's "/" and ":" become "_" in file names, and track "1/9" becomes "01".
TEST(ConversionTaskBuilder, DestinationKeepsTheSubFolderAndFollowsThePattern)
{
    AudioFileInfo tagged;
    tagged.tags.artist = QStringLiteral("Bar Artist");
    tagged.tags.album = QStringLiteral("Alb");
    tagged.tags.track = QStringLiteral("1/9");
    tagged.tags.title = QStringLiteral("AC/DC: Live");
    const QString pattern = QStringLiteral("{artist}/{album}/{track} {title}");
    const struct {
        const char* path;
        const char* root;
        std::int32_t sameAsSource, keepFolders;
        QString pattern;
        const char* expected;
    } cases[] = {
        // The sub-folder below the loaded folder, with or without its trailing "/".
        {"/music/rock/alb/a.ogg", "/music", 0, 1, {}, "/out/rock/alb/a.mp3"},
        {"/music/rock/alb/a.ogg", "/music/", 0, 1, {}, "/out/rock/alb/a.mp3"},
        {"/music/a.ogg", "/music", 0, 1, {}, "/out/a.mp3"},
        {"/music/rock/a.ogg", "/", 0, 1, {}, "/out/music/rock/a.mp3"},
        // Not kept: the option off, a file added by itself, one outside its root, beside the source.
        {"/music/rock/a.ogg", "/music", 0, 0, {}, "/out/a.mp3"},
        {"/music/rock/a.ogg", "", 0, 1, {}, "/out/a.mp3"},
        {"/music/rock/a.ogg", "/musical", 0, 1, {}, "/out/a.mp3"},
        {"/music/rock/a.ogg", "/music", 1, 1, {}, "/music/rock/a.mp3"},
        // The pattern's folders come after the kept sub-folder, and beside the source too.
        {"/music/rock/a.ogg", "/music", 0, 1, pattern, "/out/rock/Bar Artist/Alb/01 AC_DC_ Live.mp3"},
        {"/music/rock/a.ogg", "/music", 1, 0, pattern, "/music/rock/Bar Artist/Alb/01 AC_DC_ Live.mp3"},
        {"/music/rock/a.b.ogg", "", 0, 0, QStringLiteral("{name} - {title}"), "/out/a.b - AC_DC_ Live.mp3"},
    };
    for (const auto& c : cases) {
        ConversionSettings settings;
        // The trailing "/" of the output folder is not doubled when the kept sub-folder or file
        // name is appended.
        settings.outputFolder = QStringLiteral("/out/");
        settings.sameAsSource = c.sameAsSource;
        settings.keepFolders = c.keepFolders;
        settings.namePattern = c.pattern;
        // Every case shares the same tags; only the path and its load root change.
        ProbedFile file{QString::fromUtf8(c.path), tagged};
        file.info.loadRoot = QString::fromUtf8(c.root);
        EXPECT_EQ(DestinationPathFor(file, settings), QString::fromUtf8(c.expected))
            << c.path << " under " << c.root << " " << c.pattern.toStdString();
    }
}

} // namespace
