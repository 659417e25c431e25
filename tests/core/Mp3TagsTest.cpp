// The MP3's tags, from the source's Vorbis comment through the probe and the job, read back
// with mutagen and a plain ID3v1 reader.

#include "JobFixture.h"
#include "Mp3Reader.h"
#include "PictureFixtures.h"
#include "batch/ConversionTaskBuilder.h"
#include "engine/Mp3Tags.h"
#include "filelist/AudioFileProbe.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>

namespace {

using qvtest::OggFixtureSpec;

// Each test here converts a freshly generated, tagged Ogg Vorbis source all the way through, then
// inspects the tags of the resulting MP3.
class Mp3Tags : public JobFixture {
protected:
    // Converts a generated source with these comments, its ID3v2 tag in `id3v2Version`;
    // returns the MP3's tags.
    QJsonObject ConvertWithComments(const std::vector<std::pair<std::string, std::string>>& comments,
                                    std::int32_t id3v2Version = kId3v24)
    {
        // A short source is enough: only the tags are checked, plus the fact that the audio still
        // parses.
        OggFixtureSpec recipe;
        recipe.frames = 4410;
        recipe.comments = comments;
        const QString ogg = WriteOgg(QStringLiteral("tagged.ogg"), recipe);
        ConversionSettings settings;
        settings.id3v2Version = id3v2Version;
        // Removes any MP3 left under the same name by an earlier call in the same test, so each
        // conversion starts with no leftover output.
        QFile::remove(m_dir.filePath(QStringLiteral("tagged.mp3")));
        // The task is built from the probed source, as the application builds it, so the tags pass
        // through probing, the task builder and the job.
        CConversionTask job = MakeConversionTask(ProbeFile(ogg), ogg, m_dir.filePath(QStringLiteral("tagged.mp3")),
                                                 settings);
        // If the conversion fails, the outlet's error lines are printed.
        EXPECT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();
        // The tags sit around the audio, so the file must still read as a valid MPEG stream after
        // they are written.
        EXPECT_EQ(ReadMp3Properties(job.destinationPath).ok, true) << "tags broke the audio";
        return ReadId3Tags(job.destinationPath);
    }
};

// Checks that each common field goes to its 2.4 text frame and that the ID3v1 tag gets the fields
// it has room for.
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
    // QJsonObject equality compares whole objects, so any extra or missing frame fails the test.
    // The encoder frame is the only one not taken from the source.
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

    // ID3v1 keeps the year of "2009-05-01" and the leading number of "7/12", and stores the genre
    // as a number.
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

// Text outside Latin-1 is kept whole in ID3v2. Two ARTIST values are joined with a space. The
// spelling "ALBUM ARTIST", with a space, also feeds TPE2.
TEST_F(Mp3Tags, TextOutsideLatin1AndJoinedValues)
{
    const QString title = QStringLiteral("Łódź café 🎵");
    const QJsonObject tags = ConvertWithComments(
        {{"ARTIST", "A"}, {"ARTIST", "B"}, {"ALBUM ARTIST", "Only here"}, {"TITLE", title.toStdString()}});
    const QJsonObject frames = tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("frames")].toObject();
    EXPECT_EQ(frames[QStringLiteral("TIT2")].toString(), title);
    EXPECT_EQ(frames[QStringLiteral("TPE1")].toString(), QStringLiteral("A B"));
    EXPECT_EQ(frames[QStringLiteral("TPE2")].toString(), QStringLiteral("Only here"));
    // A field that was never given gets no frame at all.
    for (const char* absent : {"TALB", "TRCK", "TCON", "TDRC", "COMM"})
        EXPECT_FALSE(frames.contains(QLatin1String(absent))) << absent << " written for an empty field";

    const QJsonObject v1 = tags[QStringLiteral("id3v1")].toObject();
    // ID3v1 holds Latin-1 only, so each character it cannot hold becomes one '?': Ł, ź, and the
    // emoji, which counts once even though it is two UTF-16 units.
    EXPECT_EQ(v1[QStringLiteral("title")].toString(), QStringLiteral("?ód? café ?"));
    EXPECT_EQ(v1[QStringLiteral("artist")].toString(), QStringLiteral("A B"));
    // With no album and no track, ID3v1 reads back an empty album and track 0, not missing keys.
    EXPECT_EQ(v1[QStringLiteral("album")].toString(), QString());
    EXPECT_EQ(v1[QStringLiteral("track")].toInt(), 0);
}

