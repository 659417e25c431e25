// The picture parsers on arbitrary bytes: every input gives a picture or a reason, never both
// and never neither; a picture has data within the size limit; a block that parses gives the
// same picture through its base64 field, and a COVERART field is a front cover with a type.

#include "FuzzTarget.h"
#include "engine/PictureBlock.h"

namespace {

bool Valid(const PictureParse& parse)
{
    if (parse.picture.has_value() == !parse.error.isEmpty())
        return false;
    return !parse.picture || (!parse.picture->data.isEmpty() && parse.picture->data.size() <= kMaxPictureBytes);
}

bool Same(const EmbeddedPicture& a, const EmbeddedPicture& b)
{
    return a.type == b.type && a.mimeType == b.mimeType && a.description == b.description && a.data == b.data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));

    const PictureParse block = ParsePictureBlock(bytes);
    FUZZ_CHECK(Valid(block), "a block gives a picture or a reason");
    const PictureParse field = DecodePictureBlockField(bytes.toByteArray().toBase64());
    FUZZ_CHECK(Valid(field), "a field gives a picture or a reason");
    FUZZ_CHECK(block.picture.has_value() == field.picture.has_value(), "base64 changes nothing");
    if (block.picture && field.picture)
        FUZZ_CHECK(Same(*block.picture, *field.picture), "the same picture through its field");
    FUZZ_CHECK(Valid(DecodePictureBlockField(bytes)), "the raw bytes as a field");

    // A COVERART value and its COVERARTMIME, split at the first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArrayView value = zero < 0 ? bytes : bytes.first(zero);
    const QByteArrayView mime = zero < 0 ? QByteArrayView() : bytes.sliced(zero + 1);
    for (const QByteArray& base64 : {value.toByteArray(), value.toByteArray().toBase64()}) {
        const PictureParse cover = DecodeCoverArtField(base64, mime);
        FUZZ_CHECK(Valid(cover), "a cover gives a picture or a reason");
        if (cover.picture) {
            FUZZ_CHECK(cover.picture->type == kPictureFrontCover, "a cover is a front cover");
            FUZZ_CHECK(!cover.picture->mimeType.isEmpty(), "a cover has a MIME type");
        }
    }
    return 0;
}
