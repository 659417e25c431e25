#pragma once
// The codes that the decoding and encoding libraries give, with what they mean in words, for
// the log lines that show them: "Fatal read error: -3 (the file is damaged or cut short)".
//
// Threads: reentrant.

#include <QString>
#include <cstdint>

// A libvorbisfile result code (OV_HOLE, OV_EBADLINK, ...) and its meaning: "-3 (the file is
// damaged or cut short)".
QString VorbisErrorText(long code);

// A result code of the encoder interface (EncoderApi.h) and its meaning: "2: the encoder does
// not take these settings", for lines that show it in parentheses.
QString EncoderErrorText(std::uint32_t code);
