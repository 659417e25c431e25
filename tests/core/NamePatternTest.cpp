// The file-name pattern: fields, the values made fit for FAT and exFAT players, the fallbacks
// of empty fields, names cut to their byte limit, and the patterns that cannot be used.

#include "QtPrinters.h"
#include "batch/NamePattern.h"
#include "engine/FileNameCodec.h"

#include <gtest/gtest.h>

namespace {

// Fields with a slash and a colon in the title, and with track and disc written as number over
// total, so the cases show characters replaced and totals dropped: "AC/DC: Live" becomes "AC_DC_
// Live", "1/9" becomes "01" and "2/3" becomes "2".
NameFields Song()
{
    NameFields f;
    f.name = QStringLiteral("song");
    f.artist = QStringLiteral("Bar Artist");
    f.albumArtist = QStringLiteral("Various");
    f.album = QStringLiteral("Alb");
    f.title = QStringLiteral("AC/DC: Live");
    f.track = QStringLiteral("1/9");
    f.disc = QStringLiteral("2/3");
    f.date = QStringLiteral("2019-05-01");
    f.genre = QStringLiteral("Rock");
    return f;
}

TEST(NamePattern, ExpandsFieldsIntoARelativePath)
{
    // Only the name is set, so every other field takes its fallback text, the title takes "talk",
    // the disc "0" and the track "00".
    NameFields empty;
    empty.name = QStringLiteral("talk");
    // The artist loses " .." and " .. " at its ends and has each refused character made "_"; the
    // album "..." is dots only and so counts as empty; " 007 " is trimmed to two digits, "07"; the
    // year 1750 is taken from within "c. 1750/51".
    NameFields odd = Song();
    odd.artist = QStringLiteral(" ..Who? <me> |a*b\\c\" .. ");
    odd.album = QStringLiteral("...");
    odd.title = QStringLiteral("Line\none\ttab");
    odd.track = QStringLiteral(" 007 ");
    odd.disc = QStringLiteral("B");
    odd.date = QStringLiteral("c. 1750/51");
    // A track of three digits stays "123", the disc "01" loses its zero, and "May 19" holds no
    // year, so {year} falls back to its text.
    NameFields numbers = Song();
    numbers.track = QStringLiteral("123/200");
    numbers.disc = QStringLiteral("01");
    numbers.date = QStringLiteral("May 19");

    const struct {
        const char* pattern;
        const NameFields& fields;
        const char* expected;
    } cases[] = {
        {"{artist}/{album}/{track} {title}", Song(), "Bar Artist/Alb/01 AC_DC_ Live.mp3"},
        {"{albumartist} - {disc}-{track} {name} ({year}, {date}, {genre})", Song(),
         "Various - 2-01 song (2019, 2019-05-01, Rock).mp3"},
        {"{ARTIST}/{Title}", Song(), "Bar Artist/AC_DC_ Live.mp3"},
        {"{name}", Song(), "song.mp3"},
        // Empty fields: the fallbacks, the title the source's name.
        {"{artist}/{albumartist}/{album}/{disc}-{track} {title} {genre} {date} {year}", empty,
         "Unknown Artist/Unknown Album Artist/Unknown Album/0-00 talk Unknown Genre Unknown Date Unknown Year.mp3"},
        // Refused characters, control characters, dots and spaces at the ends; a value of dots
        // only is empty.
        {"{artist}/{album}/{track} {title} {disc} {year} {date}", odd,
         "Who_ _me_ _a_b_c_/Unknown Album/07 Line_one_tab B 1750 c. 1750_51.mp3"},
        {"{track} {disc} {year}", numbers, "123 1 Unknown Year.mp3"},
        // The pattern's own text stays as written.
        {"Music: {album}?/x.y", Song(), "Music: Alb?/x.y.mp3"},
    };
    // Every pattern must also pass NamePatternError, so the check and the expansion agree on what
    // is usable.
    for (const auto& c : cases) {
        const ExpandedName name = ExpandNamePattern(QString::fromUtf8(c.pattern), c.fields);
        EXPECT_EQ(name.error, QString()) << c.pattern;
        EXPECT_EQ(name.path, QString::fromUtf8(c.expected)) << c.pattern;
        EXPECT_EQ(NamePatternError(QString::fromUtf8(c.pattern)), QString()) << c.pattern;
    }
}

TEST(NamePattern, EachNameIsCutToItsByteLimitOnACharacterBoundary)
{
    NameFields f = Song();
    // 300 bytes of two-byte letters, then four-byte ones (surrogate pairs in the QString).
    f.album = QString(150, QChar(0xE9));
    f.title = QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(100);
    f.name = DecodeFileName(QByteArray("caf\xE9", 4)); // a name whose last byte is not UTF-8
    // Three names in one path, each held to its own byte limit.
    const ExpandedName name = ExpandNamePattern(QStringLiteral("{album}/{title}/x {name}"), f);
    ASSERT_EQ(name.error, QString());
    // With a limit of 255 bytes, 128 two-byte letters would need 256, so the album keeps 127; 64
    // four-byte characters would also need 256, so the title keeps 63, and no surrogate pair is
    // split.
    const QStringList parts = name.path.split(u'/');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], QString(127, QChar(0xE9))) << "254 bytes: a letter is never split";
    EXPECT_EQ(parts[1], QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(63)) << "252 bytes";
    // Compared as encoded bytes: the 0xE9 that is not UTF-8, read through DecodeFileName, comes
    // back as the same byte after EncodeFileName.
    EXPECT_EQ(EncodeFileName(parts[2]), QByteArray("x caf\xE9.mp3", 10)) << "the name's bytes are kept";

    // The extension counts in the last name's limit; a cut leaves no space or dot at the end.
    f.title = QString(251, u'a');
    // 251 letters plus ".mp3" are exactly 255 bytes and fit uncut.
    EXPECT_EQ(ExpandNamePattern(QStringLiteral("{title}"), f).path, QString(251, u'a') + QStringLiteral(".mp3"));
    f.title = QString(250, u'a') + QStringLiteral(" b");
    // 250 letters, a space and "b" with ".mp3" make 256 bytes; cutting the "b" would leave a space
    // at the end, which is dropped too, so 250 letters remain.
    EXPECT_EQ(ExpandNamePattern(QStringLiteral("{title}"), f).path, QString(250, u'a') + QStringLiteral(".mp3"));
    // With a limit of 20 and a four-byte extension, 16 letters remain.
    EXPECT_EQ(ExpandNamePattern(QStringLiteral("{title}"), f, QStringLiteral(".mp3"), 20).path,
              QString(16, u'a') + QStringLiteral(".mp3"));
}

