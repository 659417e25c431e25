// Jobs that fail: each reports its own line and leaves no MP3 behind.

#include "FaultyEncoderApi.h"
#include "JobFixture.h"

#include <QDir>
#include <QFile>

#include <future>

namespace {

using qvtest::OggFixtureSpec;

// Fixture for jobs expected to fail: a default recipe, plus one check shared by every failure
// case.
class ConversionErrors : public JobFixture {
protected:
    // Each test adjusts this default recipe (frames, channels) before WriteOgg and JobFor, so the
    // generated file and the task describe the same stream unless a test splits them on purpose.
    OggFixtureSpec recipe;

    // Runs the job and checks that it failed with exactly `line`, started no further job, and
    // left no MP3 and no temporary file.
    void ExpectFailure(CConversionTask& job, const QString& line)
    {
        EXPECT_FALSE(Convert(job));
        // The error list must hold exactly one line equal to `line`, so a second message or a
        // different wording fails the check.
        EXPECT_EQ(m_outlet.Errors(), QStringList{line});
        // After a failure the batch must refuse to start any further job.
        EXPECT_FALSE(m_batch.StartsJobs());
        EXPECT_EQ(m_batch.m_running.load(), 1); // a failure stops no other job that converts
        // The job is released before the reserved destination it was built on; only once both are
        // gone may the temporary file have disappeared, so the file checks below must come after
        // these two resets.
        m_job.reset();
        m_output.reset();
        EXPECT_FALSE(QFile::exists(job.destinationPath));
        // QStringList::filter matches any name that contains ".part", and QDir::Hidden includes
        // dot-files, so a leftover partial file fails the check whatever its prefix.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")),
                  QStringList{});
        EXPECT_TRUE(Mp3Files().isEmpty()) << Mp3Files().join(u' ').toStdString();
    }
};

// The source path lies inside the test folder but is never written, so the job must fail before
// any decoder or encoder starts.
TEST_F(ConversionErrors, MissingSourceStartsNoStage)
{
    CConversionTask job = JobFor(m_dir.filePath(QStringLiteral("missing.ogg")), recipe, QStringLiteral("out.mp3"));
    ExpectFailure(job, QStringLiteral("File Error: the file no longer exists"));
    EXPECT_TRUE(m_outlet.Infos().isEmpty()); // no encoder ran, so nothing was created or removed
}

TEST_F(ConversionErrors, FileThatIsNotOggVorbis)
{
    const QString source = m_dir.filePath(QStringLiteral("text.ogg"));
    QFile text(source);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Twenty thousand bytes of 'x' carry no Ogg page header, so the decoder rejects the file as a
    // stream rather than reporting a read error.
    text.write(QByteArray(20000, 'x'));
    text.close();
    CConversionTask job = JobFor(source, recipe, QStringLiteral("text.mp3"));
    ExpectFailure(job, QStringLiteral("Invalid ogg vorbis stream"));
}

TEST_F(ConversionErrors, TruncatedFileFailsAtItsEnd)
{
    // Four seconds at 44100 Hz gives 176400 frames, enough audio that half the file still holds
    // decodable pages.
    recipe.frames = 44100 * 4;
    const QString source = WriteOgg(QStringLiteral("cut.ogg"), recipe);
    QFile cut(source);
    // The file keeps its first half plus 1001 bytes, so decoding starts normally and the failure
    // comes only where the data stops.
    ASSERT_TRUE(cut.resize(cut.size() / 2 + 1001));
    CConversionTask job = JobFor(source, recipe, QStringLiteral("cut.mp3"));
    ExpectFailure(job, QStringLiteral("Fatal read error: -3 (the file is damaged or cut short)"));
}

TEST_F(ConversionErrors, StreamOfAnotherFormatThanTheJob)
{
    recipe.channels = 1;
    const QString source = WriteOgg(QStringLiteral("mono.ogg"), recipe);
    // The task is built from a stereo copy of the recipe while the file is mono, so the decoder
    // must compare the stream with the task and refuse the mismatch.
    OggFixtureSpec listed = recipe;
    listed.channels = 2; // as if the file had changed since it was listed
    CConversionTask job = JobFor(source, listed, QStringLiteral("mono.mp3"));
    ExpectFailure(job, QStringLiteral("Unsupported ogg vorbis stream: 1 channels at 44100 Hz where 2 channels at "
                                      "44100 Hz were expected"));
}

