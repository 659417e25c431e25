#pragma once
// File names as the system stores them: bytes. Most are UTF-8; a name that is not (written
// under a Latin-1 locale, copied from an old disc) must still be found again from its QString.
// Bytes that are not part of valid UTF-8 travel in the QString as lone low surrogates
// U+DC80..U+DCFF, one per byte (the "surrogateescape" scheme), so that every name survives
// the round trip DecodeFileName -> EncodeFileName unchanged. Valid UTF-8 never decodes to such
// a surrogate, so the scheme cannot be confused with a real character.
//
// Qt's own file classes encode with QFile::encodeName, which cannot carry those bytes: code that
// must reach a name which may not be UTF-8 passes EncodeFileName's bytes to the system itself.
//
// Threads: reentrant; call from any thread.

#include <QByteArray>
#include <QString>

// The bytes of a path: UTF-8, with each escaped byte put back as it was. A lone surrogate that
// is not an escaped byte (none comes from DecodeFileName) becomes "?", as Qt encodes it.
QByteArray EncodeFileName(const QString& path);

// The QString of a path's bytes: UTF-8 decoded, every byte outside valid UTF-8 escaped.
QString DecodeFileName(const QByteArray& bytes);
QString DecodeFileName(const char* bytes);

// True when the path holds escaped bytes (its name is not valid UTF-8).
bool HasEscapedBytes(const QString& path);

// The path as a person reads it: every escaped byte shown as U+FFFD, as file managers do.
QString DisplayFileName(const QString& path);
