#include "Mp3Bitrates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace {

constexpr std::array<int, 14> kMpeg1 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kMpeg2 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// MPEG-2.5 shares MPEG-2's table, but encoders stop at 64 kbit/s at these low frequencies.
constexpr std::array<int, 8> kMpeg25 = {8, 16, 24, 32, 40, 48, 56, 64};

std::span<const int> LegalBitrates(std::uint32_t sampleRate)
{
    if (sampleRate >= 32000)
        return kMpeg1;
    if (sampleRate >= 16000)
        return kMpeg2;
    return kMpeg25;
}

} // namespace

int NearestLegalBitrateKbps(int kbps, std::uint32_t sampleRate)
{
    int best = 0;
    for (const int legal : LegalBitrates(sampleRate)) // ascending: a tie keeps the lower
        if (best == 0 || std::abs(legal - kbps) < std::abs(best - kbps))
            best = legal;
    return best;
}

QString BitrateAdjustmentNote(int kbps, std::uint32_t sampleRate)
{
    const int legal = NearestLegalBitrateKbps(kbps, sampleRate);
    if (legal == kbps)
        return {};
    return QStringLiteral("%1 kbit/s is not available at %2 Hz; using %3 kbit/s").arg(kbps).arg(sampleRate).arg(legal);
}

int TypicalVbrKbps(int quality)
{
    // LAME's own figures for its -V levels.
    static constexpr std::array<int, 10> kTypical = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};
    return kTypical[std::size_t(std::clamp(quality, 0, 9))];
}
