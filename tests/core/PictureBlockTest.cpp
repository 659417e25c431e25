// The picture fields of a Vorbis comment: FLAC picture blocks in base64 and the older COVERART,
// whole, cut short, lying about their lengths.

#include "PictureFixtures.h"
#include "QtPrinters.h"
#include "engine/PictureBlock.h"

#include <gtest/gtest.h>

namespace {

// Real PNG and JPEG bytes, used both as picture data and, for COVERART without a MIME type, as
// bytes whose type is recognised.
const QByteArray kPng = PngBytes();
const QByteArray kJpeg = JpegBytes();

// dataLength, when given, is passed on so that a block can declare a picture length different from
// the data it holds, as the damaged-block cases need.
QByteArray Block(std::uint32_t type, const QByteArray& mime, const QByteArray& description, const QByteArray& data,
                 std::optional<std::uint32_t> dataLength = std::nullopt)
{
    return FlacPictureBlock(type, mime, description, data, dataLength);
}

TEST(PictureBlock, WholeBlocksGiveTheirPicture)
{
    // A description with letters outside ASCII must come back as the same text after UTF-8
    // decoding.
    const QByteArray description = QStringLiteral("Vorderseite – Ł").toUtf8();
    const struct {
        const char* name;
        QByteArray field;
        std::uint32_t type;
        QByteArray mime;
        QString description;
        QByteArray data;
    } cases[] = {
        {"front cover", Block(3, "image/png", description, kPng).toBase64(), 3, "image/png",
         QStringLiteral("Vorderseite – Ł"), kPng},
        {"without padding", Block(4, "image/jpeg", "", kJpeg).toBase64(QByteArray::OmitTrailingEquals), 4, "image/jpeg",
         QString(), kJpeg},
        {"bytes after the data", (Block(0, "image/png", "x", kPng) + "trailing").toBase64(), 0, "image/png",
         QStringLiteral("x"), kPng},
        {"a link", Block(3, "-->", "", "https://example.org/cover.jpg").toBase64(), 3, "-->", QString(),
         "https://example.org/cover.jpg"},
        {"unknown type kept", Block(77, "image/png", "", kPng).toBase64(), 77, "image/png", QString(), kPng},
    };
    // Each field is base64 text; the type, MIME type, description and data come back unchanged,
    // even a type number such as 77 and a "-->" entry whose data is a URL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureParse parse = DecodePictureBlockField(c.field);
        ASSERT_TRUE(parse.picture) << parse.error.toStdString();
        EXPECT_EQ(parse.picture->type, c.type);
        EXPECT_EQ(parse.picture->mimeType, c.mime);
        EXPECT_EQ(parse.picture->description, c.description);
        EXPECT_EQ(parse.picture->data, c.data);
    }
}

TEST(PictureBlock, DamagedBlocksGiveTheirReason)
{
    // ParsePictureBlock takes the raw block rather than base64, so every prefix from zero bytes up
    // to one short of the whole is tried.
    const QByteArray whole = Block(3, "image/png", "desc", kPng);
    // Every cut of a whole block falls short somewhere.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        const PictureParse parse = ParsePictureBlock(QByteArrayView(whole).first(size));
        EXPECT_FALSE(parse.picture) << "cut to " << size << " bytes";
        EXPECT_FALSE(parse.error.isEmpty());
    }

    // In a FLAC picture block the type takes bytes 0 to 3 and the MIME type's length bytes 4 to 7;
    // setting that length to 0xFFFFFFFF points far past the end.
    QByteArray hugeMime = whole;
    hugeMime.replace(4, 4, BigEndian32(0xFFFFFFFF));
    // The description's length follows the MIME type: 4 + 4 + 9 bytes of "image/png" put it at
    // offset 17.
    QByteArray hugeDescription = Block(3, "image/png", "", kPng);
    hugeDescription.replace(17, 4, BigEndian32(0xFFFFFFF0));
    // A line break inside the base64 is enough to make a field not base64; the last case is
    // (kMaxPictureBytes / 3 + 1024) * 4 characters, which decode to about 3072 bytes more than the
    // limit.
    const struct {
        const char* name;
        QByteArray field;
        const char* error;
    } cases[] = {
        {"not base64", "not*base64", "it is not base64"},
        {"base64 with a line break", whole.toBase64().insert(20, '\n'), "it is not base64"},
        {"empty", "", "the block is too short"},
        {"MIME type past the end", hugeMime.toBase64(), "its MIME type runs past the end of the block"},
        {"description past the end", hugeDescription.toBase64(), "its description runs past the end of the block"},
        {"data past the end", Block(3, "image/png", "", kPng, 0x7FFFFFFF).toBase64(),
         "its picture data runs past the end of the block"},
        {"data one byte short", Block(3, "image/png", "", kPng, std::uint32_t(kPng.size() + 1)).toBase64(),
         "its picture data runs past the end of the block"},
        {"no data", Block(3, "image/png", "", "").toBase64(), "it holds no picture data"},
        {"larger than a picture may be", QByteArray((kMaxPictureBytes / 3 + 1024) * 4, 'A'),
         "it is larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureParse parse = DecodePictureBlockField(c.field);
        EXPECT_FALSE(parse.picture);
        EXPECT_EQ(parse.error, QLatin1String(c.error));
    }
}

TEST(PictureBlock, CoverArtIsAFrontCoverOfItsMimeType)
{
    const struct {
        const char* name;
        QByteArray field;
        QByteArray mime;
        QByteArray expectedMime; // empty: refused
        QByteArray data;
    } cases[] = {
        {"given type", kJpeg.toBase64(), "image/jpeg", "image/jpeg", kJpeg},
        {"given type kept", kPng.toBase64(), "image/x-custom", "image/x-custom", kPng},
        {"PNG found", kPng.toBase64(), "", "image/png", kPng},
        {"JPEG found", kJpeg.toBase64(), "", "image/jpeg", kJpeg},
        {"unknown bytes", QByteArray("plain words, no image").toBase64(), "", "image/", "plain words, no image"},
        {"not base64", "%%%", "image/png", "", {}},
        {"empty", "", "image/png", "", {}},
    };
    // When no MIME type is given it is found from the bytes, with "image/" when they match neither
    // PNG nor JPEG; a given type is kept even for bytes of another kind, and each picture is a
    // front cover with no description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureParse parse = DecodeCoverArtField(c.field, c.mime);
        // An empty expectedMime marks a field that must be refused with a reason.
        if (c.expectedMime.isEmpty()) {
            EXPECT_FALSE(parse.picture);
            EXPECT_FALSE(parse.error.isEmpty());
            continue;
        }
        ASSERT_TRUE(parse.picture) << parse.error.toStdString();
        EXPECT_EQ(parse.picture->type, kPictureFrontCover);
        EXPECT_EQ(parse.picture->mimeType, c.expectedMime);
        EXPECT_EQ(parse.picture->description, QString());
        EXPECT_EQ(parse.picture->data, c.data);
    }
}

} // namespace
