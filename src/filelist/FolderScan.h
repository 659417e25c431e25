#pragma once
// Finding the audio files of a folder, and of its sub-folders when asked. Names are read as
// the system stores them (bytes): one that is not valid UTF-8 is found like any other, its
// bytes kept in the path (FileNameCodec.h).
//
// Threads: reentrant; call from any thread.

#include <QList>
#include <QStringList>

#include <functional>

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

// How a scan that reports as it goes is watched and stopped.
struct ScanControl {
    // Asked before each folder and each of its entries: true ends the scan at once.
    std::function<bool()> stop;
    // A folder is about to be read (first `folder` itself, then each sub-folder).
    std::function<void(const QString& folder)> entering;
};

// The same scan, handing each file to `found` as soon as its folder has been read, in
// ScanFolder's order, so that a scan of many folders can be watched and stopped between any two
// of them. False when `control.stop` ended it (a folder left half read reports nothing).
bool ScanFolderEach(const QString& folder, bool recursive, const QStringList& extensions,
                    const std::function<void(const QString& path)>& found, const ScanControl& control = {},
                    QList<ScanProblem>* problems = nullptr);
