#pragma once
// An MP3 destination reserved for one job, and the hidden temporary file the job writes into.
// The MP3 gets its final name only once it is complete (audio, Info tag, tags), by a rename
// that never replaces a file, so that no file under a final name ever holds a cut stream, even
// after the process is killed or the machine loses power.
//
// The temporary file's name is derived from the final name (TemporaryPathFor), and it is
// created exclusively and locked while it is written: that makes it the final name's
// reservation among all the writers of the folder, in this process and in others. A temporary
// file that nobody holds any more was left by a writer that died; RemoveAbandonedTemporaryFiles
// clears those away.
//
// Paths may carry escaped bytes (FileNameCodec.h); the names made here keep them.
//
// Threads: a ReservedDestination is made and finished (Publish, destruction) by one thread, the
// one that runs the job; the encoder thread writes through OpenStream meanwhile. The free
// functions are reentrant.

#include <QString>
#include <cstdio>
#include <memory>

class ReservedDestination {
public:
    // Reserves the first free name among `path`, "name (2).ext", ... (NumberedPath, fitted to
    // the folder's limits, NameLimitIn): no file has it and no other writer is writing it. Returns
    // null, with *error set to the errno, when no name can be reserved for another reason than
    // being taken.
    static std::unique_ptr<ReservedDestination> Reserve(const QString& path, int* error);

    // Removes the temporary file unless it was published.
    ~ReservedDestination();
    ReservedDestination(const ReservedDestination&) = delete;
    ReservedDestination& operator=(const ReservedDestination&) = delete;

    // The name the MP3 gets when it is published.
    const QString& FinalPath() const { return m_final; }
    const QString& TemporaryPath() const { return m_temporary; }

    // A stream for writing the temporary file, open for reading and writing at its start. Closing
    // it leaves the reservation held. Null with errno set when it cannot be made.
    std::FILE* OpenStream() const;

    // Gives the temporary file the modification time `time` (before Publish, so that the MP3
    // never shows another): 0 or the errno.
    int SetModificationTime(const struct FileTime& time) const;

    // Writes the temporary file's data through to the disk and gives it its final name, never
    // replacing a file: when that name has been taken meanwhile, the next free numbered name
    // (FinalPath() then tells which). Returns 0, or the errno of the step that failed (the
    // temporary file is then still there, and removed with this object).
    int Publish();
    bool Published() const { return m_published; }

    // Removes the temporary file now; true when it is gone.
    bool Discard();

private:
    ReservedDestination(QString requested, int number, int maxNameBytes);

    const QString m_requested; // the path asked for, which numbered names are made from
    int m_number;              // of m_final among the numbered names
    const int m_maxNameBytes;
    QString m_final;
    QString m_temporary;
    int m_fd = -1; // the temporary file, locked; -1 once closed
    bool m_published = false;
    bool m_removed = false;
};

// The hidden temporary name, in the same folder, that reserves `finalPath` while it is written:
// ".quillvane-<16 hex digits>.mp3.part", the digits a hash of the final name.
QString TemporaryPathFor(const QString& finalPath);

// True for a file name that TemporaryPathFor makes.
bool IsTemporaryMp3Name(const QString& name);

// Removes the temporary files in `folder` that no writer holds any more (left by a process that
// was killed or lost its machine); returns how many it removed. Temporary files being written
// stay.
int RemoveAbandonedTemporaryFiles(const QString& folder);
