// The settings summary of the status line: the bit rate really used, and stored indexes outside
// their tables.

#include "app/SettingsSummary.h"

#include <gtest/gtest.h>

TEST(SettingsSummary, Texts)
{
    struct Case {
        std::int16_t bitrateIndex, sampleRateIndex, channelMode, outputFormat;
        const char* expected;
        std::int16_t encodingMode = kEncodingCbr, vbrQuality = kDefaultVbrQuality;
    };
    const Case cases[] = {
        {11, 0, CM_AUTOMATIC, kOutputFormatMp3, "MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;"},
        {0, 1, CM_MONO, kOutputFormatMp3, "MP3:  CBR   8 kbps;  8000 Hz; Mono;"},
        {16, 9, CM_STEREO, kOutputFormatMp3, "MP3:  CBR 320 kbps; 48000 Hz; Stereo;"},
        {5, 8, CM_JOINT_STEREO, kOutputFormatMp3, "MP3:  CBR  48 kbps; 44100 Hz; Joint Stereo;"},
        // The bit rate really used: the frequency's nearest legal one (MPEG-2.5 stops at 64,
        // MPEG-2 at 160, MPEG-1 starts at 32).
        {12, 2, CM_DUAL_CHANNEL, kOutputFormatMp3, "MP3:  CBR  64 kbps; 11025 Hz; Dual Channel;"},
        {16, 1, 7, kOutputFormatMp3, "MP3:  CBR  64 kbps;  8000 Hz;"},
        {16, 5, CM_MONO, kOutputFormatMp3, "MP3:  CBR 160 kbps; 22050 Hz; Mono;"},
        {0, 7, CM_MONO, kOutputFormatMp3, "MP3:  CBR  32 kbps; 32000 Hz; Mono;"},
        {12, 2, CM_MONO, 1, ""},
        // Out of the tables: the defaults, never a read beyond them.
        {-1, 10, CM_MONO, kOutputFormatMp3, "MP3:  CBR 128 kbps; Automatic Frequency; Mono;"},
        {17, -3, CM_MONO, kOutputFormatMp3, "MP3:  CBR 128 kbps; Automatic Frequency; Mono;"},
        // VBR: its quality where CBR has its bit rate.
        {11, 0, CM_AUTOMATIC, kOutputFormatMp3, "MP3:  VBR V2; Automatic Frequency; Automatic Channel;", kEncodingVbr},
        {16, 8, CM_JOINT_STEREO, kOutputFormatMp3, "MP3:  VBR V0; 44100 Hz; Joint Stereo;", kEncodingVbr, 0},
        {0, 1, CM_MONO, kOutputFormatMp3, "MP3:  VBR V9;  8000 Hz; Mono;", kEncodingVbr, 9},
        {0, 1, CM_MONO, kOutputFormatMp3, "MP3:  VBR V2;  8000 Hz; Mono;", kEncodingVbr, 10},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        settings.bitrateIndex = c.bitrateIndex;
        settings.sampleRateIndex = c.sampleRateIndex;
        settings.channelMode = c.channelMode;
        settings.outputFormat = c.outputFormat;
        settings.encodingMode = c.encodingMode;
        settings.vbrQuality = c.vbrQuality;
        EXPECT_EQ(SettingsSummary(settings).toStdString(), c.expected);
    }
}
