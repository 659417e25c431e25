#pragma once
// The per-user profile: window placements, list layout and other view state, in sections and
// entries, kept in $XDG_CONFIG_HOME/Tessaloom Corporation/<executable's base name>.conf (where
// QSettings keeps a native profile on Linux, and in its format: ProfileFile.h). Binary values are
// kept byte for byte.
//
// Every write reads the file, changes the one entry and replaces the whole file atomically
// (engine/FileReplace.h): a full disk or a read-only file or folder leaves the old file exactly
// as it was, and the write reports the system's reason. A file that exists but cannot be read
// is never overwritten. Between BeginBatch and Commit the writes are collected and the file is
// replaced once, at Commit (closing saves several values: one flush to the disk, not one each).
//
// Threads: use it on the GUI thread (two threads writing the profile at once could lose an
// entry).

#include "ProfileFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

class ProfileStore {
public:
    // An empty entry name is kept under this key of its section (QSettings refuses empty keys).
    static constexpr const char* kEmptyEntryKey = "PlacementKind";

    // The profile's file.
    static QString FilePath();

    std::optional<QByteArray> ReadBinary(const QString& section, const QString& entry) const;
    bool WriteBinary(const QString& section, const QString& entry, const QByteArray& value);
    std::optional<int> ReadInt(const QString& section, const QString& entry) const;
    bool WriteInt(const QString& section, const QString& entry, int value);

    // From here on, writes (and reads) go to the profile as read now, kept by this object; the
    // writes report success and Commit writes them all. Writes not committed are dropped.
    void BeginBatch();
    // Writes what the batch changed; false (see ErrorText) when the file could not be read at
    // BeginBatch or cannot be written now. Ends the batch.
    bool Commit();

    // Why the last write of this object failed: "<file>: <the system's reason>"; empty while none
    // has.
    const QString& ErrorText() const { return m_error; }

private:
    template <typename Change>
    bool Write(const Change& change);
    bool Fail(const QString& reason);

    QString m_error;
    bool m_batching = false;
    std::optional<ProfileFile> m_batch; // nothing while batching: the file could not be read
    QString m_batchError;
};
