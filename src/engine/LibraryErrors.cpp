/*
 * Turns the numeric result codes of libvorbisfile and of the encoder interface into log text: the
 * number, then a short meaning in words. Codes that are not listed fall back to a generic phrase,
 * so any value still yields a readable line. The two functions differ only in their code set and
 * in how number and meaning are joined.
 */
#include "LibraryErrors.h"

#include "EncoderApi.h"

#include <vorbis/codec.h>

QString VorbisErrorText(long code)
{
    const char* meaning = "an unknown decoder error";
    switch (code) {
    case OV_HOLE: meaning = "the file is damaged or cut short"; break;
    case OV_EREAD: meaning = "the file could not be read from its disk"; break;
    case OV_EFAULT: meaning = "the decoder failed inside"; break;
    case OV_EIMPL: meaning = "the stream uses a feature the decoder lacks"; break;
    case OV_EINVAL: meaning = "the stream's headers are damaged"; break;
    case OV_ENOTVORBIS: meaning = "not Vorbis data"; break;
    case OV_EBADHEADER: meaning = "a Vorbis header is damaged"; break;
    case OV_EVERSION: meaning = "a Vorbis version the decoder does not know"; break;
    case OV_ENOTAUDIO: meaning = "not audio data"; break;
    case OV_EBADPACKET: meaning = "a packet of the stream is damaged"; break;
    case OV_EBADLINK: meaning = "a link of the chained stream is damaged"; break;
    case OV_ENOSEEK: meaning = "the file cannot be searched"; break;
    default: break;
    }
    // The chained arg calls fill %1 with the number first, then %2 with the meaning. QLatin1String
    // suits the plain ASCII literals chosen above.
    return QStringLiteral("%1 (%2)").arg(code).arg(QLatin1String(meaning));
}

QString EncoderErrorText(std::uint32_t code)
{
    const char* meaning = "an unknown encoder error";
    switch (code) {
    case BE_ERR_INVALID_FORMAT: meaning = "the encoder does not take this format"; break;
    case BE_ERR_INVALID_FORMAT_PARAMETERS: meaning = "the encoder does not take these settings"; break;
    case BE_ERR_NO_MORE_HANDLES: meaning = "the encoder could not start: out of memory"; break;
    case BE_ERR_INVALID_HANDLE: meaning = "the encoder's stream is not valid"; break;
    case BE_ERR_BUFFER_TOO_SMALL: meaning = "the encoder failed on this audio"; break;
    default: break;
    }
    // This form uses a colon and no parentheses, because the lines that show it enclose it
    // themselves.
    return QStringLiteral("%1: %2").arg(code).arg(QLatin1String(meaning));
}
