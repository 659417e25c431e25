#pragma once
// One file's conversion job: what to read, what to write, and how. A plain copyable value: the
// batch keeps an array of them and each running job works on a copy of its own (JobContext.h).

#include "ConversionSettings.h"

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
    QString artist, albumArtist, album, track, title, genre, date, comment;
    // Lines for the job's log about what the list kept of the source's comment (texts cut
    // short or left out; SourceLimits.h).
    QStringList sourceNotes;
    // Set when the batch runner has already created destinationPath (MakeUniquePath): the
    // encoder then writes into that file and the runner removes it when the job fails.
    // Otherwise the encoder creates the file itself and removes it after a failure.
    bool destinationReserved = false;
};
