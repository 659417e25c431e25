#pragma once
// The fields of a source's Vorbis comment beyond the job's eight texts, as ID3v2 frames: the
// standard names through TagLib's property map (COMPOSER to TCOM, DISCNUMBER to TPOS, LYRICS
// to USLT, MUSICBRAINZ_TRACKID to UFID, ARRANGER to TIPL, ...), every other name as a TXXX
// frame named by the field (REPLAYGAIN_TRACK_GAIN among them), each with all its values; the
// pictures (METADATA_BLOCK_PICTURE, COVERART with COVERARTMIME) as APIC frames.
//
// Threads: reentrant.

#include "SourceComment.h"

#include <QStringList>

#include <taglib/id3v2tag.h>

// Adds the frames of `entries` to `tag`, which holds the job's frames already. The fields the
// job's eight texts come from are left out; an alternate name that lost to the first one
// (ALBUMARTIST beside ALBUM ARTIST, TRACK beside TRACKNUMBER, YEAR beside DATE) is kept as a
// TXXX frame when its text differs. A field whose frame the tag holds already (ENCODEDBY,
// since TENC names this program) becomes a TXXX frame; empty values are dropped. Pictures of
// the same description get " (2)", " (3)", ... added to it, since a tag holds one picture per
// description. A damaged picture, or a field too large for the tag, is left out with a line
// in `notes`.
void AddCommentFrames(const CommentEntries& entries, TagLib::ID3v2::Tag& tag, QStringList& notes);
