#include "OggVorbisSource.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint8_t kContinued = 0x01;
constexpr std::uint8_t kBeginning = 0x02;
// Junk before the first page that the scan looks through (libogg skips any amount).
constexpr std::int64_t kJunkLimit = 1 << 20;
// Pages of other streams the walk passes over (beginnings included) before it gives up; a
// rewrite carries those between the header pages along.
constexpr int kOtherPagesLimit = 1024;
// Bytes of an entry read to learn its name.
constexpr std::uint32_t kNameHead = 256;

std::uint32_t Le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void AppendLe32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The header of one Ogg page.
struct PageHead {
    std::int64_t offset = 0;
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    int segments = 0;
    std::array<unsigned char, 255> lacing{};

    std::int64_t BodyOffset() const { return offset + 27 + segments; }
    std::int64_t End() const
    {
        std::int64_t end = BodyOffset();
        for (int i = 0; i < segments; ++i)
            end += lacing[std::size_t(i)];
        return end;
    }
    // The page's first packet ends with its last segment.
    bool HoldsOnePacket() const
    {
        int i = 0;
        while (i < segments && lacing[std::size_t(i)] == 255)
            ++i;
        return segments > 0 && i == segments - 1;
    }
};

bool ReadPageHead(OggVorbisSource::FileCursor& in, std::int64_t offset, PageHead& page)
{
    unsigned char head[27];
    if (in.Read(offset, head, sizeof head) != sizeof head || std::memcmp(head, "OggS", 4) != 0 || head[4] != 0)
        return false;
    page.offset = offset;
    page.flags = head[5];
    page.serial = Le32(head + 14);
    page.sequence = Le32(head + 18);
    page.segments = head[26];
    return in.Read(offset + 27, page.lacing.data(), std::size_t(page.segments)) == std::size_t(page.segments);
}

// Offset of the first page libogg accepts (its checksum right), -1 when none starts within
// kJunkLimit bytes.
std::int64_t FirstPageOffset(OggVorbisSource::FileCursor& in)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::int64_t skipped = 0, fed = 0, found = -1;
    while (skipped < kJunkLimit) {
        ogg_page page;
        const long seek = ogg_sync_pageseek(&sync, &page);
        if (seek > 0) {
            found = skipped;
            break;
        }
        if (seek < 0) {
            skipped -= seek;
            continue;
        }
        char* buffer = ogg_sync_buffer(&sync, 4096);
        const std::size_t got = buffer ? in.Read(fed, buffer, 4096) : 0;
        if (got == 0 || ogg_sync_wrote(&sync, long(got)) != 0)
            break;
        fed += std::int64_t(got);
    }
    ogg_sync_clear(&sync);
    return found;
}

// The packets of one logical stream, byte by byte across its pages, from the page after its
// first. Reads only what is asked for; skipping moves past bytes without reading them. Pages
// of other streams in between are passed over and remembered. Anything that libogg would
// piece together differently (a gap in the page numbers, a continuation where no packet is
// open, a new beginning) ends the walk as failed.
class PacketWalk {
public:
    struct Stretch {
        std::int64_t offset, length;
    };

    PacketWalk(OggVorbisSource::FileCursor& in, const PageHead& first) : m_in(in), m_page(first)
    {
        m_segment = first.segments;
    }

    // Takes up to n bytes of the current packet into `destination` (nullptr: skips them);
    // fewer when the packet ends or the walk fails.
    std::uint64_t Take(std::uint64_t n, unsigned char* destination)
    {
        std::uint64_t taken = 0;
        while (taken < n) {
            Settle();
            if (m_failed || m_ended)
                break;
            const int left = m_page.lacing[std::size_t(m_segment)] - m_used;
            const auto k = std::size_t(std::min<std::uint64_t>(n - taken, std::uint64_t(left)));
            if (destination && m_in.Read(m_position, destination + taken, k) != k) {
                m_failed = true;
                break;
            }
            if (m_stretches) {
                if (!m_stretches->empty() && m_stretches->back().offset + m_stretches->back().length == m_position)
                    m_stretches->back().length += std::int64_t(k);
                else
                    m_stretches->push_back({m_position, std::int64_t(k)});
            }
            m_position += std::int64_t(k);
            m_used += int(k);
            taken += k;
        }
        m_taken += taken;
        return taken;
    }
    bool TakeLe32(std::uint32_t& value)
    {
        unsigned char bytes[4];
        if (Take(4, bytes) != 4)
            return false;
        value = Le32(bytes);
        return true;
    }
    // Skips the rest of the packet; returns how many bytes that was.
    std::uint64_t SkipPacket() { return Take(std::numeric_limits<std::uint64_t>::max(), nullptr); }
    // Starts the next packet (after the current one has ended).
    void NextPacket() { m_ended = false; }
    bool AtPacketEnd()
    {
        Settle();
        return m_ended;
    }
    // Records where the bytes taken from now on lie in the file.
    void RecordStretches(std::vector<Stretch>* stretches) { m_stretches = stretches; }

