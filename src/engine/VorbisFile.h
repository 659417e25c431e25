#pragma once
// An Ogg Vorbis file opened for decoding with libvorbisfile; closes itself.

#include <vorbis/vorbisfile.h>
#include <QString>
#include <cstdio>
#include <vector>

class VorbisFile {
public:
    enum class OpenResult { Ok, CannotOpenFile, NotVorbis };

    VorbisFile() = default;
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Opens `path` read-only (its bytes kept, FileNameCodec.h). Non-regular files (FIFOs,
    // devices) are refused as CannotOpenFile.
    OpenResult Open(const QString& path);
    // The same, reading only the first stream's headers (its comment among them): enough for
    // ov_info and ov_comment of link -1, not for decoding or lengths.
    OpenResult OpenHeaders(const QString& path);
    OggVorbis_File* Handle() { return &m_vf; }

    // True when the file ends with a complete Ogg page that closes its stream. A file cut
    // short ends in a partial page, or in a page without the end-of-stream mark, and
    // libvorbisfile reports that as a normal end. Keeps the stream's read position.
    bool EndsWithStreamEnd();

private:
    using OpenFunction = int (*)(void*, OggVorbis_File*, const char*, long, ov_callbacks);
    OpenResult OpenWith(const QString& path, OpenFunction open);
    // The file's last bytes, enough for its last Ogg page; empty when they cannot be read.
    std::vector<unsigned char> ReadTail();

    std::FILE* m_file = nullptr;
    OggVorbis_File m_vf{};
    bool m_open = false;
};
