#pragma once
// The decoder stage: reads the job's Ogg Vorbis file and writes interleaved samples, as the
// encoder takes them (EncoderSample), into the decoded ring. Runs on the job's thread.

#include "JobContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

class VorbisFile;

// Frames requested from the library per read.
inline constexpr int kDecodeBlockFrames = 512;

// A float sample in [-1, 1] as a signed 32-bit sample: × 2^31, rounded to nearest (ties to
// even), clamped to the 32-bit range; NaN gives 0.
std::int32_t FloatToSample32(float sample);

// A decoded sample as the encoder takes it: in the 16-bit range (x 32768), at the resolution and
// within the range of a 32-bit sample. Exactly float(FloatToSample32(sample)) / 65536, without
// the detour through an integer and a rounding call for every sample: x 2^31 is exact in float,
// and only values below 2^23 after scaling have bits below the integer to round away. Written
// without branches, so that a loop over it becomes vector code (EncoderSamples).
inline float EncoderSample(float sample)
{
    constexpr float kScale31 = 2147483648.0f;
    constexpr float kRoundingOffset = 8388608.0f;          // 2^23: adding it rounds to an integer, ties to even
    const float number = sample == sample ? sample : 0.0f; // NaN gives 0
    const float scaled = std::min(std::max(number * kScale31, -kScale31), kScale31);
    const float magnitude = std::fabs(scaled);
    const float roundedSmall = (magnitude + kRoundingOffset) - kRoundingOffset;
    const float rounded = magnitude < kRoundingOffset ? roundedSmall : magnitude;
    // Adding +0 makes a value that rounds to zero +0, as the integer's 0 is.
    return (std::copysign(rounded, scaled) + 0.0f) * (1.0f / 65536.0f);
}

// EncoderSample of `count` samples of `in`, into `out`.
void EncoderSamples(const float* in, float* out, std::size_t count);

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

// Opens the job's source for decoding and, when the task writes the comment's tags, keeps the
// whole comment of its first stream in job.sourceComment (with sourceCommentNotes): the one
// reading of the file in a job. Runs on the job's thread before any stage thread starts.
// Nothing when the source cannot be decoded (the job has then failed with the reason).
std::unique_ptr<VorbisFile> OpenOggVorbisSource(JobContext& job);

// Decodes the opened source `vf` into the job's decoded ring. Returns true when the stream was
// read to its end or the batch was stopped by someone else, false when this stage failed (it
// has then posted the error and stopped the batch).
bool DecodeOggVorbis(JobContext& job, VorbisFile& vf);
