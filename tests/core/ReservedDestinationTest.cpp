// Reserving an MP3's name through its hidden temporary file: names taken by files and by
// writers, leftovers of writers that died, and publishing without ever replacing a file.

#include "FileHelpers.h"
#include "QtPrinters.h"
#include "engine/ReservedDestination.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace {

class ReservedDestinationTest : public TempFolderTest {
protected:
    std::unique_ptr<ReservedDestination> Reserve(const QString& name)
    {
        int error = 0;
        auto reserved = ReservedDestination::Reserve(PathOf(name), &error);
        EXPECT_TRUE(reserved) << "error " << error;
        return reserved;
    }

    // Writes `bytes` through the destination's stream.
    static void Write(const ReservedDestination& destination, const QByteArray& bytes)
    {
        std::FILE* file = destination.OpenStream();
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file), std::size_t(bytes.size()));
        EXPECT_EQ(std::fclose(file), 0);
    }

    QStringList Files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

TEST_F(ReservedDestinationTest, NameTakenByAFileOrAWriterGetsTheNextNumber)
{
    WriteFile(QStringLiteral("song.mp3"), "someone's");
    auto first = Reserve(QStringLiteral("song.mp3"));
    auto second = Reserve(QStringLiteral("song.mp3")); // the first one is writing "song (2).mp3"
    EXPECT_EQ(first->FinalPath(), PathOf(QStringLiteral("song (2).mp3")));
    EXPECT_EQ(second->FinalPath(), PathOf(QStringLiteral("song (3).mp3")));
    // Until published, only the hidden temporary files exist.
    EXPECT_EQ(Files().size(), 3);
    EXPECT_TRUE(IsTemporaryMp3Name(QFileInfo(first->TemporaryPath()).fileName()));

    Write(*second, "second");
    ASSERT_EQ(second->Publish(), 0);
    EXPECT_EQ(ReadFile(PathOf(QStringLiteral("song (3).mp3"))), QByteArray("second"));
    first.reset(); // never published: its file goes
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("song (3).mp3"), QStringLiteral("song.mp3")}));
    EXPECT_EQ(ReadFile(PathOf(QStringLiteral("song.mp3"))), QByteArray("someone's"));
}

TEST_F(ReservedDestinationTest, PublishingNeverReplacesAFileThatAppearedMeanwhile)
{
    auto reserved = Reserve(QStringLiteral("song.mp3"));
    Write(*reserved, "mine");
    WriteFile(QStringLiteral("song.mp3"), "theirs"); // made by a program that does not reserve
    ASSERT_EQ(reserved->Publish(), 0);
    EXPECT_EQ(reserved->FinalPath(), PathOf(QStringLiteral("song (2).mp3")));
    EXPECT_EQ(ReadFile(PathOf(QStringLiteral("song.mp3"))), QByteArray("theirs"));
    EXPECT_EQ(ReadFile(PathOf(QStringLiteral("song (2).mp3"))), QByteArray("mine"));
    reserved.reset();
    EXPECT_EQ(Files().size(), 2);
}

TEST_F(ReservedDestinationTest, PublishingIntoAFolderThatWasDeletedFailsWithTheReason)
{
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("out"))));
    auto reserved = Reserve(QStringLiteral("out/song.mp3"));
    Write(*reserved, "mine");
    ASSERT_TRUE(QDir(PathOf(QStringLiteral("out"))).removeRecursively());
    EXPECT_EQ(reserved->Publish(), ENOENT);
    EXPECT_FALSE(reserved->Published());
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("out"))));
}

TEST_F(ReservedDestinationTest, LeftoversOfDeadWritersGoAndLiveOnesStay)
{
    // A leftover: the temporary file of a writer that was killed, locked by nobody.
    const QString dead = TemporaryPathFor(PathOf(QStringLiteral("dead.mp3")));
    WriteFile(QFileInfo(dead).fileName(), "cut");
    // A live writer in another opening (another process, as far as locks go) holds its lock.
    const QString live = TemporaryPathFor(PathOf(QStringLiteral("live.mp3")));
    WriteFile(QFileInfo(live).fileName(), "busy");
    const int holder = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Files of the same pattern's look that are not ours stay.
    WriteFile(QStringLiteral(".quillvane-notes.mp3.part"), "not a temporary name");

    // Reserving the live writer's name moves on to the next; the dead one's is free again.
    auto busy = Reserve(QStringLiteral("live.mp3"));
    EXPECT_EQ(busy->FinalPath(), PathOf(QStringLiteral("live (2).mp3")));
    auto freed = Reserve(QStringLiteral("dead.mp3"));
    EXPECT_EQ(freed->FinalPath(), PathOf(QStringLiteral("dead.mp3")));
    freed.reset();
    busy.reset();

    WriteFile(QFileInfo(dead).fileName(), "cut again");
    EXPECT_EQ(RemoveAbandonedTemporaryFiles(m_dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_EQ(ReadFile(live), QByteArray("busy"));
    ::close(holder);
    EXPECT_EQ(RemoveAbandonedTemporaryFiles(m_dir.path()), 1); // its writer has gone now
    EXPECT_EQ(Files(), QStringList{QStringLiteral(".quillvane-notes.mp3.part")});
}

} // namespace
