#pragma once
// The decoder stage: reads the job's Ogg Vorbis file and writes interleaved samples, as the
// encoder takes them (EncoderSample), into the decoded ring. Runs on the job's thread.

#include "JobContext.h"

#include <cmath>
#include <cstdint>

// Frames requested from the library per read.
inline constexpr int kDecodeBlockFrames = 512;

// A float sample in [-1, 1] as a signed 32-bit sample: × 2^31, rounded to nearest (ties to
// even), clamped to the 32-bit range; NaN gives 0.
std::int32_t FloatToSample32(float sample);

// A decoded sample as the encoder takes it: in the 16-bit range (x 32768), at the resolution and
// within the range of a 32-bit sample. Exactly float(FloatToSample32(sample)) / 65536, without
// the detour through an integer and a rounding call for every sample: x 2^31 is exact in float,
// and only values below 2^23 after scaling have bits below the integer to round away.
inline float EncoderSample(float sample)
{
    constexpr float kScale31 = 2147483648.0f;
    constexpr float kRoundingOffset = 8388608.0f; // 2^23: adding it rounds to an integer, ties to even
    if (std::isnan(sample))
        return 0.0f;
    const float scaled = sample * kScale31;
    if (scaled >= kScale31)
        return 32768.0f;
    if (scaled <= -kScale31)
        return -32768.0f;
    const float magnitude = std::fabs(scaled);
    if (magnitude >= kRoundingOffset)
        return scaled * (1.0f / 65536.0f);
    const float rounded = (magnitude + kRoundingOffset) - kRoundingOffset;
    // A value that rounds to zero is +0, as the integer's 0 is.
    return (scaled < 0 && rounded != 0 ? -rounded : rounded) * (1.0f / 65536.0f);
}

// An encoder sample (EncoderSample, or a 32-bit sample / 65536) as a 32-bit sample again, for
// libsox: exact for every value the decoder writes.
inline std::int32_t Sample32FromEncoderSample(float sample)
{
    const float scaled = sample * 65536.0f;
    if (scaled >= 2147483648.0f)
        return 2147483647;
    if (scaled <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(scaled);
}

// Decodes the job's source into its decoded ring. Returns true when the stream was read to its
// end or the batch was stopped by someone else, false when this stage failed (it has then
// posted the error and stopped the batch).
bool DecodeOggVorbis(JobContext& job);
