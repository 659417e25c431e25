// The MP3's tags, from the source's Vorbis comment through the probe and the job, read back
// with mutagen and a plain ID3v1 reader.

#include "JobFixture.h"
#include "Mp3Reader.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/Mp3Tags.h"
#include "filelist/AudioFileProbe.h"

#include <QFile>
#include <QJsonArray>

namespace {

using qvtest::OggFixtureSpec;

class Mp3Tags : public JobFixture {
protected:
    // Converts a generated source with these comments; returns the MP3's tags.
    QJsonObject ConvertWithComments(const std::vector<std::pair<std::string, std::string>>& comments)
    {
        OggFixtureSpec recipe;
        recipe.frames = 4410;
        recipe.comments = comments;
        const QString ogg = WriteOgg(QStringLiteral("tagged.ogg"), recipe);
        CConversionTask job = MakeConversionTask(ProbeFile(ogg), ogg, m_dir.filePath(QStringLiteral("tagged.mp3")), {});
        EXPECT_TRUE(Convert(job)) << m_host.Errors().join(u'\n').toStdString();
        EXPECT_EQ(ReadMp3Properties(job.destinationPath).ok, true) << "tags broke the audio";
        return ReadId3Tags(job.destinationPath);
    }
};

TEST_F(Mp3Tags, EveryFieldGoesToItsFrame)
{
    const QJsonObject tags = ConvertWithComments({{"ARTIST", "Artist"},
                                                  {"ALBUMARTIST", "Album Artist"},
                                                  {"ALBUM", "Album"},
                                                  {"TRACKNUMBER", "7/12"},
                                                  {"TITLE", "Title"},
                                                  {"GENRE", "Rock"},
                                                  {"DATE", "2009-05-01"},
                                                  {"COMMENT", "Comment"}});
    const QJsonObject v2 = tags[QStringLiteral("id3v2")].toObject();
    EXPECT_EQ(v2[QStringLiteral("version")].toString(), QStringLiteral("2.4"));
    const QJsonObject frames = v2[QStringLiteral("frames")].toObject();
    const QJsonObject expectedFrames{
        {QStringLiteral("TPE1"), QStringLiteral("Artist")},
        {QStringLiteral("TPE2"), QStringLiteral("Album Artist")},
        {QStringLiteral("TALB"), QStringLiteral("Album")},
        {QStringLiteral("TRCK"), QStringLiteral("7/12")},
        {QStringLiteral("TIT2"), QStringLiteral("Title")},
        {QStringLiteral("TCON"), QStringLiteral("Rock")},
        {QStringLiteral("TDRC"), QStringLiteral("2009-05-01")},
        {QStringLiteral("COMM"), QStringLiteral("Comment")},
        {QStringLiteral("TENC"), QStringLiteral("Quillvane\r\n") + QLatin1String(kProductUrl)},
    };
    EXPECT_EQ(frames, expectedFrames);

    const QJsonObject expectedV1{
        {QStringLiteral("title"), QStringLiteral("Title")},
        {QStringLiteral("artist"), QStringLiteral("Artist")},
        {QStringLiteral("album"), QStringLiteral("Album")},
        {QStringLiteral("year"), QStringLiteral("2009")},
        {QStringLiteral("comment"), QStringLiteral("Comment")},
        {QStringLiteral("track"), 7},
        {QStringLiteral("genre"), 17}, // "Rock" in the ID3v1 genre list
    };
    EXPECT_EQ(tags[QStringLiteral("id3v1")].toObject(), expectedV1);
}

TEST_F(Mp3Tags, TextOutsideLatin1AndJoinedValues)
{
    const QString title = QStringLiteral("Łódź café 🎵");
    const QJsonObject tags = ConvertWithComments(
        {{"ARTIST", "A"}, {"ARTIST", "B"}, {"ALBUM ARTIST", "Only here"}, {"TITLE", title.toStdString()}});
    const QJsonObject frames = tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("frames")].toObject();
    EXPECT_EQ(frames[QStringLiteral("TIT2")].toString(), title);
    EXPECT_EQ(frames[QStringLiteral("TPE1")].toString(), QStringLiteral("A B"));
    EXPECT_EQ(frames[QStringLiteral("TPE2")].toString(), QStringLiteral("Only here"));
    for (const char* absent : {"TALB", "TRCK", "TCON", "TDRC", "COMM"})
        EXPECT_FALSE(frames.contains(QLatin1String(absent))) << absent << " written for an empty field";

    const QJsonObject v1 = tags[QStringLiteral("id3v1")].toObject();
    EXPECT_EQ(v1[QStringLiteral("title")].toString(), QStringLiteral("?ód? café ?"));
    EXPECT_EQ(v1[QStringLiteral("artist")].toString(), QStringLiteral("A B"));
    EXPECT_EQ(v1[QStringLiteral("album")].toString(), QString());
    EXPECT_EQ(v1[QStringLiteral("track")].toInt(), 0);
}

TEST_F(Mp3Tags, FramesKeepTextsThatAreNoNumbers)
{
    // ID3v1's track byte and four-character year take a leading number or stay unset; the
    // frames keep the whole text either way, and a byte that is not UTF-8 shows as U+FFFD.
    const struct {
        const char* field;
        std::string text;
        const char* frame;
        QString frameText;
        const char* v1Field;
        QJsonValue v1Value;
    } cases[] = {
        {"TRACKNUMBER", "A1", "TRCK", QStringLiteral("A1"), "track", 0},
        {"TRACKNUMBER", "0", "TRCK", QStringLiteral("0"), "track", 0},
        {"TRACKNUMBER", "0/12", "TRCK", QStringLiteral("0/12"), "track", 0},
        {"TRACKNUMBER", "Side B", "TRCK", QStringLiteral("Side B"), "track", 0},
        {"TRACKNUMBER", "300", "TRCK", QStringLiteral("300"), "track", 0},
        {"DATE", "May 2019", "TDRC", QStringLiteral("May 2019"), "year", QString()},
        {"DATE", "c. 1750", "TDRC", QStringLiteral("c. 1750"), "year", QString()},
        {"DATE", "1750?", "TDRC", QStringLiteral("1750?"), "year", QStringLiteral("1750")},
        {"TITLE", "Bad\xffTitle", "TIT2", QStringLiteral("Bad\uFFFDTitle"), "title", QStringLiteral("Bad?Title")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QJsonObject tags = ConvertWithComments({{"ARTIST", "A"}, {c.field, c.text}});
        const QJsonObject frames = tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("frames")].toObject();
        EXPECT_EQ(frames[QLatin1String(c.frame)].toString(), c.frameText);
        EXPECT_EQ(tags[QStringLiteral("id3v1")].toObject()[QLatin1String(c.v1Field)], c.v1Value);
        QFile::remove(m_dir.filePath(QStringLiteral("tagged.mp3")));
    }
}

TEST_F(Mp3Tags, SourceWithoutCommentGivesNoTags)
{
    const QJsonObject tags = ConvertWithComments({});
    EXPECT_TRUE(tags[QStringLiteral("id3v2")].isNull());
    EXPECT_TRUE(tags[QStringLiteral("id3v1")].isNull());
}

} // namespace