TEST_F(Mp3Tags, FramesKeepTextsThatAreNoNumbers)
{
    // ID3v1's track byte and four-character year take a leading number or stay unset; the
    // frames keep the whole text either way, and a byte that is not UTF-8 shows as U+FFFD.
    const struct {
        // Each case names a Vorbis field and its text, the frame that must carry that text
        // unchanged, and the ID3v1 field with its expected value. "300" does not fit the track
        // byte and "0" counts as unset, so both give 0. "1750?" still yields the year 1750 from
        // its leading four digits.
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
        // ARTIST is given in every case, so the source's comment never holds only the field under
        // test.
        const QJsonObject tags = ConvertWithComments({{"ARTIST", "A"}, {c.field, c.text}});
        const QJsonObject frames = tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("frames")].toObject();
        EXPECT_EQ(frames[QLatin1String(c.frame)].toString(), c.frameText);
        EXPECT_EQ(tags[QStringLiteral("id3v1")].toObject()[QLatin1String(c.v1Field)], c.v1Value);
        QFile::remove(m_dir.filePath(QStringLiteral("tagged.mp3")));
    }
}

// With an empty Vorbis comment no tag is written at all, not even an ID3v2 tag holding only the
// encoder frame.
TEST_F(Mp3Tags, SourceWithoutCommentGivesNoTags)
{
    const QJsonObject tags = ConvertWithComments({});
    EXPECT_TRUE(tags[QStringLiteral("id3v2")].isNull());
    EXPECT_TRUE(tags[QStringLiteral("id3v1")].isNull());
}

// The encoder frame as Id3v2FrameLines prints it. Each expected frame list below includes it,
// since TENC names the program and not the source's ENCODEDBY.
const QString kEncoderFrame = QStringLiteral("TENC = Quillvane\r\n") + QLatin1String(kProductUrl);

