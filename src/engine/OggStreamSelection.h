#pragma once
// The bytes of an Ogg file that libvorbisfile reads: the whole file, or, when the file
// multiplexes several logical streams (a group of beginning-of-stream pages at its start, as in
// a file with a Vorbis track beside a Theora or a second Vorbis stream), only the pages of the
// first Vorbis stream of each group. libvorbisfile decodes one stream and loses its place among
// the pages of others; through this selection it sees a plain Ogg Vorbis file.
//
// Threads: one object per open file, used by the thread that reads it.

#include <cstdint>
#include <cstdio>
#include <vector>

class OggStreamSelection {
public:
    // Looks at `file` (positioned anywhere; read from its start): when it multiplexes, indexes
    // the pages of the streams to keep. The file stays owned by the caller and must outlive
    // this object.
    explicit OggStreamSelection(std::FILE* file);

    // True when some pages of the file are left out.
    bool Filtered() const { return !m_pages.empty(); }
    // The number of logical streams in the file's first group (1 for a plain file).
    int StreamsInFirstGroup() const { return m_firstGroupStreams; }

    // The selected bytes as a stdio stream of their own (fopencookie), for readers that take a
    // FILE; null with errno set when it cannot be made. Closing it leaves this object and the
    // file as they are; it must be closed before this object goes.
    std::FILE* OpenStream();

    // The selected bytes as one stream, in the shape of stdio's calls.
    std::size_t Read(void* buffer, std::size_t bytes);
    // `whence` is SEEK_SET, SEEK_CUR or SEEK_END; 0, or -1 for a position out of range.
    int Seek(std::int64_t offset, int whence);
    std::int64_t Tell() const;
    std::int64_t Size() const;

private:
    struct Page {
        std::int64_t fileOffset; // where the page starts in the file
        std::int64_t offset;     // where it starts in the selected bytes
        std::int64_t length;
    };

    // Reads the file's pages from its start and keeps those of the chosen streams.
    void Index();

    std::FILE* m_file;
    std::vector<Page> m_pages; // empty: the whole file
    std::int64_t m_size = 0;   // of the selected bytes, when filtered
    std::int64_t m_position = 0;
    int m_firstGroupStreams = 1;
};
