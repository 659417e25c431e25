#pragma once
// The user's conversion choices and the tables their indexes point into.

#include <QString>
#include <array>
#include <cstdint>

// Constant bit rates offered for MP3 output, kbit/s.
inline constexpr std::array<int, 17> kBitrateTable = {8,  16,  24,  32,  40,  48,  56,  64, 80,
                                                      96, 112, 128, 160, 192, 224, 256, 320};
// Output sampling frequencies, Hz; entry 0 means "automatic".
inline constexpr std::array<int, 10> kSampleRateTable = {0,     8000,  11025, 12000, 16000,
                                                         22050, 24000, 32000, 44100, 48000};

enum ChannelMode : std::int16_t {
    CM_AUTOMATIC = 0,
    CM_MONO = 1,
    CM_STEREO = 2,
    CM_JOINT_STEREO = 3,
    CM_DUAL_CHANNEL = 4,
};

inline constexpr std::int16_t kDefaultBitrateIndex = 11; // 128 kbit/s
inline constexpr std::int16_t kOutputFormatMp3 = 2;

// What a batch does when a job's MP3 exists already (ConversionSettings::ifExists).
inline constexpr std::int32_t kIfExistsNewName = 0; // the new file gets a " (n)" name
inline constexpr std::int32_t kIfExistsSkip = 1;    // the job is skipped
// Files converted at once (ConversionSettings::jobs): 0 automatic, else 1 to this.
inline constexpr int kMaxJobs = 16;
// The ID3v2 versions a tag is written in (ConversionSettings::id3v2Version): 2.4 or, for older
// players, 2.3.
inline constexpr std::int32_t kId3v23 = 3;
inline constexpr std::int32_t kId3v24 = 4;

// How the MP3 is encoded (ConversionSettings::encodingMode), and the scales of LAME's VBR
// quality and algorithm quality: 0 best (largest, slowest) to 9 smallest or fastest.
inline constexpr std::int16_t kEncodingCbr = 0;
inline constexpr std::int16_t kEncodingVbr = 1;
inline constexpr std::int16_t kDefaultVbrQuality = 2;
inline constexpr std::int16_t kDefaultQuality = 9;
inline constexpr std::int16_t kMaxQuality = 9;

struct ConversionSettings {
    std::int32_t sameAsSource = 0; // 1: each MP3 beside its source, 0: into outputFolder
    QString outputFolder;          // used when sameAsSource is 0
    QString lastFolder;            // folder shown in the tree at the last close
    std::int16_t bitrateIndex = kDefaultBitrateIndex;
    std::int16_t channelMode = CM_AUTOMATIC;
    std::int16_t sampleRateIndex = 0; // 0 automatic, else an index into kSampleRateTable
    std::int16_t outputFormat = kOutputFormatMp3;
    // How a batch runs: files converted at once (0 automatic: one per processor core), whether
    // a failed job stops the batch (1) or the batch goes on (0), and what happens to a job
    // whose MP3 exists (kIfExistsNewName or kIfExistsSkip).
    std::int32_t jobs = 0;
    std::int32_t stopOnError = 1;
    std::int32_t ifExists = kIfExistsNewName;
    std::int32_t id3v2Version = kId3v24; // kId3v23 or kId3v24
    // The encoding (kEncodingCbr at bitrateIndex, or kEncodingVbr at vbrQuality), LAME's
    // algorithm quality, and the output's layout: the source's modification time on each MP3,
    // the sub-folders of a loaded folder kept under outputFolder, the file-name pattern
    // (NamePattern.h; empty: the source's name).
    std::int16_t encodingMode = kEncodingCbr;
    std::int16_t vbrQuality = kDefaultVbrQuality;
    std::int16_t quality = kDefaultQuality;
    std::int32_t keepTime = 0;
    std::int32_t keepFolders = 0;
    QString namePattern;

    // Bit rate of bitrateIndex; an index outside the table gives the default.
    int BitrateKbps() const
    {
        const bool valid = bitrateIndex >= 0 && bitrateIndex < std::int16_t(kBitrateTable.size());
        return kBitrateTable[valid ? bitrateIndex : kDefaultBitrateIndex];
    }
};
