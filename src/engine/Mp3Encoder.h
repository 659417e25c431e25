#pragma once
// The encoder stage: reads interleaved samples (in the 16-bit range) from the job's
// encoderInput ring, encodes MP3 through the job's encoder interface, writes the destination's
// temporary file with its ID3v2 tag, audio, Info tag and ID3v1 tag, and keeps the job's and the
// batch's progress counters. Runs on the job's encoder thread.

#include "EncoderApi.h"
#include "JobContext.h"

// The encoder's mode for an output channel count and the user's channel mode.
BeMode Mp3ModeFor(std::uint32_t outputChannels, int channelMode);

// The encoder thread's body: encodes, and marks the job complete when the whole file was
// written. Never throws.
void EncoderThreadMain(JobContext& job);

// Encodes the whole stream (open, stream, finish) into the job's reserved destination (its temporary file) at the
// task's frequency, channel mode and algorithm quality: at the legal bit rate nearest the
// task's (a line says so when they differ), or at the task's VBR quality. Returns true only when the whole file, tags
// included, was written, flushed and closed without an error. On false the reason has been posted with the system's
// words (unless the batch was stopped by someone else); the destination removes its file.
bool EncodeMp3(JobContext& job);
