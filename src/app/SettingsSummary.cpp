#include "SettingsSummary.h"

#include "engine/Mp3Bitrates.h"

QString SettingsSummary(const ConversionSettings& settings)
{
    if (settings.outputFormat != kOutputFormatMp3)
        return {};
    QString summary = QStringLiteral("MP3:  ");
    const int index = settings.sampleRateIndex;
    if (index > 0 && index < int(kSampleRateTable.size()))
        summary += QString::asprintf(
            "CBR %3d kbps; %5d Hz;",
            NearestLegalBitrateKbps(settings.BitrateKbps(), std::uint32_t(kSampleRateTable[std::size_t(index)])),
            kSampleRateTable[std::size_t(index)]);
    else
        summary += QString::asprintf("CBR %3d kbps; Automatic Frequency;", settings.BitrateKbps());
    switch (settings.channelMode) {
    case CM_AUTOMATIC: summary += QStringLiteral(" Automatic Channel;"); break;
    case CM_MONO: summary += QStringLiteral(" Mono;"); break;
    case CM_STEREO: summary += QStringLiteral(" Stereo;"); break;
    case CM_JOINT_STEREO: summary += QStringLiteral(" Joint Stereo;"); break;
    case CM_DUAL_CHANNEL: summary += QStringLiteral(" Dual Channel;"); break;
    default: break;
    }
    return summary;
}
