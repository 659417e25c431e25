#pragma once
// Turning probed files and the user's settings into conversion jobs: the output format and
// the expected length. Used by the command-line converter and the Convert commands alike.
//
// Threads: reentrant; call from any thread.

#include "engine/ConversionSettings.h"
#include "engine/ConversionTask.h"
#include "filelist/AudioFileInfo.h"

#include <vector>

// The first MP3 sampling frequency not below the source's; 48000 above them all.
std::uint32_t PickAutomaticSampleRate(std::uint32_t sourceRate);

// The MP3 channel count for a channel mode: automatic keeps mono and makes anything else
// stereo; mono gives 1; the stereo modes give 2.
std::uint32_t OutputChannelsFor(int channelMode, std::uint32_t sourceChannels);

// The MP3 sampling frequency for a sampleRateIndex (0 or out of the table: automatic).
std::uint32_t OutputSampleRateFor(int sampleRateIndex, std::uint32_t sourceRate);

// Interleaved samples the encoder will receive after conversion: the source's total scaled
// by the output/source sample-and-channel ratio, truncated to whole output frames.
std::uint64_t ExpectedSamples(std::uint64_t totalSamples, std::uint32_t sourceRate, std::uint32_t sourceChannels,
                              std::uint32_t outputRate, std::uint32_t outputChannels);

// A job for one probed source: format fields, output format, expected length, the encoder's
// choices (bit rate or VBR quality, channel mode, algorithm quality), the source's time, the
// tag texts and the ID3v2 version (2.4 unless 2.3 is asked for).
CConversionTask MakeConversionTask(const AudioFileInfo& info, const QString& sourcePath, const QString& destinationPath,
                                   const ConversionSettings& settings);

// A source file and what the probe found out about it.
struct ProbedFile {
    QString path;
    AudioFileInfo info;
};

// The sub-folder of `path`'s folder below `root` ("Rock/Album"): empty when the file lies in
// `root` itself, when `root` is empty or when the file is not below it.
QString SubFolderBelow(const QString& root, const QString& path);

// Where the MP3 of a source (an absolute path) goes. The folder: the source's own, or the output
// folder (the default output folder when that is empty) followed, with keepFolders, by the
// source's sub-folder below the folder it was loaded under (info.loadRoot). The name: with an
// empty namePattern the source's name with the text after the last dot replaced by "mp3" (".mp3"
// added to a name without a dot), keeping the source's bytes; else the pattern's path for the
// source's name and tags (NamePattern.h), which may hold sub-folders (an unusable pattern counts
// as empty). Joined with exactly one separator.
QString DestinationPathFor(const ProbedFile& file, const ConversionSettings& settings);

// The jobs for a list of probed files, in order. A file that cannot be converted gives a job
// marked `unconvertible`, which the batch skips with its reason. Adds each job's
// expectedSamples to `overallTotal` when it is not null.
std::vector<CConversionTask> BuildConversionTasks(const std::vector<ProbedFile>& files,
                                                  const ConversionSettings& settings, std::uint64_t* overallTotal);

// True when at least one of `tasks` converts a file.
bool AnyConvertible(const std::vector<CConversionTask>& tasks);
