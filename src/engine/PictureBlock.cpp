/*
 * Decodes the two picture fields a Vorbis comment can carry into an EmbeddedPicture, or into the
 * reason it was refused. Both field decoders first pass the base64 text through DecodeBase64,
 * which refuses oversized or non-base64 input before anything else is done. A
 * METADATA_BLOCK_PICTURE value is then parsed by ParsePictureBlock through a BlockReader that
 * walks the block's fields in order. A COVERART value is the image itself and only gets its type
 * and MIME type filled in. Nothing is shared between calls.
 */
#include "PictureBlock.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace {

// Reads a FLAC block's big-endian fields front to back; every read checks the bytes left.
class BlockReader {
public:
    explicit BlockReader(QByteArrayView bytes) : m_bytes(bytes) {}

    std::optional<std::uint32_t> Number()
    {
        // The subtraction cannot go negative, because m_pos only grows by lengths that were
        // checked to fit.
        if (m_bytes.size() - m_pos < 4)
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_pos);
        m_pos += 4;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    }

    // The `length` bytes that follow, or nothing when fewer are left.
    std::optional<QByteArrayView> Bytes(std::uint32_t length)
    {
        // The widening keeps a length near 0xFFFFFFFF from wrapping. For example,
        // Bytes(0xFFFFFFFF) on a 100-byte block returns nothing instead of slicing.
        if (qint64(length) > qint64(m_bytes.size() - m_pos))
            return std::nullopt;
        const QByteArrayView bytes = m_bytes.sliced(m_pos, qsizetype(length));
        m_pos += qsizetype(length);
        return bytes;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

PictureParse Refused(const char* reason)
{
    return {std::nullopt, QString::fromLatin1(reason)};
}

// The base64 text decoded, or nothing when it is no base64 or too long for a picture.
std::optional<QByteArray> DecodeBase64(QByteArrayView base64, QString* error)
{
    // Four characters of base64 carry three bytes.
    if (base64.size() / 4 * 3 > kMaxPictureBytes + 1024) {
        *error = QStringLiteral("it is larger than %1 MiB").arg(kMaxPictureBytes >> 20);
        return std::nullopt;
    }
    // With AbortOnBase64DecodingErrors, a single character outside the base64 alphabet makes the
    // whole value fail.
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        base64.toByteArray(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        *error = QStringLiteral("it is not base64");
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

} // namespace

PictureParse ParsePictureBlock(QByteArrayView block)
{
    BlockReader reader(block);
    // The fields must be read in the block's order. Each Number or Bytes call moves the reader
    // past the field it returned.
    const std::optional<std::uint32_t> type = reader.Number();
    const std::optional<std::uint32_t> mimeLength = reader.Number();
    if (!type || !mimeLength)
        return Refused("the block is too short");
    const std::optional<QByteArrayView> mimeType = reader.Bytes(*mimeLength);
    if (!mimeType)
        return Refused("its MIME type runs past the end of the block");
    const std::optional<std::uint32_t> descriptionLength = reader.Number();
    if (!descriptionLength)
        return Refused("the block is too short");
    const std::optional<QByteArrayView> description = reader.Bytes(*descriptionLength);
    if (!description)
        return Refused("its description runs past the end of the block");
    // Width, height, colour depth and colour count: an APIC frame has no place for them.
    for (int i = 0; i < 4; ++i)
        if (!reader.Number())
            return Refused("the block is too short");
    const std::optional<std::uint32_t> dataLength = reader.Number();
    if (!dataLength)
        return Refused("the block is too short");
    const std::optional<QByteArrayView> data = reader.Bytes(*dataLength);
    if (!data)
        return Refused("its picture data runs past the end of the block");
    // Length fields that are all valid can still describe zero bytes of data. Such a block is
    // refused rather than turned into an empty picture.
    if (data->isEmpty())
        return Refused("it holds no picture data");
    // This limit is checked on the view, before anything is copied out of the block.
    if (data->size() > kMaxPictureBytes)
        return {std::nullopt, QStringLiteral("it is larger than %1 MiB").arg(kMaxPictureBytes >> 20)};

    EmbeddedPicture picture;
    picture.type = *type;
    // The fields are copied out of the views. In DecodePictureBlockField, the block is a local
    // buffer that is freed once the parse returns.
    picture.mimeType = mimeType->toByteArray();
    picture.description = QString::fromUtf8(*description);
    picture.data = data->toByteArray();
    return {std::move(picture), {}};
}

PictureParse DecodePictureBlockField(QByteArrayView base64)
{
    QString error;
    const std::optional<QByteArray> block = DecodeBase64(base64, &error);
    // The error from decoding is passed on unchanged. Only a block that decoded is parsed.
    return block ? ParsePictureBlock(*block) : PictureParse{std::nullopt, error};
}

PictureParse DecodeCoverArtField(QByteArrayView base64, QByteArrayView mimeType)
{
    QString error;
    std::optional<QByteArray> data = DecodeBase64(base64, &error);
    if (!data)
        return {std::nullopt, error};
    if (data->isEmpty())
        return Refused("it holds no picture data");
    if (data->size() > kMaxPictureBytes)
        return {std::nullopt, QStringLiteral("it is larger than %1 MiB").arg(kMaxPictureBytes >> 20)};

    EmbeddedPicture picture;
    // A COVERART field carries no picture type, so it is always stored as a front cover.
    picture.type = kPictureFrontCover;
    picture.mimeType = mimeType.toByteArray();
    if (picture.mimeType.isEmpty()) {
        const QString sniffed = QMimeDatabase().mimeTypeForData(*data).name();
        // When the sniffed type is not an image, the bare "image/" is used, so the MIME type is
        // never left empty.
        picture.mimeType = sniffed.startsWith(QLatin1String("image/")) ? sniffed.toLatin1() : QByteArray("image/");
    }
    picture.data = std::move(*data);
    return {std::move(picture), {}};
}
