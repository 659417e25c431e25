#pragma once
// An Ogg Vorbis file as libvorbisfile and TagLib read it: the file's own bytes, or, when its
// comment header holds more than the program keeps (CommentBudget: pictures, over-long or too
// many texts), the file with that header replaced by one that holds only what is kept. The
// libraries read a whole comment header into memory, several times over; through this source
// they never see more of it than the budget allows, and a picture's bytes are never read.
//
// Prepare walks the first logical Vorbis stream's header pages itself (page headers, the
// comment field by field, the setup header's length) without reading what it leaves out. The
// rewritten header keeps the stream's serial number and first page number and the setup header
// as it was; the audio pages follow unchanged. A file laid out in a way the walk does not
// follow is passed on as it is, unless its comment header is already known to be larger than
// the budget: then it is refused, since reading it would take that much memory.
//
// Threads: one object, with its file, belongs to one thread at a time.

#include "SourceLimits.h"

#include <vorbis/vorbisfile.h>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

class OggVorbisSource {
public:
    explicit OggVorbisSource(CommentBudget::Pictures pictures = CommentBudget::Pictures::LeftOut) : m_budget(pictures)
    {
    }

    enum class Layout {
        Plain,     // the file as it is
        Rewritten, // the comment header replaced by the part kept
        Refused,   // a header too large to read (RefusalReason)
    };

    // Largest setup header read: real ones take a few KiB, even for 255 channels.
    static constexpr std::int64_t kSetupLimit = 16 << 20;

    // Scans the file (not owned, kept open by the caller for this object's life) and sets up
    // the stream the libraries read; afterwards the stream is at its start.
    Layout Prepare(std::FILE* file);
    Layout GetLayout() const { return m_layout; }
    // Why the file was refused, in the style of a skip reason ("its setup header is ...").
    const QString& RefusalReason() const { return m_refusal; }
    // What the scan cut or left out of the comment (empty for a plain file).
    const CommentBudget& Budget() const { return m_budget; }

    // The stream, as stdio calls behave: Read returns the bytes read (0 at the end or on an
    // error), Seek false when the position is not reachable.
    std::size_t Read(void* destination, std::size_t bytes);
    bool Seek(std::int64_t offset, int whence);
    std::int64_t Tell() const { return m_position; }
    std::int64_t Length() const;

    // libvorbisfile's callbacks for a datasource that is an OggVorbisSource (no close).
    static ov_callbacks Callbacks();

    // Reads up to `bytes` bytes of the file at `offset`, moving the file's position only when
    // it is not there already (seeking drops stdio's buffer). Returns the count read.
    struct FileCursor {
        std::FILE* file = nullptr;
        std::int64_t position = -1; // where the FILE stands, -1 when unknown
        std::size_t Read(std::int64_t offset, void* destination, std::size_t bytes);
    };

private:
    // One stretch of the stream: bytes of the file from `fileOffset`, or of m_pages.
    struct Piece {
        std::int64_t start;      // position in the stream
        std::int64_t length;     // -1: up to the file's end
        std::int64_t fileOffset; // -1: from m_pages, at pagesOffset
        std::int64_t pagesOffset = 0;
    };

    Layout Scan();
    void UsePlainFile();

    FileCursor m_file;
    std::int64_t m_fileSize = 0;
    std::int64_t m_position = 0;
    std::vector<Piece> m_pieces;
    std::vector<unsigned char> m_pages; // the rewritten header pages
    Layout m_layout = Layout::Plain;
    QString m_refusal;
    CommentBudget m_budget;
};
