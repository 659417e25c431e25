#pragma once
// The file-name pattern of the MP3s: text with fields in braces, such as
// "{artist}/{album}/{track} {title}", expanded for one source into a relative path. A "/" in the
// pattern makes sub-folders. A pure function of its inputs (no file system, no settings), so that
// anything may be fed to it: it gives a path or an error, never anything else.
//
// Fields: {name} the source's name without its extension, {artist}, {albumartist}, {album},
// {title}, {track} (the number before any "/", at least two digits), {disc} (the number before
// any "/"), {date}, {year} (the first four digits in a row of the date), {genre}; names match
// without regard to case. In the values, "/", control characters and the characters that FAT
// and exFAT refuse (\ : * ? " < > |) become "_", and leading and trailing dots and spaces go.
// A field that is then empty gives "Unknown Artist", "Unknown Album Artist", "Unknown Album",
// "Unknown Genre", "Unknown Date", "Unknown Year", "Unknown Name"; an empty title gives the
// source's name, an empty track "00" and an empty disc "0". The pattern's own text stays as
// written. Each name of the path is cut, never inside a character, to fit the byte limit (the
// last one with the extension). The error texts are in the language of the application's
// translators (the desktop program's Options dialog); quillvane-cli installs none, so its stay
// English. The "Unknown ..." values are file names and never translated.
//
// Threads: reentrant; call from any thread.

#include <QString>
#include <QStringList>

// What the fields are made from: the source's name (without its extension) and its tag texts.
struct NameFields {
    QString name;
    QString artist, albumArtist, album, title, track, disc, date, genre;
};

struct ExpandedName {
    QString path;  // relative, names joined by "/", the last one ending in the extension
    QString error; // why the pattern cannot be used; when set, path is empty
};

// The field names as written in a pattern ("{artist}", ...), in the order above.
const QStringList& NamePatternFields();

// Why `pattern` cannot be used ("unknown field {foo}", "a \"{\" without its \"}\"", an empty
// or "."/".." name, a control character), or empty when it can. The empty pattern can: it means
// the source's own name, which the caller makes itself.
QString NamePatternError(const QString& pattern);

// The relative path that `pattern` (not empty) makes of `fields`, with `extension` (".mp3")
// after the last name and each name cut to `maxNameBytes` bytes of UTF-8 (escaped bytes of a
// name, FileNameCodec.h, count one each).
ExpandedName ExpandNamePattern(const QString& pattern, const NameFields& fields,
                               const QString& extension = QStringLiteral(".mp3"), int maxNameBytes = 255);