    // Bytes taken or skipped so far, over all packets.
    std::uint64_t Taken() const { return m_taken; }
    bool Failed() const { return m_failed; }
    bool AtPageEnd() const { return m_segment == m_page.segments; }
    const PageHead& Page() const { return m_page; }
    // The first page of the stream after its beginning, once reached.
    const PageHead& SecondPage() const { return m_second; }
    // Pages of other streams passed over after the stream's second page.
    const std::vector<Stretch>& Others() const { return m_others; }

private:
    // Moves past used-up segments to the next byte of the packet, or marks its end.
    void Settle()
    {
        while (!m_failed && !m_ended) {
            if (m_segment == m_page.segments) {
                if (!NextPage())
                    m_failed = true;
                continue;
            }
            const int lace = m_page.lacing[std::size_t(m_segment)];
            if (m_used < lace)
                return;
            ++m_segment;
            m_used = 0;
            if (lace < 255)
                m_ended = true;
        }
    }

    bool NextPage()
    {
        // A packet is open when the page's last segment runs on into the next page.
        if (m_page.segments > 0)
            m_open = m_page.lacing[std::size_t(m_page.segments - 1)] == 255;
        std::int64_t offset = m_page.End();
        PageHead next;
        for (;;) {
            if (!ReadPageHead(m_in, offset, next))
                return false;
            if (next.serial == m_page.serial)
                break;
            // Other streams' beginnings come before any stream's second page.
            if (((next.flags & kBeginning) && m_pagesWalked > 0) || ++m_otherPages > kOtherPagesLimit)
                return false;
            if (m_pagesWalked > 0)
                m_others.push_back({offset, next.End() - offset});
            offset = next.End();
        }
        if ((next.flags & kBeginning) || next.sequence != m_page.sequence + 1 || ((next.flags & kContinued) && !m_open))
            return false;
        if (m_pagesWalked++ == 0)
            m_second = next;
        m_page = next;
        m_segment = 0;
        m_used = 0;
        m_position = next.BodyOffset();
        return true;
    }

    OggVorbisSource::FileCursor& m_in;
    PageHead m_page;
    PageHead m_second;
    int m_pagesWalked = 0;
    int m_otherPages = 0;
    int m_segment = 0;
    int m_used = 0;
    std::int64_t m_position = 0;
    bool m_open = false;
    bool m_ended = false;
    bool m_failed = false;
    std::uint64_t m_taken = 0;
    std::vector<Stretch>* m_stretches = nullptr;
    std::vector<Stretch> m_others;
};

// Drops a character cut in two at the end of a UTF-8 text.
void DropCutCharacter(std::vector<unsigned char>& text)
{
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(4, size); ++back) {
        const unsigned char lead = text[size - back];
        if ((lead & 0xC0) == 0x80)
            continue;
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (back < length)
            text.resize(size - back);
        return;
    }
}

} // namespace

std::size_t OggVorbisSource::FileCursor::Read(std::int64_t offset, void* destination, std::size_t bytes)
{
    if (position != offset) {
        if (fseeko(file, offset, SEEK_SET) != 0) {
            position = -1;
            return 0;
        }
        position = offset;
    }
    const std::size_t got = std::fread(destination, 1, bytes, file);
    position += std::int64_t(got);
    if (got < bytes) {
        std::clearerr(file);
        position = -1;
    }
    return got;
}

void OggVorbisSource::UsePlainFile()
{
    m_pieces = {{0, -1, 0}};
    m_pages.clear();
}

OggVorbisSource::Layout OggVorbisSource::Prepare(std::FILE* file)
{
    m_file = {file, -1};
    m_position = 0;
    m_budget.Reset();
    m_refusal.clear();
    UsePlainFile();
    if (fseeko(file, 0, SEEK_END) != 0 || (m_fileSize = ftello(file)) < 0) {
        m_fileSize = 0;
        return m_layout = Layout::Plain;
    }
    m_layout = Scan();
    if (m_layout != Layout::Rewritten)
        UsePlainFile();
    return m_layout;
}

