#pragma once
// Replacing a small file's whole contents so that the old file stays exactly as it was unless
// the new contents reached the disk completely: settings files, which a full disk, a read-only
// folder or a crash must never leave empty or cut.
//
// The contents are written into a new file beside the target (a hidden name starting with
// ".<name>."), each write, the flush to the disk and the close checked, and only then renamed
// over the target. After a crash the target is the old file or the new one, each whole. A failure removes the new file.
// A target that is a symbolic link is replaced where the link points, so the link stays.
//
// Threads: reentrant; call from any thread (two threads must not replace the same file at
// once: the later rename wins).

#include <QByteArray>
#include <QString>

// Writes `contents` as the file `path` (its folder must exist). Returns 0, or the errno of the
// step that failed, with the old file (or its absence) unchanged. An existing file keeps its
// permission bits (and, for the superuser, its owner); a new one gets 0666 less the umask. A
// target that exists but carries no write permission at all counts as read-only (EACCES), even
// for the superuser, whom the system would let through.
int ReplaceFileContents(const QString& path, const QByteArray& contents);
