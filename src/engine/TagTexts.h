#pragma once
// The eight texts of a file's tags that the list shows and the MP3's tags carry, read from the
// Vorbis comment (ARTIST, ALBUM ARTIST or ALBUMARTIST, ALBUM, TRACKNUMBER or TRACK, TITLE,
// GENRE, DATE or YEAR, COMMENT). A plain value: the file list's record and each conversion job
// hold one.

#include <QString>

struct TagTexts {
    QString artist, albumArtist, album, track, title, genre, date, comment;
};