TEST(NamePattern, PatternsThatCannotBeUsedSayWhy)
{
    const struct {
        QString pattern;
        const char* error;
    } cases[] = {
        {QStringLiteral("{artist}/{albm}"), "unknown field {albm}"},
        {QStringLiteral("{}"), "unknown field {}"},
        {QStringLiteral("{artist"), "a \"{\" without its \"}\""},
        {QStringLiteral("{art/ist}"), "a \"{\" without its \"}\""},
        {QStringLiteral("artist}"), "a \"}\" without its \"{\""},
        {QStringLiteral("/{title}"), "a name between \"/\" is empty"},
        {QStringLiteral("{artist}//{title}"), "a name between \"/\" is empty"},
        {QStringLiteral("{artist}/"), "a name between \"/\" is empty"},
        {QStringLiteral("../{title}"), "\"..\" cannot be a name"},
        {QStringLiteral("./{title}"), "\".\" cannot be a name"},
        {QStringLiteral("{title}\n"), "a control character in the pattern"},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("{title}"), "a control character in the pattern"},
    };
    // Each refused pattern gives the same reason from NamePatternError and from the expansion, and
    // the expansion then gives no path.
    for (const auto& c : cases) {
        EXPECT_EQ(NamePatternError(c.pattern), QString::fromUtf8(c.error)) << c.pattern.toStdString();
        const ExpandedName name = ExpandNamePattern(c.pattern, Song());
        EXPECT_EQ(name.error, QString::fromUtf8(c.error)) << c.pattern.toStdString();
        EXPECT_TRUE(name.path.isEmpty());
    }
    // An empty pattern passes the check, yet the expansion reports an error for it.
    EXPECT_EQ(NamePatternError(QString()), QString()) << "empty: the source's name";
    EXPECT_FALSE(ExpandNamePattern(QString(), Song()).error.isEmpty());
    // A name that no cut can fit.
    NameFields f = Song();
    // The title's 300 leading dots are stripped, leaving "x", while the pattern's own ". . " stays
    // as written, giving ". . x".
    f.title = QString(300, u'.') + QStringLiteral("x");
    EXPECT_EQ(ExpandNamePattern(QStringLiteral(". . {title}/a"), f).path, QStringLiteral(". . x/a.mp3"));
    // Here the pattern's own 300 dots already pass 255 bytes and, being pattern text, are never
    // cut, so no cut of the title can make the name fit.
    f.title = QStringLiteral("x") + QString(300, u'y');
    EXPECT_EQ(ExpandNamePattern(QString(300, u'.') + QStringLiteral("{title}/a"), f).error,
              QStringLiteral("a name does not fit 255 bytes"));
}

} // namespace
