/*
 * Builds the status-line summary from the settings, or an empty string for any output format but
 * MP3, appending the bit rate, frequency and channel mode in that order.
 */
#include "SettingsSummary.h"

#include "engine/Mp3Bitrates.h"

#include <QCoreApplication>

QString SettingsSummary(const ConversionSettings& settings)
{
    if (settings.outputFormat != kOutputFormatMp3)
        return {};
    QString summary = QStringLiteral("MP3:  ");
    const int index = settings.sampleRateIndex;
    // Index 0 means automatic, and an index outside the table is treated the same way, so
    // kSampleRateTable is read only inside its bounds.
    const bool fixedRate = index > 0 && index < int(kSampleRateTable.size());
    const int rate = fixedRate ? kSampleRateTable[std::size_t(index)] : 0;
    if (settings.encodingMode == kEncodingVbr) {
        const bool valid = settings.vbrQuality >= 0 && settings.vbrQuality <= kMaxQuality;
        // A vbrQuality outside 0..kMaxQuality is shown as kDefaultVbrQuality, so 12 gives "VBR
        // V2;" with the default of 2.
        summary += QStringLiteral("VBR V%1;").arg(valid ? settings.vbrQuality : kDefaultVbrQuality);
    } else {
        // The bit rate the encoder really uses: the nearest legal one at a chosen frequency.
        summary += QString::asprintf(
            "CBR %3d kbps;",
            fixedRate ? NearestLegalBitrateKbps(settings.BitrateKbps(), std::uint32_t(rate)) : settings.BitrateKbps());
    }
    if (fixedRate)
        summary += QString::asprintf(" %5d Hz;", rate);
    else
        summary += QCoreApplication::translate("SettingsSummary", " Automatic Frequency;");
    // A channelMode value outside these cases adds nothing to the summary.
    switch (settings.channelMode) {
    case CM_AUTOMATIC: summary += QCoreApplication::translate("SettingsSummary", " Automatic Channel;"); break;
    case CM_MONO: summary += QCoreApplication::translate("SettingsSummary", " Mono;"); break;
    case CM_STEREO: summary += QCoreApplication::translate("SettingsSummary", " Stereo;"); break;
    case CM_JOINT_STEREO: summary += QCoreApplication::translate("SettingsSummary", " Joint Stereo;"); break;
    case CM_DUAL_CHANNEL: summary += QCoreApplication::translate("SettingsSummary", " Dual Channel;"); break;
    default: break;
    }
    return summary;
}