TEST_F(ConversionErrors, DestinationThatCannotBeCreated)
{
    const QString source = WriteOgg(QStringLiteral("song.ogg"), recipe);
    // A regular file where the output folder should be: creating inside it fails even for root.
    const QString notAFolder = WriteOgg(QStringLiteral("folder"), recipe);
    CConversionTask job = JobFor(source, recipe, QStringLiteral("song.mp3"));
    // The destination sits beneath a regular file, so creating it fails with the system's "Not a
    // directory" reason, and the expected line includes the full path.
    job.destinationPath = notAFolder + QStringLiteral("/song.mp3");
    ExpectFailure(job, QStringLiteral("Error creating file %1: Not a directory").arg(job.destinationPath));
}

TEST_F(ConversionErrors, OutputFolderDeletedWhileTheFileIsWrittenFailsWithTheReason)
{
    const QString source = WriteOgg(QStringLiteral("song.ogg"), recipe);
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("out"))));
    CConversionTask job = JobFor(source, recipe, QStringLiteral("out/song.mp3"));
    m_batch.m_paused.store(1); // the encoder holds from its start
    // The destination is reserved here, inside "out", before the folder is removed on the next
    // lines.
    JobContext* context = Prepare(job);
    ASSERT_TRUE(context);
    std::future<bool> done = std::async(std::launch::async, [context] { return ConvertJob(*context); });
    // The folder, and with it the reserved temporary file, is deleted while the paused encoder
    // holds, so the failure can only appear when the MP3 is saved.
    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("out"))).removeRecursively());
    m_batch.m_paused.store(0);
    EXPECT_FALSE(done.get());
    EXPECT_EQ(
        m_outlet.Errors(),
        QStringList{QStringLiteral("Cannot save the MP3 as %1: No such file or directory").arg(job.destinationPath)});
    // The failed save must not recreate the deleted folder.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("out"))));
}

// An existing file with the destination's name must stay untouched; the job succeeds under a
// numbered name instead.
TEST_F(ConversionErrors, ExistingDestinationIsNeverReplaced)
{
    const QString source = WriteOgg(QStringLiteral("song.ogg"), recipe);
    CConversionTask job = JobFor(source, recipe, QStringLiteral("song.mp3"));
    QFile existing(job.destinationPath);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    EXPECT_TRUE(Convert(job)) << m_outlet.Errors().join(u'\n').toStdString();
    EXPECT_EQ(m_output->FinalPath(), m_dir.filePath(QStringLiteral("song (2).mp3")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
}

// Each failure point of FaultyEncoderApi must produce its own log line. Only loading and
// entry-point failures also show a message box, which uses title-case wording.
TEST_F(ConversionErrors, EncoderCallsThatFail)
{
    using Fail = FaultyEncoderApi::Fail;
    // `line` is compared with Errors() and `box` with Boxes(); an empty `box` means no box at all.
    const struct {
        Fail fail;
        QString line;
        QString box;
    } cases[] = {
        {Fail::Load, QStringLiteral("Error loading libmp3lame.so.0"), QStringLiteral("Error Loading libmp3lame.so.0")},
        {Fail::EntryPoints, QStringLiteral("Unable to get LAME interfaces"),
         QStringLiteral("Unable to Get LAME Interfaces")},
        {Fail::InitStream,
         QStringLiteral("Error opening encoding stream (2: the encoder does not take these settings)"),
         {}},
        {Fail::EncodeChunk, QStringLiteral("beEncodeChunk() failed (5: the encoder failed on this audio)"), {}},
        {Fail::DeinitStream, QStringLiteral("beExitStream failed (5: the encoder failed on this audio)"), {}},
    };
    const QString source = WriteOgg(QStringLiteral("song.ogg"), recipe);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A new api, outlet and batch for each case keeps lines from earlier cases out of this
        // case's lists.
        FaultyEncoderApi api(c.fail);
        TestBatchOutlet outlet;
        BatchState batch(outlet);
        CConversionTask job = JobFor(source, recipe, QStringLiteral("song.mp3"));
        {
            QString failure;
            // On a null result, `failure` holds the reason, which is printed by the assertion.
            const std::unique_ptr<ReservedDestination> output = ReserveDestination(job.destinationPath, &failure);
            ASSERT_TRUE(output) << failure.toStdString();
            JobContext context(job, batch, *output, api);
            EXPECT_FALSE(ConvertJob(context));
        }
        // The scope above has already destroyed the context and the reservation, so the check for
        // the destination file below sees the state after cleanup.
        EXPECT_FALSE(batch.StartsJobs());
        EXPECT_EQ(outlet.Errors(), QStringList{c.line});
        EXPECT_EQ(outlet.Boxes(), c.box.isEmpty() ? QStringList{} : QStringList{c.box});
        EXPECT_FALSE(QFile::exists(job.destinationPath));
    }
}

} // namespace
