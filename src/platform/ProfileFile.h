#pragma once
// The profile's file format: Qt's INI dialect (the one QSettings writes), so that a profile
// written by an earlier version, or by QSettings itself, reads the same, and QSettings reads
// what this class writes.
//
// Keys are paths "section/entry"; the section is the part before the first '/'. In the file a
// section is a "[name]" line and an entry a "name=value" line, both escaped as Qt does ("/" as
// "\", other characters outside letters, digits, "_", "-" and "." as %XX or %UXXXX). A byte value
// is stored as @ByteArray(...) with C-style escapes, an integer as its decimal digits. Values
// this class does not change are written back exactly as they were read; comments are not kept
// (as QSettings does not keep them).
//
// Threads: a plain value type; one object per thread.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class ProfileFile {
public:
    // Reads the bytes of a profile file; whatever cannot be understood is skipped.
    static ProfileFile Parse(const QByteArray& bytes);
    // The file's bytes.
    QByteArray Serialize() const;

    // The value under `key` (as QSettings would give it): nothing when the key is missing, or when
    // its value is a list (unquoted commas) rather than one value.
    std::optional<QByteArray> Binary(const QString& key) const;
    std::optional<int> Int(const QString& key) const;

    void SetBinary(const QString& key, const QByteArray& value);
    void SetInt(const QString& key, int value);

    // Escaping, exposed for tests.
    static QByteArray EscapedKey(const QString& key);
    static QString UnescapedKey(const QByteArray& key);
    static QByteArray EscapedBytes(const QByteArray& value);

private:
    struct Entry {
        QString key;         // the whole key, "section/entry" (a key without section has no '/')
        QByteArray rawValue; // the value's text as it stands in the file
    };

    // The decoded value of a raw text: the string, or nothing for a list.
    static std::optional<QString> DecodedValue(const QByteArray& raw);
    Entry* Find(const QString& key);
    const Entry* Find(const QString& key) const;
    void SetRaw(const QString& key, QByteArray raw);

    std::vector<Entry> m_entries; // in the file's order
};
