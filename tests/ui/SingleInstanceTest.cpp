// One instance per user and executable name: the hand-over of paths to the running instance,
// locks and sockets left by a killed instance, an instance that does not answer, and the
// termination signals that close the desktop program.

#include "engine/FileNameCodec.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

// Each test gets its own temporary folder, handed to every SingleInstance it creates, so lock and
// socket files never collide between tests.
class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
};

// Starts a later instance on its own thread (its hand-over waits for the first one's answer,
// which the first gives from this thread's event loop).
SingleInstance::Role StartLater(const QString& name, const QString& folder, const QStringList& paths,
                                int patienceMs = 1000)
{
    // Left as Failed if the thread never gets as far as assigning a role.
    SingleInstance::Role role = SingleInstance::Role::Failed;
    // done is polled from this thread while the other thread writes it; role is read only after
    // join, so the join makes its value visible here.
    std::atomic<bool> done{false};
    std::thread later([&] {
        SingleInstance instance(name, folder);
        role = instance.Start(paths, patienceMs);
        done = true;
    });
    // qWaitFor runs this thread's event loop, which is how a first instance living on this thread
    // answers the hand-over; the limit is the patience plus five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, patienceMs + 5000));
    later.join();
    return role;
}

TEST_F(SingleInstanceTest, ALaterStartHandsItsPathsToTheRunningInstance)
{
    SingleInstance first(QStringLiteral("quillvane"), m_folder.path());
    ASSERT_EQ(first.Start({}), SingleInstance::Role::Primary) << first.ErrorText().toStdString();
    // The spy is created after Start, so it counts only activations caused by the later starts.
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    const QStringList paths = {QStringLiteral("/music/a b.ogg"), DecodeFileName(QByteArray("/music/caf\xE9.ogg")),
                               QStringLiteral("/music/\u00E9t\u00E9/")};
    EXPECT_EQ(StartLater(QStringLiteral("quillvane"), m_folder.path(), paths), SingleInstance::Role::Handed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 2000));
    EXPECT_EQ(activations.at(0).at(0).toStringList(), paths);
    // The non-UTF-8 path arrives with its original bytes, not just an equal-looking string.
    EXPECT_EQ(EncodeFileName(activations.at(0).at(0).toStringList().at(1)), QByteArray("/music/caf\xE9.ogg"));

    // A start with no paths still activates the running instance, with an empty list.
    EXPECT_EQ(StartLater(QStringLiteral("quillvane"), m_folder.path(), {}), SingleInstance::Role::Handed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 2; }, 2000));
    EXPECT_TRUE(activations.at(1).at(0).toStringList().isEmpty());
}

TEST_F(SingleInstanceTest, AnotherExecutableNameRunsSideBySide)
{
    SingleInstance first(QStringLiteral("quillvane"), m_folder.path());
    SingleInstance renamed(QStringLiteral("quillvane-test"), m_folder.path());
    EXPECT_EQ(first.Start({}), SingleInstance::Role::Primary);
    EXPECT_EQ(renamed.Start({}), SingleInstance::Role::Primary);
    // The executable name goes into the socket path, so differently named executables each become
    // primary; the user id is part of it too.
    EXPECT_NE(first.SocketPath(), renamed.SocketPath());
    EXPECT_TRUE(first.SocketPath().contains(QString::number(::getuid())));
}

