// The stream libvorbisfile reads: a file whose comment holds more than is kept reaches the
// library with a shorter comment and the same audio, sample for sample; any other file reaches
// it untouched; a comment too large to read and too odd to shorten is refused.

#include "FileHelpers.h"
#include "OggFixture.h"
#include "engine/VorbisFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::OggFixtureSpec;
using Layout = OggVorbisSource::Layout;

struct Read {
    VorbisFile::OpenResult result = VorbisFile::OpenResult::CannotOpenFile;
    Layout layout = Layout::Plain;
    long long frames = -1;
    std::vector<std::string> comments;
    std::vector<float> pcm;
};

void Decode(OggVorbis_File* vf, Read& read)
{
    read.frames = ov_pcm_total(vf, -1);
    if (const vorbis_comment* vc = ov_comment(vf, -1))
        for (int i = 0; i < vc->comments; ++i)
            read.comments.emplace_back(vc->user_comments[i], std::size_t(vc->comment_lengths[i]));
    const int channels = ov_info(vf, -1)->channels;
    float** pcm = nullptr;
    int section = 0;
    long got;
    while ((got = ov_read_float(vf, &pcm, 1024, &section)) > 0)
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                read.pcm.push_back(pcm[c][i]);
    EXPECT_EQ(got, 0);
}

// Through the program's VorbisFile (and so its source).
Read ThroughSource(const QString& path)
{
    Read read;
    VorbisFile file;
    read.result = file.Open(path);
    read.layout = file.Source().GetLayout();
    if (read.result == VorbisFile::OpenResult::Ok)
        Decode(file.Handle(), read);
    return read;
}

// The library on the file itself.
Read Directly(const QString& path)
{
    Read read;
    OggVorbis_File vf;
    if (ov_fopen(QFile::encodeName(path).constData(), &vf) != 0)
        return read;
    read.result = VorbisFile::OpenResult::Ok;
    Decode(&vf, read);
    ov_clear(&vf);
    return read;
}

class OggVorbisSourceTest : public TempFolderTest {
protected:
    QString Write(const QString& name, const OggFixtureSpec& recipe)
    {
        EXPECT_EQ(qvtest::WriteOggFixture(QFile::encodeName(PathOf(name)).toStdString(), recipe), "");
        return PathOf(name);
    }
    OggFixtureSpec Recipe(std::vector<std::pair<std::string, std::string>> comments, int channels = 2)
    {
        OggFixtureSpec recipe;
        recipe.sampleRate = 22050;
        recipe.channels = channels;
        recipe.frames = 30000;
        recipe.comments = std::move(comments);
        return recipe;
    }
};