// Sorts both sides so that tests that do not care about frame order can compare lists.
QStringList Sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// Pictures are carried in Vorbis comments as base64 text, so picture blocks and raw images are
// encoded before going into a comment.
std::string Base64(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

// Lower-case hex of the SHA-256, the form in which the picture lines are compared.
QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Checks the less common fields. A known field goes to its own frame with all its values, which
// appear joined by " | ". Unknown names go to TXXX, upper-cased, so "My Field" and "MY FIELD"
// share one frame. A field with no text gives nothing. A byte that is not UTF-8 becomes U+FFFD.
// The MusicBrainz track id goes to a UFID frame under its owner.
TEST_F(Mp3Tags, EveryOtherFieldGoesToItsFrameWithAllItsValues)
{
    const QJsonObject tags = ConvertWithComments({
        {"ARTIST", "Artist"},
        {"ALBUM ARTIST", "Album Artist"},
        {"ALBUMARTIST", "Other Album Artist"}, // lost to ALBUM ARTIST, and differs: kept
        {"TRACKNUMBER", "3"},
        {"TRACK", "3"}, // lost to TRACKNUMBER with the same text: dropped
        {"DATE", "2009"},
        {"YEAR", "2009"},
        {"COMPOSER", "Comp A"},
        {"COMPOSER", "Comp B"},
        {"DISCNUMBER", "1/2"},
        {"CONDUCTOR", "Cond"},
        {"LYRICIST", "Lyr"},
        {"BPM", "120"},
        {"ISRC", "USRC17607839"},
        {"COPYRIGHT", "2009 Label"},
        {"LABEL", "Label"},
        {"LYRICS", "la la\nla"},
        {"MUSICBRAINZ_ALBUMID", "album-id"},
        {"MUSICBRAINZ_ARTISTID", "artist-1"},
        {"MUSICBRAINZ_ARTISTID", "artist-2"},
        {"MUSICBRAINZ_TRACKID", "track-id"},
        {"ARRANGER", "Arr"},
        {"My Field", "x"}, // field names compare case-insensitively
        {"MY FIELD", "y"},
        {"ENCODEDBY", "Someone"}, // TENC names the program
        {"EMPTY", ""},
        {"BROKEN", "a\xff"},
    });
    EXPECT_EQ(tags[QStringLiteral("id3v2")].toObject()[QStringLiteral("version")].toString(), QStringLiteral("2.4"));
    // YEAR and TRACK appear nowhere in the list, because their text repeats what DATE and
    // TRACKNUMBER already put in TDRC and TRCK.
    EXPECT_EQ(Sorted(Id3v2FrameLines(tags)), Sorted({
                                                 QStringLiteral("TPE1 = Artist"),
                                                 QStringLiteral("TPE2 = Album Artist"),
                                                 QStringLiteral("TRCK = 3"),
                                                 QStringLiteral("TDRC = 2009"),
                                                 kEncoderFrame,
                                                 QStringLiteral("TXXX:ALBUMARTIST = Other Album Artist"),
                                                 QStringLiteral("TCOM = Comp A | Comp B"),
                                                 QStringLiteral("TPOS = 1/2"),
                                                 QStringLiteral("TPE3 = Cond"),
                                                 QStringLiteral("TEXT = Lyr"),
                                                 QStringLiteral("TBPM = 120"),
                                                 QStringLiteral("TSRC = USRC17607839"),
                                                 QStringLiteral("TCOP = 2009 Label"),
                                                 QStringLiteral("TPUB = Label"),
                                                 QStringLiteral("USLT:LYRICS = la la\nla"),
                                                 QStringLiteral("TXXX:MUSICBRAINZ ALBUM ID = album-id"),
                                                 QStringLiteral("TXXX:MUSICBRAINZ ARTIST ID = artist-1 | artist-2"),
                                                 QStringLiteral("UFID:http://musicbrainz.org = track-id"),
                                                 QStringLiteral("TIPL = ARRANGER=Arr"),
                                                 QStringLiteral("TXXX:MY FIELD = x | y"),
                                                 QStringLiteral("TXXX:ENCODEDBY = Someone"),
                                                 QStringLiteral("TXXX:BROKEN = a\uFFFD"),
                                             }));
    // The ID3v1 artist comes from ARTIST alone, even though album-artist and composer fields are
    // present.
    EXPECT_EQ(tags[QStringLiteral("id3v1")].toObject()[QStringLiteral("artist")].toString(), QStringLiteral("Artist"));
}

// ReplayGain fields go to TXXX frames under their upper-cased names in both versions, whatever
// case the source used. For example, replaygain_track_peak becomes TXXX:REPLAYGAIN_TRACK_PEAK.
TEST_F(Mp3Tags, ReplayGainAsTxxxFramesOfTheirNames)
{
    for (const std::int32_t version : {kId3v24, kId3v23}) {
        SCOPED_TRACE(version);
        const QJsonObject tags = ConvertWithComments({{"TITLE", "Title"},
                                                      {"REPLAYGAIN_TRACK_GAIN", "-7.03 dB"},
                                                      {"replaygain_track_peak", "0.988831"},
                                                      {"REPLAYGAIN_ALBUM_GAIN", "-6.50 dB"},
                                                      {"REPLAYGAIN_ALBUM_PEAK", "1.000000"}},
                                                     version);
        EXPECT_EQ(Sorted(Id3v2FrameLines(tags)), Sorted({
                                                     QStringLiteral("TIT2 = Title"),
                                                     kEncoderFrame,
                                                     QStringLiteral("TXXX:REPLAYGAIN_TRACK_GAIN = -7.03 dB"),
                                                     QStringLiteral("TXXX:REPLAYGAIN_TRACK_PEAK = 0.988831"),
                                                     QStringLiteral("TXXX:REPLAYGAIN_ALBUM_GAIN = -6.50 dB"),
                                                     QStringLiteral("TXXX:REPLAYGAIN_ALBUM_PEAK = 1.000000"),
                                                 }));
    }
}

TEST_F(Mp3Tags, PicturesBecomeApicFramesAndDamagedOnesAreLeftOut)
{
    // Each picture is filled with a different character, so each has different bytes and a
    // different hash.
    const QByteArray front = PngBytes('a'), back = JpegBytes('b'), oldCover = JpegBytes('c'), oldPng = PngBytes('d');
    for (const std::int32_t version : {kId3v24, kId3v23}) {
        SCOPED_TRACE(version);
        // The outlet keeps lines across loop passes, so it is cleared to check each version's
        // notes on their own.
        m_outlet.Clear();
        // The lines are compared in file order here. The block pictures come first, then the
        // COVERART pictures. The COVERART pictures have an empty description and come out as type
        // 3, the JPEG taking its MIME from COVERARTMIME. The unreadable third and fourth blocks
        // leave no frame.
        const QJsonObject tags = ConvertWithComments(
            {{"TITLE", "Title"},
             {"METADATA_BLOCK_PICTURE", Base64(FlacPictureBlock(3, "image/png", "Cover", front))},
             {"METADATA_BLOCK_PICTURE", Base64(FlacPictureBlock(4, "image/jpeg", "Cover", back))},
             {"METADATA_BLOCK_PICTURE", "not*base64"},
             {"METADATA_BLOCK_PICTURE", Base64(FlacPictureBlock(3, "image/png", "", front, 1u << 30))},
             {"COVERARTMIME", "image/jpeg"},
             {"COVERART", Base64(oldCover)},
             {"COVERART", Base64(oldPng)}}, // no MIME type: found from the bytes
            version);
        // One picture per description: the second of a description is numbered.
        EXPECT_EQ(Id3v2FrameLines(tags), QStringList({
                                             QStringLiteral("TIT2 = Title"),
                                             kEncoderFrame,
                                             QStringLiteral("APIC:Cover = 3 image/png ") + Sha256(front),
                                             QStringLiteral("APIC:Cover (2) = 4 image/jpeg ") + Sha256(back),
                                             QStringLiteral("APIC = 3 image/jpeg ") + Sha256(oldCover),
                                             QStringLiteral("APIC:(2) = 3 image/png ") + Sha256(oldPng),
                                         }));
        // Pictures are numbered by their place among the METADATA_BLOCK_PICTURE entries. Picture 3
        // is the "not*base64" entry; picture 4 is the block built with 1u << 30 as its last
        // argument.
        EXPECT_EQ(m_outlet.Infos(),
                  QStringList({QStringLiteral("Picture 3 of the Vorbis comment left out: it is not base64"),
                               QStringLiteral("Picture 4 of the Vorbis comment left out: its picture data runs past "
                                              "the end of the block")}));
        // A damaged picture gives an info line but no error line, so the conversion itself still
        // succeeds.
        EXPECT_EQ(m_outlet.Errors(), QStringList());
    }
}

// When 2.3 is asked for, fields whose 2.4 frames do not exist in 2.3 move to 2.3 frames or to TXXX
// instead of being dropped. Several values share one frame, joined by '/'.
TEST_F(Mp3Tags, Id3v23KeepsEveryFrameItCanHold)
{
    const QJsonObject tags = ConvertWithComments(
        {{"TITLE", "Łódź"},
         {"DATE", "2009-05-01"},
         {"GENRE", "Rock"},
         {"COMPOSER", "Comp A"},
         {"COMPOSER", "Comp B"},
         {"MY FIELD", "x"},
         {"MY FIELD", "y"},
         {"MOOD", "Calm"},
         {"RELEASEDATE", "2001-02-03"},
         {"ORIGINALDATE", "1999-02-03"},
         {"ARRANGER", "Arr"},
         {"ENGINEER", "Eng"},
         {"METADATA_BLOCK_PICTURE", Base64(FlacPictureBlock(3, "image/png", "Ł", PngBytes()))}},
        kId3v23);
    const QJsonObject v2 = tags[QStringLiteral("id3v2")].toObject();
    EXPECT_EQ(v2[QStringLiteral("version")].toString(), QStringLiteral("2.3"));
    // "2009-05-01" splits into TYER 2009 and TDAT 0105, with the day before the month.
    // ORIGINALDATE keeps only its year in TORY, so its full text also goes to TXXX.
    EXPECT_EQ(Sorted(Id3v2FrameLines(tags)),
              Sorted({
                  QStringLiteral("TIT2 = Łódź"),
                  QStringLiteral("TYER = 2009"), // TDRC in 2.4
                  QStringLiteral("TDAT = 0105"),
                  QStringLiteral("TCON = Rock"),
                  kEncoderFrame,
                  QStringLiteral("TCOM = Comp A/Comp B"), // several values joined
                  QStringLiteral("TXXX:MY FIELD = x/y"),
                  QStringLiteral("TXXX:MOOD = Calm"), // TMOO and TDRL are 2.4's only
                  QStringLiteral("TXXX:RELEASEDATE = 2001-02-03"),
                  QStringLiteral("TORY = 1999"), // a year only: the whole date kept beside it
                  QStringLiteral("TXXX:ORIGINALDATE = 1999-02-03"),
                  QStringLiteral("IPLS = ARRANGER=Arr | ENGINEER=Eng"), // TIPL in 2.4
                  QStringLiteral("APIC:Ł = 3 image/png ") + Sha256(PngBytes()),
              }));
    // 2.3 has no UTF-8: text outside Latin-1 is UTF-16.
    for (const QJsonValue& frame : v2[QStringLiteral("list")].toArray()) {
        // Only TIT2 and APIC are checked: their texts, "Łódź" and the description "Ł", are the
        // ones outside Latin-1.
        const QString id = frame[QStringLiteral("id")].toString();
        if (id == QStringLiteral("TIT2") || id == QStringLiteral("APIC")) {
            EXPECT_EQ(frame[QStringLiteral("encoding")].toInt(), 1) << id.toStdString();
        }
    }
}

// Tags rendered without the audio, read back from a file that holds them alone.
class RenderedTags : public ::testing::Test {
protected:
    // Renders the tags of a hand-made task with RenderMp3Tags and writes ID3v2 then ID3v1 into a
    // file with no audio. This tests tag rendering without encoding or the job. The renderer's
    // notes are handed back only when asked for.
    QJsonObject Render(const CConversionTask& job, const CommentEntries& comment, QStringList* notes = nullptr)
    {
        const Mp3TagBytes tags = RenderMp3Tags(job, comment);
        if (notes)
            *notes = tags.notes;
        const QString path = m_dir.filePath(QStringLiteral("tags.mp3"));
        QFile file(path);
        // Truncating matters: ReadId3Tags looks for ID3v1 at the end of the file, and bytes left
        // from an earlier, longer case would be misread.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(tags.id3v2 + tags.id3v1);
        file.close();
        return ReadId3Tags(path);
    }

    QTemporaryDir m_dir;
};

// ID3v2.3 splits a date into TYER (year), TDAT (DDMM) and TIME (HHMM). When that split loses part
// of the text, such as seconds or a month without a day, the whole text is also kept in TXXX. Text
// with no leading year goes only to TXXX.
TEST_F(RenderedTags, Id3v23DatesKeepTheirWholeText)
{
    const struct {
        const char* date;
        const char* originalDate;
        QStringList frames; // the date frames and TXXX frames of the 2.3 tag
    } cases[] = {
        {"2009", "1999", {QStringLiteral("TYER = 2009"), QStringLiteral("TORY = 1999")}},
        {"2009-05-01T10:11",
         "",
         {QStringLiteral("TYER = 2009"), QStringLiteral("TDAT = 0105"), QStringLiteral("TIME = 1011")}},
        {"2009-05-01T10:11:12",
         "",
         {QStringLiteral("TYER = 2009"), QStringLiteral("TDAT = 0105"), QStringLiteral("TIME = 1011"),
          QStringLiteral("TXXX:DATE = 2009-05-01T10:11:12")}},
        {"2009-05",
         "1999-02",
         {QStringLiteral("TYER = 2009"), QStringLiteral("TXXX:DATE = 2009-05"), QStringLiteral("TORY = 1999"),
          QStringLiteral("TXXX:ORIGINALDATE = 1999-02")}},
        {"May 2019",
         "c. 1750",
         {QStringLiteral("TXXX:DATE = May 2019"), QStringLiteral("TXXX:ORIGINALDATE = c. 1750")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        CConversionTask job;
        job.sourceTagFlags = TF_VORBIS_COMMENT;
        job.id3v2Version = kId3v23;
        // DATE comes from the task's parsed tags, while ORIGINALDATE is read from the raw comment
        // entries.
        job.tags.date = QString::fromLatin1(c.date);
        CommentEntries comment;
        // An empty originalDate means the case has no ORIGINALDATE entry at all.
        if (*c.originalDate)
            comment.push_back({"ORIGINALDATE", c.originalDate});
        QStringList frames;
        // TENC is filtered out because the cases list only the date frames.
        for (const QString& line : Id3v2FrameLines(Render(job, comment)))
            if (!line.startsWith(QLatin1String("TENC")))
                frames << line;
        EXPECT_EQ(Sorted(frames), Sorted(c.frames));
    }
}

// A value over 16 MiB drops only its own field and is reported in the notes. Smaller fields still
// get their frames. MOOD gives TMOO, a 2.4-only frame, under the task's default version.
TEST_F(RenderedTags, FieldsTooLargeForATagAreLeftOut)
{
    CConversionTask job;
    job.sourceTagFlags = TF_VORBIS_COMMENT;
    job.tags.title = QStringLiteral("Title");
    // 17 << 20 bytes is 17 MiB, just over the 16 MiB limit named in the note.
    const CommentEntries comment = {{"LYRICS", QByteArray(17 << 20, 'l')}, {"MOOD", "Calm"}};
    QStringList notes;
    const QJsonObject tags = Render(job, comment, &notes);
    EXPECT_EQ(Sorted(Id3v2FrameLines(tags)),
              Sorted({QStringLiteral("TIT2 = Title"), kEncoderFrame, QStringLiteral("TMOO = Calm")}));
    EXPECT_EQ(notes, QStringList{
                         QStringLiteral("Field LYRICS of the Vorbis comment left out: a value is larger than 16 MiB")});
}

} // namespace
