#pragma once
// Small pictures and FLAC picture blocks (the METADATA_BLOCK_PICTURE field's content) for tests.

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <optional>

// The first bytes of a PNG and of a JPEG file, enough to be recognised, and some more.
inline QByteArray PngBytes(char fill = 'p')
{
    return QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(40, fill);
}
inline QByteArray JpegBytes(char fill = 'j')
{
    return QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(40, fill);
}

inline QByteArray BigEndian32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A FLAC picture block; the data length may be given apart from the data it describes.
inline QByteArray FlacPictureBlock(std::uint32_t type, const QByteArray& mime, const QByteArray& description,
                                   const QByteArray& data, std::optional<std::uint32_t> dataLength = std::nullopt)
{
    return BigEndian32(type) + BigEndian32(std::uint32_t(mime.size())) + mime +
           BigEndian32(std::uint32_t(description.size())) + description + BigEndian32(300) + BigEndian32(200) +
           BigEndian32(24) + BigEndian32(0) + BigEndian32(dataLength.value_or(std::uint32_t(data.size()))) + data;
}
