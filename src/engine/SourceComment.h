#pragma once
// The whole Vorbis comment of a source, read when its job opens the source: every field with
// every value, the pictures among them, as the bytes the file holds.
//
// Threads: reentrant.

#include <QByteArray>
#include <vector>

struct vorbis_comment;

// One "NAME=value" entry of a Vorbis comment.
struct CommentEntry {
    QByteArray name;  // upper-cased (field names are ASCII and compare case-insensitively)
    QByteArray value; // as stored: UTF-8 text, or base64 for the picture fields
};
using CommentEntries = std::vector<CommentEntry>;

// The entries of `comment` (as libvorbis holds it) in their order; entries without "=" or
// without a name are left out.
CommentEntries CommentEntriesOf(const vorbis_comment& comment);
