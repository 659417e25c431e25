#include "SettingsSummary.h"

QString SettingsSummary(const ConversionSettings& settings)
{
    if (settings.outputFormat != kOutputFormatMp3)
        return {};
    QString summary = QStringLiteral("MP3:  ");
    if (settings.encodingMode == kEncodingVbr) {
        const bool valid = settings.vbrQuality >= 0 && settings.vbrQuality <= kMaxQuality;
        summary += QStringLiteral("VBR V%1;").arg(valid ? settings.vbrQuality : kDefaultVbrQuality);
    } else {
        summary += QString::asprintf("CBR %3d kbps;", settings.BitrateKbps());
    }
    const int index = settings.sampleRateIndex;
    if (index > 0 && index < int(kSampleRateTable.size()))
        summary += QString::asprintf(" %5d Hz;", kSampleRateTable[index]);
    else
        summary += QStringLiteral(" Automatic Frequency;");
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
