#pragma once
// The pictures a Vorbis comment carries: a METADATA_BLOCK_PICTURE field holds a FLAC picture
// block in base64, an older COVERART field the image itself in base64 (its MIME type in the
// COVERARTMIME field beside it). Pure functions of their bytes that accept any input: a
// damaged value gives the reason instead of a picture.
//
// Threads: reentrant.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

// Pictures larger than this are refused (a bigger one does not belong in a tag, and would take
// several times its size in memory while the tag is built).
inline constexpr qsizetype kMaxPictureBytes = qsizetype(64) << 20;

// The picture type of a FLAC block and of ID3v2's APIC frame.
inline constexpr std::uint32_t kPictureOther = 0;
inline constexpr std::uint32_t kPictureFrontCover = 3;

struct EmbeddedPicture {
    std::uint32_t type = kPictureOther; // as stored: 0 other, 3 front cover, 4 back cover, ...
    QByteArray mimeType;                // "image/jpeg"; "-->" when `data` is a link to the image
    QString description;
    QByteArray data;
};

// A picture, or why there is none.
struct PictureParse {
    std::optional<EmbeddedPicture> picture;
    QString error; // when there is no picture: "its picture data runs past the end of the block"
};

// A FLAC picture block: big-endian 32-bit type, MIME type length and text, description length
// and UTF-8 text, width, height, colour depth, colour count, data length and data. Bytes after
// the data are ignored. A block without picture data, or with more than kMaxPictureBytes, is
// refused.
PictureParse ParsePictureBlock(QByteArrayView block);

// The value of a METADATA_BLOCK_PICTURE field: a picture block in base64 (padding optional, no
// other characters allowed).
PictureParse DecodePictureBlockField(QByteArrayView base64);

// The value of a COVERART field, an image in base64, as a front cover with the MIME type
// `mimeType` (the COVERARTMIME value); without one the type is read from the image's first
// bytes ("image/" when they are no known image format).
PictureParse DecodeCoverArtField(QByteArrayView base64, QByteArrayView mimeType);
