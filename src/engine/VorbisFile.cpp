#include "VorbisFile.h"

#include "SystemFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

VorbisFile::~VorbisFile()
{
    if (m_open)
        ov_clear(&m_vf);
    m_selection.reset();
    if (m_file)
        std::fclose(m_file);
}

namespace {

// libvorbisfile's reads, through the selection of the file's bytes.
std::size_t ReadSelected(void* buffer, std::size_t size, std::size_t count, void* source)
{
    return size == 0 ? 0 : static_cast<OggStreamSelection*>(source)->Read(buffer, size * count) / size;
}

int SeekSelected(void* source, ogg_int64_t offset, int whence)
{
    return static_cast<OggStreamSelection*>(source)->Seek(offset, whence);
}

long TellSelected(void* source)
{
    return long(static_cast<OggStreamSelection*>(source)->Tell());
}

const ov_callbacks kSelectedCallbacks = {ReadSelected, SeekSelected, nullptr, TellSelected};

} // namespace

std::vector<unsigned char> VorbisFile::ReadTail()
{
    // An Ogg page is at most 27 + 255 + 255 * 255 bytes long.
    constexpr std::int64_t kMaxPage = 27 + 255 + 255 * 255;
    const std::int64_t size = m_selection->Size();
    const std::int64_t start = std::max<std::int64_t>(0, size - kMaxPage);
    if (size < 0 || m_selection->Seek(start, SEEK_SET) != 0)
        return {};
    std::vector<unsigned char> tail(std::size_t(size - start));
    if (m_selection->Read(tail.data(), tail.size()) != tail.size())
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
    m_selection = std::make_unique<OggStreamSelection>(m_file);
    if (open(m_selection.get(), &m_vf, nullptr, 0, kSelectedCallbacks) < 0) {
        ov_clear(&m_vf); // safe after a failed open: the library has zeroed the state
        return OpenResult::NotVorbis;
    }
    m_open = true;
    return OpenResult::Ok;
}

bool VorbisFile::EndsWithStreamEnd()
{
    if (!m_selection)
        return false;
    // The library reads through the same stream: put its position back afterwards.
    const std::int64_t position = m_selection->Tell();
    const std::vector<unsigned char> tail = ReadTail();
    if (position < 0 || m_selection->Seek(position, SEEK_SET) != 0)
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
