#pragma once
// The source's tag texts as the ID3v1 and ID3v2 tags of its MP3. The tags are rendered in
// memory before the audio is encoded, and the encoder writes them with the audio, checking
// every write: the ID3v2 tag before the first audio frame, the ID3v1 tag after the last.
//
// Threads: reentrant; RenderMp3Tags only reads the job.

#include "ConversionTask.h"

#include <QByteArray>

// Written into every MP3 as the encoder (TENC) text, after the program's name.
inline constexpr char kProductUrl[] = "https://quillvane.example.org/";

struct Mp3TagBytes {
    QByteArray id3v2; // ID3v2.4: the frames of every non-empty text, the comment and TENC
    QByteArray id3v1; // 128 bytes; text outside Latin-1 becomes "?", one per character
};

// Both tags when the source has a Vorbis comment, else none (both empty). Each frame keeps
// its whole text; only ID3v1's one-byte track and its year take the text's leading number,
// and stay unset when there is none (or the track does not fit its byte).
Mp3TagBytes RenderMp3Tags(const CConversionTask& job);
