#pragma once
// The one-line summary of the conversion settings that the status line shows (and the options
// dialog and the command line may show too).
//
// Threads: reentrant; call from any thread.

#include "engine/ConversionSettings.h"

#include <QString>

// "MP3:  CBR 128 kbps; 44100 Hz; Joint Stereo;" and the like: the bit rate ("%3d": the one the
// encoder really uses, the nearest legal one at a chosen frequency that lacks the chosen; or
// "VBR V2;" with its quality for variable bit rate), the
// frequency ("%5d Hz;", or "Automatic Frequency;") and the channel mode (" Automatic Channel;",
// " Mono;", " Stereo;", " Joint Stereo;", " Dual Channel;", nothing for another value). Empty
// unless the output format is MP3. An index outside its table reads as its default (128 kbit/s,
// automatic frequency); no table is read outside its bounds.
QString SettingsSummary(const ConversionSettings& settings);
