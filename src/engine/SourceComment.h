#pragma once
// The whole Vorbis comment of a source, read when its job runs: every field with every value,
// the pictures among them, as the bytes the file holds.
//
// Threads: reentrant.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One "NAME=value" entry of a Vorbis comment.
struct CommentEntry {
    QByteArray name;  // upper-cased (field names are ASCII and compare case-insensitively)
    QByteArray value; // as stored: UTF-8 text, or base64 for the picture fields
};
using CommentEntries = std::vector<CommentEntry>;

// The entries of the comment of the first Vorbis stream of the file at `path` (escaped bytes
// allowed, FileNameCodec.h), in their order; entries without "=" or without a name are left
// out. Reads the stream's headers only. Nothing when the file cannot be read or holds no
// Ogg Vorbis stream. What was cut or left out to bound the memory (SourceLimits.h), pictures
// among it, is told in *notes.
std::optional<CommentEntries> ReadSourceComment(const QString& path, QStringList* notes);
