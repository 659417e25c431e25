#pragma once
// One file's conversion job: what to read, what to write, and how. A plain copyable value: the
// batch keeps an array of them and each running job works on a copy of its own (JobContext.h).

#include "ConversionSettings.h"
#include "TagTexts.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Tag-kind bit: the source carries a non-empty Vorbis comment.
inline constexpr std::uint8_t TF_VORBIS_COMMENT = 0x10;

struct CConversionTask {
    QString sourcePath;
    std::uint32_t sourceSampleRate = std::uint32_t(-1);
    std::uint32_t sourceChannels = std::uint32_t(-1);
    std::uint8_t sourceTagFlags = 0;
    QString destinationPath;
    std::uint32_t outputSampleRate = std::uint32_t(-1);
    std::uint32_t outputChannels = std::uint32_t(-1);
    std::uint64_t expectedSamples = 0; // interleaved samples the encoder should receive
    std::int32_t needsFormatConversion = 0;
    // The encoder's choices: the constant bit rate asked for (the encoder takes the legal one
    // nearest to it) and the channel mode (ChannelMode) that picks the MP3's stereo mode.
    int bitrateKbps = kBitrateTable[kDefaultBitrateIndex];
    std::int16_t channelMode = CM_AUTOMATIC;
    // VBR at vbrQuality instead of the bit rate; LAME's algorithm quality (0 best .. 9 fastest);
    // the MP3 gets the source's modification time.
    bool vbr = false;
    int vbrQuality = kDefaultVbrQuality;
    int quality = kDefaultQuality;
    bool keepTime = false;
    TagTexts tags;
    std::int32_t id3v2Version = kId3v24; // the ID3v2 tag's version: kId3v23 or kId3v24
    // Set when the probe found that the source cannot be converted (not Ogg Vorbis, unreadable):
    // the batch skips the job and says why ("not Ogg Vorbis: Ogg Opus").
    bool unconvertible = false;
    // Lines for the job's log about what the list kept of the source's comment (texts cut
    // short or left out; SourceLimits.h).
    QStringList sourceNotes;
};
