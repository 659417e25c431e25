// The file probe: types by extension, comment fields, audio properties, the bit rate shown in
// the list, and the files it must refuse without blocking or opening them.

#include "FileHelpers.h"
#include "OggFixture.h"
#include "engine/ConversionTask.h"
#include "engine/NumberText.h"
#include "filelist/AudioFileProbe.h"
#include "filelist/ExtensionTypeTable.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <taglib/vorbisfile.h>
#include <unistd.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using qvtest::OggFixtureSpec;
using Comments = std::vector<std::pair<std::string, std::string>>;
using Texts = std::map<std::string, std::string>;

// The record's non-empty texts by field name, so that a text in the wrong field shows.
Texts TextsOf(const AudioFileInfo& info)
{
    // The table holds pointers into `info`, so it reads the record it was built from; disc is
    // taken from the record itself, not from its tags.
    const std::pair<const char*, const QString*> fields[] = {
        {"artist", &info.tags.artist}, {"albumArtist", &info.tags.albumArtist},
        {"album", &info.tags.album},   {"track", &info.tags.track},
        {"title", &info.tags.title},   {"genre", &info.tags.genre},
        {"date", &info.tags.date},     {"comment", &info.tags.comment},
        {"disc", &info.disc},
    };
    Texts texts;
    for (const auto& [name, text] : fields) {
        // Empty texts are left out, so an expected map lists only the filled fields, and an unset
        // field looks the same as an empty one.
        if (!text->isEmpty())
            texts[name] = text->toStdString();
    }
    return texts;
}

// Every field of the record on one line, for comparing whole records.
std::string Describe(const AudioFileInfo& info)
{
    // std::to_string prints doubles with six decimals, so two records that agree to that precision
    // give the same line; SameResultsOnManyThreads compares these lines.
    std::string line = "unreadable=" + std::to_string(info.unreadable) + " type=" + std::to_string(info.type) +
                       " tags=" + std::to_string(info.tagFlags) + " track=" + std::to_string(info.trackNumber) + "/" +
                       std::to_string(info.trackTotal) + " rate=" + std::to_string(info.sampleRate) +
                       " channels=" + std::to_string(info.channels) + " samples=" + std::to_string(info.totalSamples) +
                       " kbps=" + std::to_string(info.bitrateKbps) + " MB=" + std::to_string(info.sizeMB) +
                       " s=" + std::to_string(info.durationSeconds);
    // TextsOf returns a std::map, so the texts always come out in field-name order and equal
    // records give identical lines.
    for (const auto& [name, text] : TextsOf(info))
        line += " " + name + "=" + text;
    return line;
}

// A short mono file: enough for everything that does not look at the audio itself.
OggFixtureSpec ShortSpec(const Comments& comments = {})
{
    OggFixtureSpec recipe;
    recipe.sampleRate = 8000;
    recipe.channels = 1;
    // At 8000 Hz, 4000 frames of one channel make half a second of audio.
    recipe.frames = 4000;
    recipe.comments = comments;
    return recipe;
}

// Ten MPEG-1 Layer III frame headers (128 kbit/s, 44100 Hz, stereo), each followed by zeros
// up to the frame's length: enough for TagLib to report the stream's bit rate.
QByteArray Mp3Frames()
{
    // repeated(10) concatenates ten copies of the same 417 bytes, 4170 bytes in all.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    return frame.repeated(10);
}

