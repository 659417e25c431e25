#include "OggStreamSelection.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeaderBytes = 27;
constexpr unsigned char kBeginOfStream = 0x02;

struct PageHeader {
    std::uint32_t serial = 0;
    bool beginning = false;
    std::int64_t length = 0; // header, segment table and body
};

// Reads the page header at the file's position, leaving the position at the page's body;
// false at the end of the file or where no Ogg page starts.
bool ReadPageHeader(std::FILE* file, PageHeader& page)
{
    unsigned char header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes || std::memcmp(header, "OggS", 4) != 0 ||
        header[4] != 0)
        return false;
    const int segments = header[26];
    unsigned char table[255];
    if (std::fread(table, 1, std::size_t(segments), file) != std::size_t(segments))
        return false;
    std::int64_t body = 0;
    for (int i = 0; i < segments; ++i)
        body += table[i];
    page.serial = std::uint32_t(header[14]) | std::uint32_t(header[15]) << 8 | std::uint32_t(header[16]) << 16 |
                  std::uint32_t(header[17]) << 24;
    page.beginning = (header[5] & kBeginOfStream) != 0;
    page.length = kHeaderBytes + segments + body;
    return true;
}

// True when the body at the file's position starts with a Vorbis identification header.
bool BodyIsVorbis(std::FILE* file)
{
    unsigned char start[7];
    return std::fread(start, 1, sizeof start, file) == sizeof start && std::memcmp(start, "\x01vorbis", 7) == 0;
}

ssize_t CookieRead(void* cookie, char* buffer, std::size_t bytes)
{
    return ssize_t(static_cast<OggStreamSelection*>(cookie)->Read(buffer, bytes));
}

int CookieSeek(void* cookie, off64_t* offset, int whence)
{
    auto* selection = static_cast<OggStreamSelection*>(cookie);
    if (selection->Seek(*offset, whence) != 0)
        return -1;
    *offset = selection->Tell();
    return 0;
}

} // namespace

std::FILE* OggStreamSelection::OpenStream()
{
    const cookie_io_functions_t functions = {CookieRead, nullptr, CookieSeek, nullptr};
    m_position = 0;
    return ::fopencookie(this, "rb", functions);
}

OggStreamSelection::OggStreamSelection(std::FILE* file) : m_file(file)
{
    Index();
    m_position = 0;
    std::fseek(m_file, 0, SEEK_SET);
}

void OggStreamSelection::Index()
{
    if (std::fseek(m_file, 0, SEEK_SET) != 0)
        return;
    std::vector<Page> kept;
    std::int64_t offset = 0;   // of the page in the file
    std::int64_t selected = 0; // bytes kept so far
    bool inGroup = false;      // the last page began a stream
    bool chosen = false;       // the current group has a Vorbis stream to keep
    std::uint32_t serial = 0;
    int groups = 0;
    PageHeader page;
    while (ReadPageHeader(m_file, page)) {
        const std::int64_t bodyStart = std::ftell(m_file);
        if (page.beginning) {
            if (!inGroup) { // a new group of streams: the first link, or a later one of a chain
                ++groups;
                chosen = false;
                if (groups == 1)
                    m_firstGroupStreams = 0;
            }
            if (groups == 1)
                ++m_firstGroupStreams;
            if (!chosen && BodyIsVorbis(m_file)) {
                chosen = true;
                serial = page.serial;
            }
        } else if (groups == 1 && inGroup && m_firstGroupStreams == 1) {
            return; // one stream to a group: a plain file, read whole
        }
        inGroup = page.beginning;
        if (chosen && page.serial == serial) {
            kept.push_back({offset, selected, page.length});
            selected += page.length;
        }
        offset += page.length;
        if (bodyStart < 0 || std::fseek(m_file, offset, SEEK_SET) != 0)
            break;
    }
    // Without a Vorbis stream, the decoder is better told by the whole file that it has none.
    if (groups == 0 || m_firstGroupStreams <= 1 || kept.empty())
        return;
    m_pages = std::move(kept);
    m_size = selected;
}

std::int64_t OggStreamSelection::Size() const
{
    if (!Filtered()) {
        const long here = std::ftell(m_file);
        if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
            return -1;
        const long size = std::ftell(m_file);
        std::fseek(m_file, here, SEEK_SET);
        return size;
    }
    return m_size;
}

std::int64_t OggStreamSelection::Tell() const
{
    return Filtered() ? m_position : std::int64_t(std::ftell(m_file));
}

int OggStreamSelection::Seek(std::int64_t offset, int whence)
{
    if (!Filtered())
        return std::fseek(m_file, long(offset), whence);
    const std::int64_t base = whence == SEEK_CUR ? m_position : whence == SEEK_END ? m_size : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || target > m_size)
        return -1;
    m_position = target;
    return 0;
}

std::size_t OggStreamSelection::Read(void* buffer, std::size_t bytes)
{
    if (!Filtered())
        return std::fread(buffer, 1, bytes, m_file);
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < bytes && m_position < m_size) {
        // The page that holds the position: the last one that starts at or before it.
        const auto next = std::upper_bound(
            m_pages.begin(), m_pages.end(), m_position,
            [](std::int64_t position, const Page& page) { return position < page.offset; });
        const Page& page = *(next - 1);
        const std::int64_t within = m_position - page.offset;
        const std::size_t want = std::size_t(std::min<std::int64_t>(page.length - within, std::int64_t(bytes - done)));
        if (std::fseek(m_file, long(page.fileOffset + within), SEEK_SET) != 0)
            break;
        const std::size_t got = std::fread(out + done, 1, want, m_file);
        done += got;
        m_position += std::int64_t(got);
        if (got < want)
            break;
    }
    return done;
}
