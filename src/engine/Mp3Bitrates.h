#pragma once
// The constant bit rates that MP3 allows at each sampling frequency. The frequency fixes the
// MPEG version: MPEG-1 at 32000, 44100 and 48000 Hz (32 to 320 kbit/s), MPEG-2 at 16000,
// 22050 and 24000 Hz (8 to 160 kbit/s), MPEG-2.5 at 8000, 11025 and 12000 Hz (8 to 64 kbit/s).
// The encoder always writes the job's frequency; a bit rate that its version lacks gives way
// to the nearest one it has.
//
// Threads: reentrant; call from any thread.

#include <QString>
#include <cstdint>

// The legal bit rate nearest to `kbps` at `sampleRate`, kbit/s; of two equally near ones the
// lower. (Every bit rate the settings offer is legal or outside its version's range, so a tie
// cannot arise from them.)
int NearestLegalBitrateKbps(int kbps, std::uint32_t sampleRate);

// "128 kbit/s is not available at 11025 Hz; using 64 kbit/s" when `kbps` is not legal at
// `sampleRate`, else an empty text.
QString BitrateAdjustmentNote(int kbps, std::uint32_t sampleRate);

// The typical average bit rate of LAME's VBR at `quality` (0 best .. 9 smallest) for stereo
// music at 44100 Hz, kbit/s: 245 at 0, 190 at 2, 130 at 5, 65 at 9. A quality outside 0..9
// counts as the nearest end.
int TypicalVbrKbps(int quality);
