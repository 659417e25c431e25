#pragma once
// The source's tags as the ID3v1 and ID3v2 tags of its MP3. The tags are rendered in memory
// before the audio is encoded, and the encoder writes them with the audio, checking every
// write: the ID3v2 tag before the first audio frame, the ID3v1 tag after the last.
//
// Threads: RenderMp3Tags may run on several threads at once (it only reads its arguments);
// the ID3v2 tags are built one at a time, under a lock of its own.

#include "ConversionTask.h"
#include "SourceComment.h"

#include <QByteArray>
#include <QStringList>

// Written into every MP3 as the encoder (TENC) text, after the program's name.
inline constexpr char kProductUrl[] = "https://quillvane.example.org/";

struct Mp3TagBytes {
    // ID3v2 in the job's version: the frames of the job's non-empty texts, the comment, TENC,
    // then the frames of the source's other comment fields and its pictures.
    QByteArray id3v2;
    QByteArray id3v1;  // 128 bytes; text outside Latin-1 becomes "?", one per character
    QStringList notes; // what was left out of the tags, and why (for the job's log)
};

// Both tags when the source has a Vorbis comment, else none (both empty). The eight texts come
// from the job; `comment` is the source's whole comment, whose other fields and pictures go
// into the ID3v2 tag only (Id3v2CommentFrames.h). Each frame keeps its whole text; only
// ID3v1's one-byte track and its year take the text's leading number, and stay unset when
// there is none (or the track does not fit its byte). Version 2.3 is adapted as
// Id3v23Frames.h says.
Mp3TagBytes RenderMp3Tags(const CConversionTask& job, const CommentEntries& comment);
