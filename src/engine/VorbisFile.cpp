#include "VorbisFile.h"

#include "SystemFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

VorbisFile::~VorbisFile()
{
    if (m_open)
        ov_clear(&m_vf);
    if (m_selected)
        std::fclose(m_selected);
    m_selection.reset();
    if (m_file)
        std::fclose(m_file);
}

std::vector<unsigned char> VorbisFile::ReadTail()
{
    // An Ogg page is at most 27 + 255 + 255 * 255 bytes long.
    constexpr std::int64_t kMaxPage = 27 + 255 + 255 * 255;
    const std::int64_t size = m_source.Length();
    const std::int64_t start = std::max<std::int64_t>(0, size - kMaxPage);
    if (size < 0 || !m_source.Seek(start, SEEK_SET))
        return {};
    std::vector<unsigned char> tail(std::size_t(size - start));
    if (m_source.Read(tail.data(), tail.size()) != tail.size())
        return {};
    return tail;
}

VorbisFile::OpenResult VorbisFile::Open(const QString& path)
{
    return OpenWith(path, ov_open_callbacks);
}

VorbisFile::OpenResult VorbisFile::OpenHeaders(const QString& path)
{
    return OpenWith(path, ov_test_callbacks);
}

VorbisFile::OpenResult VorbisFile::OpenWith(const QString& path, OpenFunction open)
{
    m_file = OpenRegularReadStream(path);
    if (!m_file)
        return OpenResult::CannotOpenFile;
    // A multiplexed file is read as its first Vorbis stream alone.
    m_selection = std::make_unique<OggStreamSelection>(m_file);
    std::FILE* stream = m_file;
    if (m_selection->Filtered()) {
        m_selected = m_selection->OpenStream();
        if (!m_selected)
            return OpenResult::CannotOpenFile;
        stream = m_selected;
    }
    if (m_source.Prepare(stream) == OggVorbisSource::Layout::Refused)
        return OpenResult::Refused;
    if (open(&m_source, &m_vf, nullptr, 0, OggVorbisSource::Callbacks()) < 0) {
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
    const std::int64_t position = m_source.Tell();
    const std::vector<unsigned char> tail = ReadTail();
    if (position < 0 || !m_source.Seek(position, SEEK_SET))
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
