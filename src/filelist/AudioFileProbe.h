#pragma once
// The file probe: fills one AudioFileInfo for a path. Safe on any thread.

#include "AudioFileInfo.h"

#include <QList>
#include <QString>
#include <memory>

#include <taglib/tfilestream.h>

// The whole record for the file at `path`: its type by extension, its size, its audio
// properties and comment, and the bit rate TagLib reports. Never throws, never blocks on
// FIFOs or devices; whatever cannot be converted comes back with `unreadable` set. With
// `anyExtension` (a file the user named), a file that is an Ogg Vorbis stream is probed as
// one whatever its name ends with. The path may carry escaped bytes (FileNameCodec.h).
AudioFileInfo ProbeFile(const QString& path, bool anyExtension = false);

// Fills the audio part of `info` for the file at `path`; `info.type` must be set. Sets
// `unreadable` when the path is not a regular file, cannot be read, is of a type that is not
// probed, or holds no audio.
void ProbeAudioFile(const QString& path, AudioFileInfo& info);

// One "NAME=value" entry of a Vorbis comment.
struct CommentField {
    QString name;  // upper-cased (field names are ASCII and compare case-insensitively)
    QString value; // UTF-8 decoded; each byte outside valid UTF-8 shows as U+FFFD
};
using CommentFields = QList<CommentField>;

// The field of one comment entry's bytes; an entry without "=" gives an empty name.
CommentField ParseCommentField(const QByteArray& entry);

// Copies artist, album artist, album, track, title, genre, date, comment and disc number from
// the comment's fields into `info` and parses the track text into trackNumber and trackTotal. Several values
// of one field are joined by single spaces.
void ReadVorbisComment(const CommentFields& fields, AudioFileInfo& info);

// Opens the file at `path` read-only for TagLib, or returns null when it is not a regular file
// (after following symbolic links) or cannot be opened. Anything else is never opened, so a
// FIFO cannot block the caller.
std::unique_ptr<TagLib::FileStream> OpenRegularFileStream(const QString& path);