OggVorbisSource::Layout OggVorbisSource::Scan()
{
    // Every stream's beginning page comes first; libvorbisfile takes the first Vorbis one.
    const std::int64_t first = FirstPageOffset(m_file);
    PageHead page;
    if (first < 0 || !ReadPageHead(m_file, first, page) || !(page.flags & kBeginning))
        return Layout::Plain;
    bool found = false;
    PageHead identification;
    for (int beginnings = 1;; ++beginnings) {
        unsigned char head[7];
        if (!found && page.segments > 0 && m_file.Read(page.BodyOffset(), head, 7) == 7 &&
            std::memcmp(head, "\x01vorbis", 7) == 0) {
            identification = page;
            found = true;
        }
        if (beginnings > kOtherPagesLimit || !ReadPageHead(m_file, page.End(), page))
            return Layout::Plain;
        if (!(page.flags & kBeginning))
            break;
    }
    if (!found || !identification.HoldsOnePacket())
        return Layout::Plain;

    // The comment, field by field.
    PacketWalk walk(m_file, identification);
    std::vector<unsigned char> packet = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    unsigned char type[7];
    bool wellFormed = walk.Take(7, type) == 7 && std::memcmp(type, packet.data(), 7) == 0;
    std::uint32_t vendorLength = 0, count = 0;
    wellFormed = wellFormed && walk.TakeLe32(vendorLength) && vendorLength < 0x80000000u;
    bool vendorCut = false;
    if (wellFormed) {
        std::vector<unsigned char> vendor(std::min(vendorLength, kCommentVendorLimit));
        wellFormed = walk.Take(vendor.size(), vendor.data()) == vendor.size() &&
                     walk.Take(vendorLength - vendor.size(), nullptr) == vendorLength - vendor.size();
        vendorCut = vendor.size() < vendorLength;
        AppendLe32(packet, std::uint32_t(vendor.size()));
        packet.insert(packet.end(), vendor.begin(), vendor.end());
    }
    wellFormed = wellFormed && walk.TakeLe32(count) && count < 0x80000000u;
    std::vector<unsigned char> fields;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; wellFormed && i < count; ++i) {
        std::uint32_t length = 0;
        if (!walk.TakeLe32(length) || length >= 0x80000000u) {
            wellFormed = false;
            break;
        }
        std::vector<unsigned char> entry(std::min(length, kNameHead));
        if (walk.Take(entry.size(), entry.data()) != entry.size()) {
            wellFormed = false;
            break;
        }
        const auto equals = std::find(entry.begin(), entry.end(), '=');
        const QByteArrayView name(entry.data(), equals - entry.begin());
        const std::uint32_t keep = m_budget.Admit(name, length);
        if (keep > entry.size()) {
            const std::size_t had = entry.size();
            entry.resize(keep);
            if (walk.Take(keep - had, entry.data() + had) != keep - had) {
                wellFormed = false;
                break;
            }
        }
        const std::uint32_t read = std::uint32_t(entry.size());
        entry.resize(keep);
        if (keep < length && keep > 0)
            DropCutCharacter(entry);
        if (walk.Take(length - read, nullptr) != length - read) {
            wellFormed = false;
            break;
        }
        if (keep > 0) {
            AppendLe32(fields, std::uint32_t(entry.size()));
            fields.insert(fields.end(), entry.begin(), entry.end());
            ++kept;
        }
    }
    unsigned char framing = 0;
    wellFormed = wellFormed && walk.Take(1, &framing) == 1 && (framing & 1);
    walk.SkipPacket(); // what follows the framing bit means nothing
    const std::uint64_t commentBytes = walk.Taken();
    const bool commentWhole = !walk.Failed();

    // The setup header: measured, and kept (from where it lies) for a rewrite.
    std::vector<PacketWalk::Stretch> setupStretches;
    walk.NextPacket();
    walk.RecordStretches(&setupStretches);
    const std::uint64_t setupBytes = walk.Take(std::uint64_t(kSetupLimit) + 1, nullptr);
    walk.RecordStretches(nullptr);
    if (setupBytes > std::uint64_t(kSetupLimit)) {
        m_refusal = QStringLiteral("its setup header is larger than %1 MiB").arg(kSetupLimit >> 20);
        return Layout::Refused;
    }
    // The audio begins on a page of its own, right after the setup header's last page.
    const bool standard = commentWhole && !walk.Failed() && walk.AtPacketEnd() && walk.AtPageEnd();

    const bool shorten = wellFormed && (m_budget.Changed() || vendorCut);
    if (!shorten || !standard) {
        m_budget.Reset();
        // libvorbisfile will read the comment header whole, as it is: only a small one.
        if ((shorten || !wellFormed) && commentBytes > m_budget.WholeHeaderLimit()) {
            m_refusal = QStringLiteral("its comment header is larger than %1 MiB and cannot be shortened")
                            .arg(m_budget.WholeHeaderLimit() >> 20);
            return Layout::Refused;
        }
        return Layout::Plain;
    }

    // The kept comment and the setup header, on new pages in place of the old ones.
    AppendLe32(packet, kept);
    packet.insert(packet.end(), fields.begin(), fields.end());
    packet.push_back(1);
    std::vector<unsigned char> setup(setupBytes);
    std::size_t filled = 0;
    for (const PacketWalk::Stretch& stretch : setupStretches) {
        if (m_file.Read(stretch.offset, setup.data() + filled, std::size_t(stretch.length)) !=
            std::size_t(stretch.length))
            return Layout::Plain;
        filled += std::size_t(stretch.length);
    }

    ogg_stream_state stream;
    if (ogg_stream_init(&stream, int(identification.serial)) != 0)
        return Layout::Plain;
    stream.b_o_s = 1; // the beginning page stays the file's own
    stream.pageno = long(walk.SecondPage().sequence);
    ogg_packet comment{packet.data(), long(packet.size()), 0, 0, 0, 1};
    ogg_packet codebooks{setup.data(), long(setup.size()), 0, 0, 0, 2};
    bool ok = ogg_stream_packetin(&stream, &comment) == 0 && ogg_stream_packetin(&stream, &codebooks) == 0;
    ogg_page out;
    while (ok && ogg_stream_flush_fill(&stream, &out, 255 * 255) != 0) {
        m_pages.insert(m_pages.end(), out.header, out.header + out.header_len);
        m_pages.insert(m_pages.end(), out.body, out.body + out.body_len);
    }
    ogg_stream_clear(&stream);
    if (!ok)
        return Layout::Plain;

    const std::int64_t commentStart = walk.SecondPage().offset;
    const std::int64_t audioStart = walk.Page().End();
    m_pieces = {{0, commentStart, 0}, {commentStart, std::int64_t(m_pages.size()), -1, 0}};
    std::int64_t position = commentStart + std::int64_t(m_pages.size());
    for (const PacketWalk::Stretch& other : walk.Others()) {
        m_pieces.push_back({position, other.length, other.offset});
        position += other.length;
    }
    m_pieces.push_back({position, -1, audioStart});
    return Layout::Rewritten;
}

