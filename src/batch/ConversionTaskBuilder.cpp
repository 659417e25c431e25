/*
 * Turns probed files and the settings into conversion jobs. The output channel count and sampling
 * frequency come from the settings' modes, with the source's own values used for the automatic
 * choice. The expected sample count scales the source's total by the rate-and-channel ratio. The
 * destination joins either the source's folder or the output folder with either the plain ".mp3"
 * name or an expanded name pattern. BuildConversionTasks walks the files in order: each unreadable
 * file gets a marked placeholder job, and the expected samples of the others are summed.
 */
#include "ConversionTaskBuilder.h"

#include "NamePattern.h"
#include "app/SettingsStore.h"

#include <QDir>

#include <algorithm>
#include <cmath>

std::uint32_t PickAutomaticSampleRate(std::uint32_t sourceRate)
{
    // Index 0 is skipped because OutputSampleRateFor treats index 0 as the automatic choice; with
    // the entries in rising order, the first entry at or above the source rate is the smallest one
    // not below it.
    for (std::size_t i = 1; i < kSampleRateTable.size(); ++i)
        if (std::uint32_t(kSampleRateTable[i]) >= sourceRate)
            return std::uint32_t(kSampleRateTable[i]);
    return std::uint32_t(kSampleRateTable.back());
}

std::uint32_t OutputChannelsFor(int channelMode, std::uint32_t sourceChannels)
{
    switch (channelMode) {
    // A mono source (1) stays 1, and 2 or more channels become 2; a source that reports 0 channels
    // gives 0, which then makes ExpectedSamples return 0.
    case CM_AUTOMATIC: return sourceChannels < 2 ? sourceChannels : 2;
    case CM_MONO: return 1;
    default: return 2;
    }
}

std::uint32_t OutputSampleRateFor(int sampleRateIndex, std::uint32_t sourceRate)
{
    // Negative indices and those past the table's end fall back to automatic just as 0 does, so a
    // stored index never reads outside kSampleRateTable.
    if (sampleRateIndex <= 0 || sampleRateIndex >= int(kSampleRateTable.size()))
        return PickAutomaticSampleRate(sourceRate);
    return std::uint32_t(kSampleRateTable[std::size_t(sampleRateIndex)]);
}

std::uint64_t ExpectedSamples(std::uint64_t totalSamples, std::uint32_t sourceRate, std::uint32_t sourceChannels,
                              std::uint32_t outputRate, std::uint32_t outputChannels)
{
    const double sourceFactor = double(sourceRate) * double(sourceChannels);
    // A zero source rate or channel count would divide by zero, and zero output channels would
    // take a modulo by zero below, so each of these gives 0.
    if (sourceFactor <= 0 || outputChannels == 0)
        return 0;
    // Example: 1001 samples at 44100 Hz stereo to 48000 Hz stereo gives 1001 × 96000 / 88200 =
    // 1089.52, truncated to 1089.
    auto expected = std::uint64_t(
        std::trunc(double(totalSamples) * (double(outputRate) * double(outputChannels)) / sourceFactor));
    // This drops a trailing partial frame, so the 1089 above becomes 1088, two whole stereo frames
    // short of nothing left over.
    return expected - expected % outputChannels;
}

CConversionTask MakeConversionTask(const AudioFileInfo& info, const QString& sourcePath, const QString& destinationPath,
                                   const ConversionSettings& settings)
{
    CConversionTask job;
    job.sourcePath = sourcePath;
    job.destinationPath = destinationPath;
    job.sourceSampleRate = info.sampleRate;
    job.sourceChannels = info.channels;
    job.sourceTagFlags = info.tagFlags;
    job.outputChannels = OutputChannelsFor(settings.channelMode, info.channels);
    job.outputSampleRate = OutputSampleRateFor(settings.sampleRateIndex, info.sampleRate);
    job.expectedSamples = ExpectedSamples(info.totalSamples, info.sampleRate, info.channels, job.outputSampleRate,
                                          job.outputChannels);
    // This is false only when both the rate and the channel count already match the output.
    job.needsFormatConversion = job.outputSampleRate != job.sourceSampleRate ||
                                job.outputChannels != job.sourceChannels;
    job.bitrateKbps = settings.BitrateKbps();
    job.channelMode = settings.channelMode;
    job.vbr = settings.encodingMode == kEncodingVbr;
    job.vbrQuality = settings.vbrQuality;
    job.quality = settings.quality;
    job.keepTime = settings.keepTime != 0;
    job.tags = info.tags;
    // Any stored value other than kId3v23 maps to kId3v24, so an unknown stored value never
    // reaches the job.
    job.id3v2Version = settings.id3v2Version == kId3v23 ? kId3v23 : kId3v24;
    job.sourceNotes = info.commentNotes;
    return job;
}

