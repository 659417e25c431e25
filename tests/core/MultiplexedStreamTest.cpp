// Ogg files that are not one plain Vorbis stream: several streams multiplexed into one file
// convert their first Vorbis stream whole, and a file that claims audio but yields none is a
// failure, never an empty MP3.

#include "FileHelpers.h"
#include "JobFixture.h"
#include "Mp3Reader.h"
#include "batch/ConversionTaskBuilder.h"
#include "filelist/AudioFileProbe.h"

namespace {

using qvtest::OggFixtureSpec;

struct OggPage {
    QByteArray bytes;
    bool beginning = false;
};

std::vector<OggPage> PagesOf(const QByteArray& file)
{
    std::vector<OggPage> pages;
    for (qsizetype at = 0; at + 27 <= file.size();) {
        const int segments = static_cast<unsigned char>(file[at + 26]);
        qsizetype length = 27 + segments;
        for (int i = 0; i < segments; ++i)
            length += static_cast<unsigned char>(file[at + 27 + i]);
        pages.push_back({file.mid(at, length), (file[at + 5] & 0x02) != 0});
        at += length;
    }
    return pages;
}

// The two files' streams in one file: both beginning pages first, then the other pages taking
// turns, as a muxer groups them.
QByteArray Multiplex(const QByteArray& first, const QByteArray& second)
{
    std::vector<OggPage> a = PagesOf(first), b = PagesOf(second);
    QByteArray out = a.front().bytes + b.front().bytes;
    for (std::size_t i = 1; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size())
            out += a[i].bytes;
        if (i < b.size())
            out += b[i].bytes;
    }
    return out;
}

class MultiplexedStreams : public JobFixture {
protected:
    QByteArray Ogg(const QString& name, const OggFixtureSpec& recipe) { return ReadTestFile(WriteOgg(name, recipe)); }

    // Converts `path` as the batch would (probed, then one job); true when it converted.
    bool ConvertFile(const QString& path, const QString& mp3Name)
    {
        ConversionSettings settings;
        settings.outputFolder = m_dir.path();
        std::vector<ProbedFile> files{{path, ProbeFile(path)}};
        if (files.front().info.unreadable)
            return false;
        CConversionTask task = BuildConversionTasks(files, settings, nullptr).front();
        task.destinationPath = m_dir.filePath(mp3Name);
        return Convert(task);
    }
};

TEST_F(MultiplexedStreams, TheFirstVorbisStreamConvertsWhole)
{
    OggFixtureSpec mono;
    mono.channels = 1;
    mono.sampleRate = 22050;
    mono.frames = 22050;
    OggFixtureSpec stereo;
    stereo.frames = 44100 * 3;
    stereo.seed = 2;
    const QByteArray first = Ogg(QStringLiteral("mono.ogg"), mono);
    const QByteArray second = Ogg(QStringLiteral("stereo.ogg"), stereo);
    ASSERT_TRUE(ConvertFile(m_dir.filePath(QStringLiteral("mono.ogg")), QStringLiteral("plain.mp3")));

    const struct {
        const char* name;
        QByteArray bytes;
        int channels;
        double seconds;
    } cases[] = {
        {"short mono first", Multiplex(first, second), 1, 1.0},
        {"long stereo first", Multiplex(second, first), 2, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QStringLiteral("muxed.ogg"));
        ASSERT_TRUE(WriteTestFile(path, c.bytes));
        m_outlet.Clear();
        ASSERT_TRUE(ConvertFile(path, QStringLiteral("muxed.mp3"))) << m_outlet.Errors().join(u'\n').toStdString();
        const Mp3Properties mp3 = ReadMp3Properties(m_output->FinalPath());
        ASSERT_TRUE(mp3.ok);
        EXPECT_EQ(mp3.channels, c.channels);
        EXPECT_NEAR(mp3.length, c.seconds, 0.03);
        m_job.reset();
        m_output.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("muxed.mp3")));
    }
    // The mono stream read out of the multiplexed file is the same audio as on its own.
    ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("muxed.ogg")), Multiplex(first, second)));
    ASSERT_TRUE(ConvertFile(m_dir.filePath(QStringLiteral("muxed.ogg")), QStringLiteral("muxed.mp3")));
    std::vector<float> plain, muxed;
    ASSERT_TRUE(DecodeMp3(m_dir.filePath(QStringLiteral("plain.mp3")), &plain));
    ASSERT_TRUE(DecodeMp3(m_dir.filePath(QStringLiteral("muxed.mp3")), &muxed));
    EXPECT_TRUE(plain == muxed);
}

TEST_F(MultiplexedStreams, AFileThatClaimsAudioButHoldsNoneFails)
{
    // Listed with a second of audio; by the time it converts the stream holds none.
    OggFixtureSpec listed;
    OggFixtureSpec empty = listed;
    empty.frames = 0;
    const QString path = WriteOgg(QStringLiteral("hollow.ogg"), empty);
    EXPECT_FALSE(Convert(JobFor(path, listed, QStringLiteral("hollow.mp3"))));
    EXPECT_EQ(m_outlet.Errors(),
              QStringList{QStringLiteral("No audio could be decoded, though the file claims 1.00 seconds")});
    m_job.reset();
    m_output.reset();
    EXPECT_TRUE(Mp3Files().isEmpty());
}

} // namespace
