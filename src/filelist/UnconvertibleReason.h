#pragma once
// Why a file that the probe found unreadable cannot be converted, in words for the log, the
// report and the failed-files list: "the file no longer exists", "not a regular file",
// "cannot be read: Permission denied", "not Ogg Vorbis: Ogg Opus", "not Ogg Vorbis: not an Ogg
// file", "damaged Ogg Vorbis headers", "no audio in it", ...
//
// Threads: reentrant; call from any thread. Reads the file's first bytes and, for an Ogg
// Vorbis stream, its headers: call it for the few files that are left out, not for every row.

#include <QString>

QString UnconvertibleReason(const QString& path);

// The kind of stream that starts with `head` (the file's first bytes) when it is not Ogg
// Vorbis: "Ogg Opus", "Ogg FLAC", "MP3", "not an Ogg file", ...; empty for Ogg Vorbis.
QString OtherStreamKind(const QByteArray& head);
