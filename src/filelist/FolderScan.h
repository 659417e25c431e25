#pragma once
// Finding the audio files of a folder, and of its sub-folders when asked. Names are read as
// the system stores them (bytes): one that is not valid UTF-8 is found like any other, its
// bytes kept in the path (FileNameCodec.h).
//
// Threads: reentrant; call from any thread.

#include <QList>
#include <QStringList>

// The extensions a folder scan takes: Ogg Vorbis as ".ogg" and as ".oga".
QStringList ScannedExtensions();

// A folder that could not be read to its end, and the errno that says why.
struct ScanProblem {
    QString folder;
    int error = 0;
};

// The regular files of `folder` whose upper-case extension is one of `extensions`, sorted by
// name, hidden ones included; with `recursive`, followed by those of each sub-folder in name
// order, depth first. Symbolic links to folders are not followed, so a link cycle cannot
// trap the scan; FIFOs, sockets and devices are never listed. Each folder that cannot be read
// is added to `problems` (when given) and the scan goes on with the others.
QStringList ScanFolder(const QString& folder, bool recursive, const QStringList& extensions = ScannedExtensions(),
                       QList<ScanProblem>* problems = nullptr);