TEST_F(OggVorbisSourceTest, ShortenedCommentSameAudio)
{
    const std::string picture(3 << 20, 'p');
    const std::string mib(1 << 20, 'm');
    const QString other = Write(QStringLiteral("other.ogg"), [this] {
        OggFixtureSpec recipe = Recipe({}, 1);
        recipe.seed = 7;
        return recipe;
    }());
    const QString huge = Write(QStringLiteral("huge.ogg"),
                               Recipe({{"TITLE", "t"}, {"COMMENT", std::string(5 << 20, 'c')}}));
    ASSERT_EQ(
        qvtest::MultiplexOggFiles(QFile::encodeName(PathOf(QStringLiteral("mux.ogg"))).toStdString(),
                                  {QFile::encodeName(huge).toStdString(), QFile::encodeName(other).toStdString()}),
        "");

    const struct {
        const char* what;
        QString path;
        Layout layout;
        std::vector<std::string> comments; // as libvorbisfile sees them through the source
    } cases[] = {
        {"small comment",
         Write(QStringLiteral("small.ogg"), Recipe({{"TITLE", "t"}, {"ARTIST", "a"}})),
         Layout::Plain,
         {"TITLE=t", "ARTIST=a"}},
        {"field cut short", huge, Layout::Rewritten, {"TITLE=t", "COMMENT=" + std::string((1 << 20) - 8, 'c')}},
        {"picture left out",
         Write(QStringLiteral("cover.ogg"), Recipe({{"METADATA_BLOCK_PICTURE", picture}, {"TITLE", "t"}})),
         Layout::Rewritten,
         {"TITLE=t"}},
        {"texts beyond the budget left out",
         Write(QStringLiteral("many.ogg"),
               Recipe({{"A", mib}, {"B", mib}, {"C", mib}, {"D", "d"}, {"E", mib}, {"F", mib}, {"G", "g"}})),
         Layout::Rewritten,
         {"A=" + mib.substr(2), "B=" + mib.substr(2), "C=" + mib.substr(2), "D=d", "G=g"}},
        {"first of two multiplexed streams",
         PathOf(QStringLiteral("mux.ogg")),
         Layout::Rewritten,
         {"TITLE=t", "COMMENT=" + std::string((1 << 20) - 8, 'c')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read source = ThroughSource(c.path);
        const Read direct = Directly(c.path);
        ASSERT_EQ(source.result, VorbisFile::OpenResult::Ok);
        EXPECT_EQ(source.layout, c.layout);
        EXPECT_EQ(source.comments, c.comments);
        EXPECT_EQ(source.frames, direct.frames);
        EXPECT_EQ(source.pcm.size(), direct.pcm.size());
        EXPECT_TRUE(source.pcm == direct.pcm);
    }
}

TEST_F(OggVorbisSourceTest, CommentCutInTwo)
{
    const QByteArray whole = ReadFile(
        Write(QStringLiteral("huge.ogg"), Recipe({{"COMMENT", std::string(6 << 20, 'c')}})));
    // Cut within the first 4 MiB, the library reads what there is and finds no stream; cut
    // beyond, reading it would take more than the budget, and the source refuses it.
    const Read early = ThroughSource(WriteFile(QStringLiteral("early.ogg"), whole.left(2 << 20)));
    EXPECT_EQ(early.result, VorbisFile::OpenResult::NotVorbis);
    EXPECT_EQ(early.layout, Layout::Plain);
    const Read late = ThroughSource(WriteFile(QStringLiteral("late.ogg"), whole.left(5 << 20)));
    EXPECT_EQ(late.result, VorbisFile::OpenResult::Refused);
    VorbisFile file;
    file.Open(PathOf(QStringLiteral("late.ogg")));
    EXPECT_EQ(file.RefusalReason(), QStringLiteral("its comment header is larger than 4 MiB and cannot be shortened"));
}

} // namespace

// The list never reads pictures; a conversion keeps them up to their own limit, apart from the
// texts' budget, and says which one it left out.
TEST(CommentBudgetTest, PicturesKeptOnlyForAConversionAndWithinTheirLimit)
{
    const std::uint32_t mib = 1u << 20;
    CommentBudget list;
    EXPECT_EQ(list.Admit("METADATA_BLOCK_PICTURE", mib), 0u);
    EXPECT_TRUE(list.Changed());
    EXPECT_TRUE(list.Notes().isEmpty());

    CommentBudget job(CommentBudget::Pictures::Kept);
    EXPECT_EQ(job.Admit("metadata_block_picture", 40 * mib), 40 * mib);
    EXPECT_EQ(job.Admit("COVERART", 10 * mib), 0u);
    EXPECT_EQ(job.Admit("METADATA_BLOCK_PICTURE", 8 * mib), 8 * mib);
    EXPECT_EQ(job.Admit("TITLE", kCommentLimit), kCommentFieldLimit);
    EXPECT_EQ(job.LeftOutFields(), 1u);
    EXPECT_EQ(
        job.Notes().first(),
        QStringLiteral("Picture field COVERART of 10485760 bytes left out: the pictures kept are limited to 48 MiB"));
}