std::int64_t OggVorbisSource::Length() const
{
    const Piece& last = m_pieces.back();
    return last.start + std::max<std::int64_t>(0, m_fileSize - last.fileOffset);
}

std::size_t OggVorbisSource::Read(void* destination, std::size_t bytes)
{
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t done = 0;
    while (done < bytes) {
        auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), m_position,
                                      [](std::int64_t position, const Piece& p) { return position < p.start; });
        if (piece == m_pieces.begin())
            break;
        --piece;
        const std::int64_t into = m_position - piece->start;
        std::size_t want = bytes - done;
        if (piece->length >= 0) {
            if (into >= piece->length)
                break; // past the end of a stretch that nothing follows: cannot happen but for the last
            want = std::size_t(std::min<std::int64_t>(std::int64_t(want), piece->length - into));
        }
        std::size_t got;
        if (piece->fileOffset < 0) {
            std::memcpy(out + done, m_pages.data() + piece->pagesOffset + into, want);
            got = want;
        } else {
            got = m_file.Read(piece->fileOffset + into, out + done, want);
        }
        m_position += std::int64_t(got);
        done += got;
        if (got < want)
            break;
    }
    return done;
}

bool OggVorbisSource::Seek(std::int64_t offset, int whence)
{
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = m_position;
    else if (whence == SEEK_END)
        base = Length();
    else if (whence != SEEK_SET)
        return false;
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) || base + offset < 0)
        return false;
    m_position = base + offset;
    return true;
}

ov_callbacks OggVorbisSource::Callbacks()
{
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* destination, std::size_t size, std::size_t count, void* source) -> std::size_t {
        if (size == 0 || count > std::numeric_limits<std::size_t>::max() / size)
            return 0;
        return static_cast<OggVorbisSource*>(source)->Read(destination, size * count) / size;
    };
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
        return static_cast<OggVorbisSource*>(source)->Seek(offset, whence) ? 0 : -1;
    };
    callbacks.close_func = nullptr;
    callbacks.tell_func = [](void* source) -> long { return long(static_cast<OggVorbisSource*>(source)->Tell()); };
    return callbacks;
}
