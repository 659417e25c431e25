// File names on arbitrary bytes: every byte string comes back from its QString unchanged, the
// escapes show exactly when the bytes are not UTF-8, and the name shown to a person holds no
// escape; arbitrary UTF-16 encodes to bytes that decode and encode again to themselves.

#include "FuzzTarget.h"
#include "engine/FileNameCodec.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = DecodeFileName(bytes);
    FUZZ_CHECK(EncodeFileName(name) == bytes, "bytes -> name -> the same bytes");

    QStringDecoder strict(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString utf8 = strict.decode(bytes);
    FUZZ_CHECK(HasEscapedBytes(name) == strict.hasError(), "escapes exactly where the bytes are not UTF-8");
    if (!strict.hasError())
        FUZZ_CHECK(name == utf8, "UTF-8 decodes as UTF-8");
    FUZZ_CHECK(!HasEscapedBytes(DisplayFileName(name)), "the displayed name holds no escape");

    const QString text(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QByteArray encoded = EncodeFileName(text);
    FUZZ_CHECK(EncodeFileName(DecodeFileName(encoded)) == encoded, "name -> bytes is stable");
    return 0;
}
