#pragma once
// An Ogg Vorbis file opened for decoding with libvorbisfile; closes itself. The library reads
// it through an OggVorbisSource, so that it never holds more of the comment than is kept, and,
// for a file that multiplexes several streams, through an OggStreamSelection of its first
// Vorbis stream below that.
//
// Threads: one object per thread that reads the file.

#include "OggStreamSelection.h"
#include "OggVorbisSource.h"

#include <vorbis/vorbisfile.h>
#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

class VorbisFile {
public:
    enum class OpenResult {
        Ok,
        CannotOpenFile,
        NotVorbis,
        Refused, // headers too large to read (RefusalReason)
    };

    // `pictures`: whether the comment's pictures reach the library (CommentBudget).
    explicit VorbisFile(CommentBudget::Pictures pictures = CommentBudget::Pictures::LeftOut) : m_source(pictures) {}
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Opens `path` read-only (its bytes kept, FileNameCodec.h). Non-regular files (FIFOs,
    // devices) are refused as CannotOpenFile; headers too large to read as Refused. A file that multiplexes several
    // streams is read as its first Vorbis stream (OggStreamSelection).
    OpenResult Open(const QString& path);
    // The same, reading only the first stream's headers (its comment among them): enough for
    // ov_info and ov_comment of link -1, not for decoding or lengths.
    OpenResult OpenHeaders(const QString& path);
    OggVorbis_File* Handle() { return &m_vf; }
    // The stream the library reads (after an Open that did not fail with CannotOpenFile):
    // other readers of the same file, TagLib among them, read it too.
    OggVorbisSource& Source() { return m_source; }
    // Why Open refused the file ("its setup header is larger than 16 MiB").
    const QString& RefusalReason() const { return m_source.RefusalReason(); }

    // True when the file ends with a complete Ogg page that closes its stream. A file cut
    // short ends in a partial page, or in a page without the end-of-stream mark, and
    // libvorbisfile reports that as a normal end. Keeps the stream's read position.
    bool EndsWithStreamEnd();

private:
    using OpenFunction = int (*)(void*, OggVorbis_File*, const char*, long, ov_callbacks);
    OpenResult OpenWith(const QString& path, OpenFunction open);
    // The last bytes the library reads, enough for their last Ogg page; empty when they cannot
    // be read.
    std::vector<unsigned char> ReadTail();

    std::FILE* m_file = nullptr;
    std::unique_ptr<OggStreamSelection> m_selection; // the streams kept of m_file
    std::FILE* m_selected = nullptr;                 // m_selection as a stream, when it filters
    OggVorbisSource m_source;                        // what the library reads
    OggVorbis_File m_vf{};
    bool m_open = false;
};
