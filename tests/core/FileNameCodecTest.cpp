// File names that are not valid UTF-8 survive the trip through QString, and valid ones are
// plain UTF-8 both ways.

#include "engine/FileNameCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameCodec, EveryByteSequenceRoundTrips)
{
    const QByteArray cases[] = {
        "/music/plain.ogg",
        "/music/\xC3\xA9t\xC3\xA9.ogg",             // valid UTF-8: "été"
        "/music/\xF0\x9F\x8E\xB5 note.ogg",         // outside the BMP
        "/music/caf\xE9.ogg",                       // Latin-1 "café"
        "/music/\xFF\xFE\x80.ogg",                  // bytes that never start UTF-8
        "/music/\xC3.ogg",                          // a cut sequence
        "/music/\xE0\x80\xAF.ogg",                  // overlong "/"
        "/music/\xED\xB2\x80.ogg",                  // an encoded surrogate U+DC80
        "/music/\xF4\x90\x80\x80.ogg",              // above U+10FFFF
        "/music/\xEF\xBF\xBD real replacement.ogg", // U+FFFD itself, valid
        "\x80",
        "\xEF\xBB\xBF"
        "bom first.ogg",        // a name that starts with U+FEFF
        "\xFF\xEF\xBB\xBF.ogg", // U+FEFF right after an escaped byte
    };
    for (const QByteArray& bytes : cases) {
        const QString decoded = DecodeFileName(bytes);
        EXPECT_EQ(EncodeFileName(decoded), bytes) << bytes.toHex().constData();
    }
}

TEST(FileNameCodec, ValidNamesAreUtf8AndInvalidBytesAreEscapedOneByOne)
{
    EXPECT_EQ(DecodeFileName(QByteArray("/m/\xC3\xA9.ogg")), QStringLiteral("/m/\u00E9.ogg"));
    EXPECT_FALSE(HasEscapedBytes(DecodeFileName(QByteArray("/m/\xC3\xA9.ogg"))));

    const QString latin1 = DecodeFileName(QByteArray("caf\xE9.ogg"));
    EXPECT_EQ(latin1.size(), 8);
    EXPECT_EQ(latin1.at(3).unicode(), 0xDCE9);
    EXPECT_TRUE(HasEscapedBytes(latin1));
    EXPECT_EQ(DisplayFileName(latin1), QStringLiteral("caf\uFFFD.ogg"));
    EXPECT_EQ(DisplayFileName(QStringLiteral("ok.ogg")), QStringLiteral("ok.ogg"));
}

TEST(FileNameCodec, SurrogatePairsStayCharactersAndStraySurrogatesBecomeQuestionMarks)
{
    // U+10080 is the pair D800 DC80: its second half is no escaped byte.
    const QString pair = QStringLiteral("a") + QChar(char16_t(0xD800)) + QChar(char16_t(0xDC80));
    EXPECT_FALSE(HasEscapedBytes(pair));
    EXPECT_EQ(EncodeFileName(pair), QByteArray("a\xF0\x90\x82\x80"));
    EXPECT_EQ(DecodeFileName(QByteArray("a\xF0\x90\x82\x80")), pair);

    const QString stray = QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b") + QChar(char16_t(0xDCE9));
    EXPECT_EQ(EncodeFileName(stray), QByteArray("a?b\xE9"));
}

} // namespace
