#pragma once
// The encoder stage: reads interleaved 32-bit samples from the job's encoderInput ring,
// encodes MP3 through the encoder interface, writes the destination file with its ID3v2 tag,
// audio, Info tag and ID3v1 tag, and keeps the batch's progress counters. Runs on the job's
// encoder thread.

#include "BatchHost.h"
#include "EncoderApi.h"

// The encoder's mode for an output channel count and the user's channel mode.
BeMode Mp3ModeFor(std::uint32_t outputChannels, int channelMode);

// The encoder thread's body: encodes, and removes the file this job created when that failed.
// Never throws.
void EncoderThreadMain(CConversionTask& job, BatchHost& host);

// Encodes the whole stream into job.destinationPath (reserved by the runner, or created here)
// at the job's frequency and the legal bit rate nearest the chosen one (a line says so when
// they differ). Returns true only when the whole file, tags included, was written, flushed and
// closed without an error. On false the reason has been posted with the system's words
// (unless the batch was stopped by someone else) and `created` tells whether this call
// created the destination file (a reserved one belongs to the runner).
bool EncodeMp3(CConversionTask& job, BatchHost& host, bool* created);
