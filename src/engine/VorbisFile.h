#pragma once
// An Ogg Vorbis file opened for decoding with libvorbisfile; closes itself. The library reads
// it through an OggVorbisSource, so that it never holds more of the comment than is kept.

#include "OggVorbisSource.h"

#include <vorbis/vorbisfile.h>
#include <QString>
#include <cstdio>
#include <vector>

class VorbisFile {
public:
    enum class OpenResult {
        Ok,
        CannotOpenFile,
        NotVorbis,
        Refused, // headers too large to read (RefusalReason)
    };

    VorbisFile() = default;
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Opens `path` read-only (its bytes kept, FileNameCodec.h). Non-regular files (FIFOs,
    // devices) are refused as CannotOpenFile.
    OpenResult Open(const QString& path);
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
    // The file's last bytes, enough for its last Ogg page; empty when they cannot be read.
    std::vector<unsigned char> ReadTail();

    std::FILE* m_file = nullptr;
    OggVorbisSource m_source;
    OggVorbis_File m_vf{};
    bool m_open = false;
};
