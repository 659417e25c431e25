#include "VorbisFile.h"

#include "SystemFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

VorbisFile::~VorbisFile()
{
    if (m_open)
        ov_clear(&m_vf);
    if (m_file)
        std::fclose(m_file);
}

std::vector<unsigned char> VorbisFile::ReadTail()
{
    // An Ogg page is at most 27 + 255 + 255 * 255 bytes long.
    constexpr long kMaxPage = 27 + 255 + 255 * 255;
    if (std::fseek(m_file, 0, SEEK_END) != 0)
        return {};
    const long size = std::ftell(m_file);
    const long start = std::max(0L, size - kMaxPage);
    if (size < 0 || std::fseek(m_file, start, SEEK_SET) != 0)
        return {};
    std::vector<unsigned char> tail(std::size_t(size - start));
    if (std::fread(tail.data(), 1, tail.size(), m_file) != tail.size())
        return {};
    return tail;
}

VorbisFile::OpenResult VorbisFile::Open(const QString& path)
{
    m_file = OpenRegularReadStream(path);
    if (!m_file)
        return OpenResult::CannotOpenFile;
    if (m_source.Prepare(m_file) == OggVorbisSource::Layout::Refused)
        return OpenResult::Refused;
    if (ov_open_callbacks(&m_source, &m_vf, nullptr, 0, OggVorbisSource::Callbacks()) < 0) {
        ov_clear(&m_vf); // safe after a failed open: the library has zeroed the state
        return OpenResult::NotVorbis;
    }
    m_open = true;
    return OpenResult::Ok;
}

bool VorbisFile::EndsWithStreamEnd()
{
    if (!m_file)
        return false;
    // The library reads through the same stream: put its position back afterwards.
    const long position = std::ftell(m_file);
    const std::vector<unsigned char> tail = ReadTail();
    if (position < 0 || std::fseek(m_file, position, SEEK_SET) != 0)
        return false;

    // Look for the page that ends exactly at the end of the file, from the back.
    for (std::size_t pos = tail.size() >= 27 ? tail.size() - 27 : 0; tail.size() >= 27; --pos) {
        if (std::memcmp(&tail[pos], "OggS", 4) == 0) {
            const std::size_t segments = tail[pos + 26];
            if (pos + 27 + segments <= tail.size()) {
                std::size_t end = pos + 27 + segments;
                for (std::size_t i = 0; i < segments; ++i)
                    end += tail[pos + 27 + i];
                if (end == tail.size())
                    return (tail[pos + 5] & 0x04) != 0; // the end-of-stream flag
            }
        }
        if (pos == 0)
            break;
    }
    return false;
}