QString SubFolderBelow(const QString& root, const QString& path)
{
    // Without a load root there is nothing to keep, so keepFolders adds no sub-folder.
    if (root.isEmpty())
        return {};
    // The trailing slash stops root "/music" from matching "/music2/a.flac" by prefix. For
    // "/music/a.flac", base.size() is 7 and the last slash is at 6, so the file in the root itself
    // gives empty.
    const QString base = root.endsWith(u'/') ? root : root + u'/';
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < base.size() || !path.startsWith(base))
        return {};
    return path.mid(base.size(), slash - base.size());
}

QString DestinationPathFor(const ProbedFile& file, const ConversionSettings& settings)
{
    // Plain text work on the path: it may carry escaped bytes, which the name keeps.
    const QString& sourcePath = file.path;
    // For a bare name, slash is -1, so mid(0) takes the whole path as the name and the folder
    // below becomes "/".
    const qsizetype slash = sourcePath.lastIndexOf(u'/');
    const QString name = sourcePath.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    QString outputName = (dot >= 0 ? name.left(dot + 1) : name + u'.') + QStringLiteral("mp3");
    if (!settings.namePattern.isEmpty()) {
        const AudioFileInfo& info = file.info;
        // {name} gets the same stem as the plain name: the text before the last dot, or the whole
        // name when it has no dot.
        const NameFields fields{dot >= 0 ? name.left(dot) : name,
                                info.tags.artist,
                                info.tags.albumArtist,
                                info.tags.album,
                                info.tags.title,
                                info.tags.track,
                                info.disc,
                                info.tags.date,
                                info.tags.genre};
        // A pattern that fails for this file leaves the plain ".mp3" name in place instead of
        // failing the job.
        if (const ExpandedName expanded = ExpandNamePattern(settings.namePattern, fields); expanded.error.isEmpty())
            outputName = expanded.path;
    }
    // A file directly under the root (slash 0) also gets "/" rather than an empty folder.
    QString folder = slash > 0 ? sourcePath.left(slash) : QStringLiteral("/");
    if (!settings.sameAsSource) {
        // Example: output "/out", source "/music/Rock/Album/a.flac" loaded under "/music" and
        // keepFolders set give the folder "/out/Rock/Album".
        folder = settings.outputFolder.isEmpty() ? DefaultOutputFolder() : settings.outputFolder;
        if (settings.keepFolders)
            if (const QString sub = SubFolderBelow(file.info.loadRoot, sourcePath); !sub.isEmpty())
                folder = QDir(folder).filePath(sub);
    }
    return QDir(folder).filePath(outputName);
}

std::vector<CConversionTask> BuildConversionTasks(const std::vector<ProbedFile>& files,
                                                  const ConversionSettings& settings, std::uint64_t* overallTotal)
{
    std::vector<CConversionTask> tasks;
    for (const ProbedFile& file : files) {
        // An unreadable file still gets a job with a destination, so it keeps its place in the
        // order; its samples are not added to the total.
        if (file.info.unreadable) {
            CConversionTask skipped;
            skipped.sourcePath = file.path;
            skipped.destinationPath = DestinationPathFor(file, settings);
            skipped.unconvertible = true;
            tasks.push_back(std::move(skipped));
            continue;
        }
        tasks.push_back(MakeConversionTask(file.info, file.path, DestinationPathFor(file, settings), settings));
        // The total is added to, never reset, so the caller chooses its starting value.
        if (overallTotal)
            *overallTotal += tasks.back().expectedSamples;
    }
    return tasks;
}

bool AnyConvertible(const std::vector<CConversionTask>& tasks)
{
    // An empty list has no convertible job, so the result is false for it.
    return std::any_of(tasks.begin(), tasks.end(), [](const CConversionTask& task) { return !task.unconvertible; });
}