// Counts the times a file or folder is opened while it is watched.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path)
    {
        // The descriptor is non-blocking so that Opens returns once the queue is empty instead of
        // waiting. When inotify_init1 fails, m_fd is negative and m_watch stays -1, so Watching
        // reports false.
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch()
    {
        // Closing the inotify descriptor also drops its watch.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // The tests assert this before probing, so an Opens result of 0 means nothing opened the path,
    // and not that no watch existed.
    bool Watching() const { return m_watch >= 0; }

    int Opens() const
    {
        int opens = 0;
        // The buffer is aligned for inotify_event so that the casts below are valid. Each read
        // returns whole events, each a fixed header followed by `len` bytes of name.
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        // The loop ends at the first read that returns 0 or -1. Because the descriptor is
        // non-blocking, a read gives -1 once no events are queued.
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The queue can also hold events that were not asked for, such as IN_IGNORED, so
                // only those whose mask carries IN_OPEN are counted.
                opens += (event->mask & IN_OPEN) != 0;
                // The next event starts after this one's header and its `len` bytes of name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

// ProbeFile on a worker thread. Should it block on a FIFO, the FIFO gets a writer and loses it
// again, which ends a blocked open or read, so the test fails instead of hanging. A reader that
// opened the FIFO read-write is its own writer and never sees an end: then the run stops here.
AudioFileInfo ProbeWithWatchdog(const QString& path)
{
    // std::launch::async runs the probe on its own thread, so wait_for can time out while
    // ProbeFile is blocked. The lambda holds its own copy of `path`.
    auto probe = std::async(std::launch::async, [path] { return ProbeFile(path); });
    if (probe.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "probing " << path.toStdString() << " blocked";
        // With O_NONBLOCK, this open for writing fails at once when the FIFO has no reader, so it
        // cannot hang here. When a reader is blocked, opening and then closing a writer ends its
        // wait.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        // A second timeout aborts, because returning would destroy the future, and its destructor
        // waits for the still-blocked thread.
        if (probe.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            std::fprintf(stderr, "probing %s still blocks; stopping the tests\n", qPrintable(path));
            std::abort();
        }
    }
    // get also rethrows anything ProbeFile threw.
    return probe.get();
}

// Adds WriteOgg to the temporary-folder fixture so that the tests can write generated Ogg Vorbis
// files by name.
class AudioFileProbe : public TempFolderTest {
protected:
    QString WriteOgg(const QString& name, const OggFixtureSpec& recipe)
    {
        const QString path = PathOf(name);
        // An empty result means the file was written. Any other text shows in the failure, and the
        // test still goes on with whatever is at the path.
        EXPECT_EQ(qvtest::WriteOggFixture(QFile::encodeName(path).toStdString(), recipe), "");
        return path;
    }
};

// The extension text is upper-cased and taken after the last dot. Both ".ogg" and a bare "ogg"
// give OGG, while "song." gives empty text.
TEST(ExtensionTypeTable, TypeComesFromTheTextAfterTheLastDot)
{
    const struct {
        const char* name;
        const char* text;
        std::uint8_t type;
    } cases[] = {
        {"song.ogg", "OGG", AFT_OGG_VORBIS},
        {"song.Ogg", "OGG", AFT_OGG_VORBIS},
        {"desktop-login.oga", "OGA", AFT_OGG_VORBIS},
        {"X.OgA", "OGA", AFT_OGG_VORBIS},
        {"x.mp3", "MP3", AFT_MP3},
        {"X.MP3", "MP3", AFT_MP3},
        {"live.2009.ogg", "OGG", AFT_OGG_VORBIS},
        {".ogg", "OGG", AFT_OGG_VORBIS},
        {"song.ogg.txt", "TXT", AFT_UNKNOWN},
        {"song.flac", "FLAC", AFT_UNKNOWN},
        {"song.", "", AFT_UNKNOWN},
        {"README", "README", AFT_UNKNOWN},
        {"ogg", "OGG", AFT_OGG_VORBIS}, // no dot: the whole name counts
        {"", "", AFT_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(FileExtensionText(name), QString::fromUtf8(c.text));
        // Only OGG, OGA and MP3 map to a type; FLAC, TXT and everything else give AFT_UNKNOWN.
        EXPECT_EQ(FileTypeForName(name), c.type);
    }
}

TEST(LeadingInt, ReadsLikeAtoi)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"2009-05-01", 2009},
        {"3/12", 3},
        {"007", 7},
        {"  42 ", 42},
        {"\t\n\v\f\r9", 9},
        {"+8", 8},
        {"-12", -12},
        {"- 5", 0},
        {"+-5", 0},
        {"abc", 0},
        {"", 0},
        {"0x1F", 0},
        {"1e3", 1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LeadingInt(QString::fromUtf8(c.text)), c.value);
        // Each case is also checked against atoi, so every listed value must be what atoi gives.
        // For example, "1e3" is 1 and "0x1F" is 0, because parsing stops at the first character
        // that is not a digit.
        EXPECT_EQ(LeadingInt(QString::fromUtf8(c.text)), std::atoi(c.text));
    }
    // Digits of other scripts are not decimal digits to atoi either.
    EXPECT_EQ(LeadingInt(QStringLiteral("\u0663")), 0);
    // Out of range, where atoi itself is undefined, the value is clamped.
    EXPECT_EQ(LeadingInt(QStringLiteral("99999999999")), INT_MAX);
    EXPECT_EQ(LeadingInt(QStringLiteral("-99999999999")), INT_MIN);
}

TEST(VorbisComment, EntryBytesToField)
{
    const struct {
        QByteArray entry;
        QString name, value;
    } cases[] = {
        {"TITLE=\xc5\x81\xc3\xb3"
         "d\xc5\xba \xf0\x9f\x8e\xb5",
         QStringLiteral("TITLE"), QStringLiteral("\u0141\u00f3d\u017a \U0001F3B5")},
        {"title=Bad\xffTitle", QStringLiteral("TITLE"), QStringLiteral("Bad\uFFFDTitle")},
        {"Comment=a=b", QStringLiteral("COMMENT"), QStringLiteral("a=b")},
        {"DATE=", QStringLiteral("DATE"), QString()},
        {"no equals sign", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        // The name is upper-cased and split at the first '=' only, so "Comment=a=b" keeps "a=b".
        // Invalid UTF-8 becomes U+FFFD, and an entry without '=' gives an empty name and value.
        const CommentField field = ParseCommentField(c.entry);
        EXPECT_EQ(field.name, c.name);
        EXPECT_EQ(field.value, c.value);
    }
}

TEST(VorbisComment, FieldsAndTheirAlternates)
{
    const struct {
        const char* what;
        Comments fields;
        Texts texts;
    } cases[] = {
        {"each field to its own text",
         {{"ARTIST", "Ar"},
          {"ALBUM ARTIST", "Aa"},
          {"ALBUM", "Al"},
          {"TRACKNUMBER", "2"},
          {"TITLE", "Ti"},
          {"GENRE", "Ge"},
          {"DATE", "Da"},
          {"COMMENT", "Co"},
          {"DISCNUMBER", "1/2"}},
         {{"artist", "Ar"},
          {"albumArtist", "Aa"},
          {"album", "Al"},
          {"track", "2"},
          {"title", "Ti"},
          {"genre", "Ge"},
          {"date", "Da"},
          {"comment", "Co"},
          {"disc", "1/2"}}},
        {"ALBUM ARTIST wins, wherever it stands",
         {{"ALBUMARTIST", "Other"}, {"ALBUM ARTIST", "Main"}},
         {{"albumArtist", "Main"}}},
        {"ALBUMARTIST alone", {{"ALBUMARTIST", "Only"}}, {{"albumArtist", "Only"}}},
        {"YEAR without DATE", {{"YEAR", "1999"}}, {{"date", "1999"}}},
        {"DATE wins over YEAR", {{"YEAR", "1999"}, {"DATE", "2001-02-03"}}, {{"date", "2001-02-03"}}},
        {"TRACK without TRACKNUMBER", {{"TRACK", "5"}}, {{"track", "5"}}},
        {"TRACKNUMBER wins over TRACK", {{"TRACK", "5"}, {"TRACKNUMBER", "6"}}, {{"track", "6"}}},
        {"values of one field joined by a space",
         {{"ARTIST", "A"}, {"GENRE", "Jazz"}, {"ARTIST", "B"}, {"ARTIST", "C D"}},
         {{"artist", "A B C D"}, {"genre", "Jazz"}}},
        {"values of an alternate joined as well",
         {{"ALBUMARTIST", "X"}, {"ALBUMARTIST", "Y"}},
         {{"albumArtist", "X Y"}}},
        {"fields that are not read", {{"DESCRIPTION", "d"}, {"PERFORMER", "p"}, {"ALBUM_ARTIST", "a"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommentFields comment;
        for (const auto& [field, value] : c.fields)
            comment.push_back({QString::fromUtf8(field), QString::fromUtf8(value)});
        AudioFileInfo info;
        // ReadVorbisComment fills `info` from the parsed fields. The last case expects no text at
        // all, because DESCRIPTION, PERFORMER and ALBUM_ARTIST are not read.
        ReadVorbisComment(comment, info);
        EXPECT_EQ(TextsOf(info), c.texts);
    }
}

TEST(VorbisComment, TrackNumberAndTotal)
{
    const struct {
        const char* track;
        int number;
        int total;
    } cases[] = {
        {"3/12", 3, 12}, {"7", 7, 0},   {"300", 44, 0},     {"12/300", 12, 44}, {" 4/ 10", 4, 10},
        {"/5", 0, 5},    {"x/y", 0, 0}, {"3/12/20", 3, 12}, {"05 of 9", 5, 0},  {"-1", 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        AudioFileInfo info;
        ReadVorbisComment({{QStringLiteral("TRACKNUMBER"), QString::fromUtf8(c.track)}}, info);
        // tags.track keeps the text as written, whatever numbers are read from it.
        EXPECT_EQ(info.tags.track, QString::fromUtf8(c.track));
        EXPECT_EQ(info.trackNumber, c.number);
        EXPECT_EQ(info.trackTotal, c.total);
    }
}

TEST_F(AudioFileProbe, RatesAndChannels)
{
    const struct {
        int rate;
        int channels;
        std::int64_t frames;
    } cases[] = {
        {8000, 1, 20000},
        {22050, 2, 33075},
        {48000, 6, 60000},
        {96000, 2, 150000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        OggFixtureSpec recipe;
        recipe.sampleRate = c.rate;
        recipe.channels = c.channels;
        recipe.frames = c.frames;
        const QString path = WriteOgg(QStringLiteral("song.ogg"), recipe);

        const AudioFileInfo info = ProbeFile(path);
        EXPECT_EQ(info.unreadable, 0);
        EXPECT_EQ(info.type, AFT_OGG_VORBIS);
        EXPECT_EQ(info.sampleRate, std::uint32_t(c.rate));
        EXPECT_EQ(info.channels, std::uint32_t(c.channels));
        // totalSamples counts the samples of all channels together, frames times channels: 60000
        // frames of 6 channels give 360000.
        EXPECT_EQ(info.totalSamples, std::uint64_t(c.frames) * std::uint64_t(c.channels));
        // The duration is frames over rate; for example, 33075 / 22050 gives 1.5 s.
        EXPECT_DOUBLE_EQ(info.durationSeconds, double(c.frames) / c.rate);
        // sizeMB is in MiB, the byte count over 1048576.
        EXPECT_DOUBLE_EQ(info.sizeMB, double(QFileInfo(path).size()) / 1048576.0);
        EXPECT_EQ(info.tagFlags, 0);
        // Near what the file's size says, headers and pages included.
        const double kbpsFromSize = QFileInfo(path).size() * 8.0 / info.durationSeconds / 1000.0;
        // A bit rate off by a factor such as 8 or 1000 falls outside 60% to 110% of the figure
        // derived from the size.
        EXPECT_GT(info.bitrateKbps, 0.6 * kbpsFromSize);
        EXPECT_LT(info.bitrateKbps, 1.1 * kbpsFromSize);
    }
}

TEST_F(AudioFileProbe, BitrateIsTagLibsScaledBy1024ForOggVorbis)
{
    // Different Vorbis qualities give different bit rates, so the 1.024 scale is checked at more
    // than one rate.
    for (const float quality : {-0.1f, 0.4f, 1.0f}) {
        SCOPED_TRACE(quality);
        OggFixtureSpec recipe;
        recipe.frames = 88200;
        recipe.quality = quality;
        const QString path = WriteOgg(QStringLiteral("song.ogg"), recipe);

        const QByteArray name = QFile::encodeName(path);
        TagLib::Ogg::Vorbis::File reference(name.constData());
        ASSERT_TRUE(reference.isValid() && reference.audioProperties());
        const int reported = reference.audioProperties()->bitrate();
        ASSERT_GT(reported, 0);
        // The probe reports TagLib's figure times 1.024, rounded half up: a report of 112 gives
        // int(114.688 + 0.5) = 115.
        EXPECT_EQ(ProbeFile(path).bitrateKbps, int(reported * 1.024 + 0.5)) << "TagLib reports " << reported;
    }
}

TEST_F(AudioFileProbe, Mp3KeepsTheBitrateTagLibReports)
{
    // The probe marks these bare frames unreadable and leaves the sample rate at 0, yet keeps
    // TagLib's 128 as it is, without the Ogg scaling.
    const AudioFileInfo info = ProbeFile(WriteFile(QStringLiteral("frames.mp3"), Mp3Frames()));
    EXPECT_EQ(info.type, AFT_MP3);
    EXPECT_EQ(info.unreadable, 1);
    EXPECT_EQ(info.bitrateKbps, 128);
    EXPECT_EQ(info.sampleRate, 0u);
}

TEST_F(AudioFileProbe, CommentFromTheFile)
{
    const std::string title = "\u0141\u00f3d\u017a \U0001F3B5";
    // Lower-case field names, both album-artist spellings, YEAR without DATE and a repeated
    // COMMENT check the same rules as FieldsAndTheirAlternates, but read from a real file.
    const QString path = WriteOgg(QStringLiteral("tagged.ogg"), ShortSpec({{"artist", "lower-case name"},
                                                                           {"ALBUMARTIST", "Other"},
                                                                           {"ALBUM ARTIST", "Main"},
                                                                           {"ALBUM", "\u65e5\u672c"},
                                                                           {"TRACKNUMBER", "3/12"},
                                                                           {"TITLE", title},
                                                                           {"GENRE", "Folk"},
                                                                           {"YEAR", "1999"},
                                                                           {"COMMENT", "first"},
                                                                           {"COMMENT", "second"},
                                                                           {"discnumber", "2"}}));
    const AudioFileInfo info = ProbeFile(path);
    EXPECT_EQ(info.unreadable, 0);
    EXPECT_EQ(info.tagFlags, TF_VORBIS_COMMENT);
    EXPECT_EQ(TextsOf(info), (Texts{{"artist", "lower-case name"},
                                    {"albumArtist", "Main"},
                                    {"album", "\u65e5\u672c"},
                                    {"track", "3/12"},
                                    {"title", title},
                                    {"genre", "Folk"},
                                    {"date", "1999"},
                                    {"comment", "first second"},
                                    {"disc", "2"}}));
    EXPECT_EQ(info.tags.title, QString::fromUtf8(title.c_str())); // exactly, surrogate pair included
    EXPECT_EQ(info.trackNumber, 3);
    EXPECT_EQ(info.trackTotal, 12);
}

TEST_F(AudioFileProbe, CommentWithOnlyItsVendorIsNoComment)
{
    // With no fields, the comment header holds only its vendor string, so tagFlags stays 0 and no
    // text is set.
    const AudioFileInfo info = ProbeFile(WriteOgg(QStringLiteral("plain.ogg"), ShortSpec()));
    EXPECT_EQ(info.unreadable, 0);
    EXPECT_EQ(info.tagFlags, 0);
    EXPECT_EQ(TextsOf(info), Texts{});
    EXPECT_EQ(info.trackNumber, 0);
    EXPECT_EQ(info.trackTotal, 0);
}

// However large a comment, the record keeps at most a few MiB of it: each field cut to 1 MiB
// (at a character boundary), 4 MiB and 10 000 fields in all, pictures not at all; what is cut
// or left out becomes a line for the conversion's log.
TEST_F(AudioFileProbe, CommentIsKeptWithinItsBudget)
{
    const std::string mib(1 << 20, 'a');
    std::string accents;
    // The result is 1.5 MiB of the two-byte "é": 3 << 19 = 1572864 bytes, or 786432 characters.
    while (accents.size() < (3u << 19))
        accents += "\u00e9";
    // 12000 one-letter GENRE fields: 2000 more than the 10000-field limit.
    Comments genres(12000, {"GENRE", "g"});
    // The noted byte counts include "NAME=": 3145728 bytes + 8 for "COMMENT=" gives 3145736, and
    // 1572864 + 6 for "TITLE=" gives 1572870. The 1 MiB limit covers that prefix too, so COMMENT
    // keeps 1048576 - 8 characters, and TITLE keeps (1048576 - 6) / 2 two-byte characters. For
    // ARTIST, four kept values of 1048569 characters are joined by three spaces, and the fifth is
    // left out. For GENRE, 10000 "g" texts joined by spaces give 19999 characters. Pictures are
    // dropped without a note.
    const struct {
        const char* what;
        Comments comments;
        QStringList notes;
        Texts texts; // the texts by their sizes in characters
    } cases[] = {
        {"one long field",
         {{"COMMENT", std::string(3 << 20, 'c')}, {"TITLE", "After"}},
         {QStringLiteral("Comment field COMMENT has 3145736 bytes; only its first 1048576 are kept")},
         {{"comment", std::to_string((1 << 20) - 8)}, {"title", "5"}}},
        {"cut between the bytes of a character",
         {{"TITLE", accents}},
         {QStringLiteral("Comment field TITLE has 1572870 bytes; only its first 1048576 are kept")},
         {{"title", std::to_string(((1 << 20) - 6) / 2)}}},
        {"more than 4 MiB in all",
         {{"ARTIST", mib}, {"ARTIST", mib}, {"ARTIST", mib}, {"ARTIST", mib}, {"ARTIST", mib}},
         {QStringLiteral("Comment field ARTIST has 1048583 bytes; only its first 1048576 are kept"),
          QStringLiteral("Comment field ARTIST has 1048583 bytes; only its first 1048576 are kept"),
          QStringLiteral("Comment field ARTIST has 1048583 bytes; only its first 1048576 are kept"),
          QStringLiteral("Comment field ARTIST has 1048583 bytes; only its first 1048576 are kept"),
          QStringLiteral("1 comment fields left out: the texts kept are limited to 10000 fields and 4 MiB")},
         {{"artist", std::to_string(4 * ((1 << 20) - 7) + 3)}}},
        {"more than 10 000 fields",
         genres,
         {QStringLiteral("2000 comment fields left out: the texts kept are limited to 10000 fields and 4 MiB")},
         {{"genre", std::to_string(2 * 10000 - 1)}}},
        {"a picture", {{"METADATA_BLOCK_PICTURE", std::string(3 << 20, 'p')}, {"TITLE", "t"}}, {}, {{"title", "1"}}},
        {"only a picture", {{"COVERART", "cGljdHVyZQ=="}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AudioFileInfo info = ProbeFile(WriteOgg(QStringLiteral("comment.ogg"), ShortSpec(c.comments)));
        EXPECT_EQ(info.unreadable, 0);
        EXPECT_EQ(info.tagFlags, TF_VORBIS_COMMENT);
        EXPECT_EQ(info.commentNotes, c.notes);
        Texts sizes;
        for (const auto& [name, text] : TextsOf(info))
            sizes[name] = std::to_string(QString::fromStdString(text).size());
        EXPECT_EQ(sizes, c.texts);
        // No U+FFFD in the title shows that the cut in the accented case landed between
        // characters.
        EXPECT_FALSE(info.tags.title.contains(QChar::ReplacementCharacter));
        EXPECT_GT(info.bitrateKbps, 0);
    }
}

// A picture's bytes are skipped, not read: probing a file with a large cover reads far less.
TEST_F(AudioFileProbe, PictureIsNotRead)
{
    // rchar in /proc/self/io counts the bytes that read calls of the whole process returned, from
    // any file, so the difference taken around ProbeFile bounds what the probe read.
    const auto bytesRead = [] {
        QFile io(QStringLiteral("/proc/self/io"));
        EXPECT_TRUE(io.open(QIODevice::ReadOnly));
        const QByteArray text = io.readAll();
        const qsizetype at = text.indexOf("rchar: ");
        // The number starts after "rchar: " (7 characters) and runs to the end of its line. When
        // the field is absent the lambda returns -1, which the ASSERT on `before` catches.
        return at < 0 ? -1LL : text.mid(at + 7, text.indexOf('\n', at) - at - 7).toLongLong();
    };
    const QString path = WriteOgg(QStringLiteral("cover.ogg"),
                                  ShortSpec({{"TITLE", "t"}, {"METADATA_BLOCK_PICTURE", std::string(8 << 20, 'p')}}));
    const long long before = bytesRead();
    const AudioFileInfo info = ProbeFile(path);
    const long long read = bytesRead() - before;
    ASSERT_GE(before, 0);
    EXPECT_EQ(info.tags.title, QStringLiteral("t"));
    // Probing a file with an 8 MiB picture must read under 1 MiB in all, which is impossible if
    // the picture's bytes were read.
    EXPECT_LT(read, 1 << 20);
}

TEST_F(AudioFileProbe, FilesThatCannotBeConverted)
{
    const QString ogg = WriteOgg(QStringLiteral("source.ogg"), ShortSpec({{"TITLE", "t"}}));
    const QByteArray oggBytes = ReadFile(ogg);
    ASSERT_FALSE(oggBytes.isEmpty());
    // A folder with an Ogg name: its type comes from the name, but it is not a regular file and
    // must be refused without being opened.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("album.ogg")));
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.ogg"));
    // The FIFO has no writer, so opening it for reading would block; ProbeWithWatchdog guards
    // against that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct {
        const char* what;
        QString path;
        std::uint8_t type;
        bool neverOpened; // not a regular file: must not even be opened
    } cases[] = {
        {"a few bytes named .mp3", WriteFile(QStringLiteral("x.mp3"), "ID3"), AFT_MP3, false},
        {"Ogg Vorbis named .mp3", WriteFile(QStringLiteral("song.mp3"), oggBytes), AFT_MP3, false},
        {"Ogg Vorbis without an extension", WriteFile(QStringLiteral("README"), oggBytes), AFT_UNKNOWN, false},
        {"empty", WriteFile(QStringLiteral("empty.ogg"), {}), AFT_OGG_VORBIS, false},
        {"text", WriteFile(QStringLiteral("text.ogg"), QByteArray(5000, 'x')), AFT_OGG_VORBIS, false},
        {"cut in its headers", WriteFile(QStringLiteral("headers.ogg"), oggBytes.left(200)), AFT_OGG_VORBIS, false},
        {"cut after its first page", WriteFile(QStringLiteral("page.ogg"), oggBytes.left(58)), AFT_OGG_VORBIS, false},
        {"stream without audio",
         WriteOgg(QStringLiteral("silence.ogg"),
                  [] {
                      // A stream with zero frames has headers but no audio, and it is expected to
                      // be unreadable.
                      OggFixtureSpec recipe = ShortSpec();
                      recipe.frames = 0;
                      return recipe;
                  }()),
         AFT_OGG_VORBIS, false},
        {"FIFO", fifo, AFT_OGG_VORBIS, true},
        {"link to a FIFO", m_dir.filePath(QStringLiteral("link.ogg")), AFT_OGG_VORBIS, true},
        {"folder", m_dir.filePath(QStringLiteral("album.ogg")), AFT_OGG_VORBIS, true},
        {"missing", m_dir.filePath(QStringLiteral("missing.ogg")), AFT_OGG_VORBIS, false},
        {"dangling link", m_dir.filePath(QStringLiteral("dangling.ogg")), AFT_OGG_VORBIS, false},
    };
    // The links are created after the table is built, since the table holds only their paths; both
    // links exist before the loop runs. dangling.ogg points at missing.ogg, which is never
    // created.
    ASSERT_TRUE(QFile::link(fifo, m_dir.filePath(QStringLiteral("link.ogg"))));
    ASSERT_TRUE(
        QFile::link(m_dir.filePath(QStringLiteral("missing.ogg")), m_dir.filePath(QStringLiteral("dangling.ogg"))));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the FIFO, the link to it and the folder are watched. inotify follows the link, so
        // an open through link.ogg counts as an open of the FIFO.
        std::optional<OpenWatch> watch;
        if (c.neverOpened) {
            watch.emplace(c.path);
            ASSERT_TRUE(watch->Watching());
        }
        const AudioFileInfo info = ProbeWithWatchdog(c.path);
        EXPECT_EQ(info.unreadable, 1);
        // The type still comes from the name alone, so Ogg bytes named .mp3 stay AFT_MP3 and
        // README stays unknown.
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.tagFlags, 0);
        if (watch) {
            // Opens collects the events queued while the probe ran, so any open of the watched
            // path during probing shows here.
            EXPECT_EQ(watch->Opens(), 0);
        }
    }
}

TEST_F(AudioFileProbe, FileCutInItsAudioIsStillListed)
{
    OggFixtureSpec recipe;
    recipe.frames = 44100 * 3;
    recipe.comments = {{"TITLE", "cut"}};
    const QString path = WriteOgg(QStringLiteral("cut.ogg"), recipe);
    QFile file(path);
    // Cutting the file to 60% of its bytes keeps its headers and comment but loses the end of its
    // audio.
    ASSERT_TRUE(file.resize(file.size() * 6 / 10));

    const AudioFileInfo info = ProbeFile(path);
    EXPECT_EQ(info.unreadable, 0);
    EXPECT_EQ(info.sampleRate, 44100u);
    EXPECT_EQ(info.channels, 2u);
    EXPECT_GT(info.totalSamples, 0u);
    // The file was written as 132300 frames of 2 channels, 264600 samples, so the count after the
    // cut must lie strictly between 0 and that.
    EXPECT_LT(info.totalSamples, std::uint64_t(recipe.frames) * 2);
    EXPECT_EQ(info.tags.title, QStringLiteral("cut"));
    EXPECT_GT(info.bitrateKbps, 0);
}

TEST_F(AudioFileProbe, SameResultsOnManyThreads)
{
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        OggFixtureSpec recipe = ShortSpec({{"TITLE", "song " + std::to_string(i)}, {"TRACKNUMBER", std::to_string(i)}});
        // Alternating mono and stereo with distinct seeds makes the four files differ, so a result
        // crossed between threads would show.
        recipe.channels = 1 + i % 2;
        recipe.seed = std::uint32_t(i + 1);
        paths << WriteOgg(QStringLiteral("song%1.ogg").arg(i), recipe);
    }
    // The MP3 adds the unreadable path to the concurrent runs.
    paths << WriteFile(QStringLiteral("frames.mp3"), Mp3Frames());
    std::vector<std::string> expected;
    // These single-threaded results are the reference that every thread's rounds must match.
    for (const QString& path : paths)
        expected.push_back(Describe(ProbeFile(path)));

    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        // Each thread appends only to its own vector and only reads `paths`, so no lock is needed.
        threads.emplace_back([&paths, &result] {
            for (int round = 0; round < 5; ++round) {
                for (const QString& path : paths)
                    result.push_back(Describe(ProbeFile(path)));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results) {
        // Each thread probes every path once in each of its five rounds, so entry i belongs to
        // path i modulo the number of paths.
        ASSERT_EQ(result.size(), 5 * expected.size());
        for (std::size_t i = 0; i < result.size(); ++i)
            EXPECT_EQ(result[i], expected[i % expected.size()]);
    }
}

} // namespace