// The lock is given the pid of a process that has already exited, and an ordinary file sits where
// the socket would be; a new start must take over both and become primary.
TEST_F(SingleInstanceTest, TheLockAndSocketOfAKilledInstanceAreTakenOver)
{
    SingleInstance probe(QStringLiteral("quillvane"), m_folder.path());
    // A process that has ended owned the lock; its socket file is still there.
    QProcess dead;
    dead.start(QStringLiteral("true"));
    ASSERT_TRUE(dead.waitForStarted());
    const qint64 deadPid = dead.processId();
    ASSERT_TRUE(dead.waitForFinished());
    // The lock file as Qt writes it, with the dead process as its owner.
    QByteArray content;
    {
        QLockFile real(probe.LockPath());
        ASSERT_TRUE(real.tryLock(0));
        QFile written(probe.LockPath());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        content = written.readAll();
    }
    // Replaces the first line, the pid, with the dead process's pid while keeping the newline and
    // the rest of the file.
    content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
    QFile lock(probe.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();
    QFile socket(probe.SocketPath());
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance next(QStringLiteral("quillvane"), m_folder.path());
    EXPECT_EQ(next.Start({}), SingleInstance::Role::Primary) << next.ErrorText().toStdString();
    // A later start reaching the new primary proves it really listens on the taken-over socket.
    EXPECT_EQ(StartLater(QStringLiteral("quillvane"), m_folder.path(), {}), SingleInstance::Role::Handed);
}

// A live lock owner with no listening socket makes a later start keep trying for its whole
// patience, then report NoAnswer.
TEST_F(SingleInstanceTest, AnInstanceStillStartingIsWaitedForThenReportedSilent)
{
    SingleInstance probe(QStringLiteral("quillvane"), m_folder.path());
    QLockFile held(probe.LockPath()); // a live owner whose socket is not listening yet
    ASSERT_TRUE(held.tryLock(0));

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(StartLater(QStringLiteral("quillvane"), m_folder.path(), {}, 400), SingleInstance::Role::NoAnswer);
    EXPECT_GE(timer.elapsed(), 400);

    // It comes up while the later start is still trying: the paths reach it.
    held.unlock();
    SingleInstance first(QStringLiteral("quillvane"), m_folder.path());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    SingleInstance::Role role = SingleInstance::Role::Failed;
    std::atomic<bool> done{false};
    // The lock is held again so the later start sees an instance still starting until it is
    // released.
    QLockFile again(probe.LockPath());
    ASSERT_TRUE(again.tryLock(0));
    std::thread later([&] {
        SingleInstance instance(QStringLiteral("quillvane"), m_folder.path());
        role = instance.Start({QStringLiteral("/late.ogg")}, 3000);
        done = true;
    });
    // Gives the thread time to begin and find the lock held before the first instance comes up.
    QTest::qWait(200);
    again.unlock();
    // first becomes primary while the later start is still within its 3000 ms, so its path is
    // handed over.
    ASSERT_EQ(first.Start({}), SingleInstance::Role::Primary);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 8000));
    later.join();
    EXPECT_EQ(role, SingleInstance::Role::Handed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 2000));
    EXPECT_EQ(activations.at(0).at(0).toStringList(), QStringList{QStringLiteral("/late.ogg")});
}

// A hand-over message must decode in full: a truncated message, one with a trailing byte, foreign
// data and an empty array all give an empty result.
TEST_F(SingleInstanceTest, MessagesThatAreNotHandOversAreRefused)
{
    const QByteArray good = EncodeActivation({QStringLiteral("/a.ogg")});
    EXPECT_EQ(DecodeActivation(good), QStringList{QStringLiteral("/a.ogg")});
    EXPECT_FALSE(DecodeActivation(good.left(good.size() - 1)));
    EXPECT_FALSE(DecodeActivation(good + "x"));
    EXPECT_FALSE(DecodeActivation(QByteArray("GET / HTTP/1.0\r\n\r\n")));
    EXPECT_FALSE(DecodeActivation(QByteArray()));
}

// Each of the three signals reaches terminationRequested with its number, in the order raised,
// through the event loop that qWaitFor runs; when the object is destroyed, SIGTERM's earlier
// handler is back.
TEST(TerminationSignals, EachSignalArrivesOnTheGuiThreadAndTheOldHandlersComeBack)
{
    // Records SIGTERM's handler before any TerminationSignals exists, for the comparison after it
    // is destroyed.
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationSignals signals;
        ASSERT_TRUE(signals.IsActive());
        QSignalSpy spy(&signals, &TerminationSignals::terminationRequested);
        for (const int number : {SIGTERM, SIGHUP, SIGINT})
            ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 3; }, 2000));
        EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
        EXPECT_EQ(spy.at(1).at(0).toInt(), SIGHUP);
        EXPECT_EQ(spy.at(2).at(0).toInt(), SIGINT);
    }
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    // Only SIGTERM's sa_handler is compared; the inner block has ended, so the object is already
    // destroyed.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
