// The desktop services a batch uses, against small stand-ins for the notification service and
// logind on the private session bus that this test program runs on (see ConvProgTaskbarTest.cpp):
// a notification reaches the service with its texts, and the sleep inhibitor is taken and given
// back, also when it is given back before logind has answered. A progress window holds the lock
// while its batch runs and tells how the batch ended when the user was in another window.

#include "ConvProgFixture.h"
#include "FileHelpers.h"
#include "WaitUntil.h"
#include "batch/BatchDesktopServices.h"
#include "platform/DesktopNotification.h"
#include "platform/SleepInhibitor.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

struct Notification {
    QString summary;
    QString body;
    QVariantMap hints;
};

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    std::vector<Notification> received;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                             const QStringList&, const QVariantMap& hints, int)
    {
        received.push_back({summary, body, hints});
        return uint(received.size());
    }
};

// logind's Inhibit: hands out the write end of a pipe; the lock is held while any copy of it is
// open, which the read end tells (end of file once every copy is closed).
class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogin() override
    {
        for (const int fd : readEnds)
            ::close(fd);
    }
    std::vector<int> readEnds;
    QStringList whys;

    // True while the lock of request `index` is held.
    bool Held(std::size_t index) const
    {
        char byte;
        return ::read(readEnds.at(index), &byte, 1) < 0 && errno == EAGAIN;
    }

public Q_SLOTS:
    Q_SCRIPTABLE QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                                 const QString& mode)
    {
        whys << what + u'/' + who + u'/' + why + u'/' + mode;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return {};
        readEnds.push_back(ends[0]);
        QDBusUnixFileDescriptor lock(ends[1]); // a copy of the descriptor
        ::close(ends[1]);
        return lock;
    }
};

class DesktopServices : public ConvProgFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isConnected());
        ASSERT_TRUE(m_bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(m_bus.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_notifications,
                                         QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(m_bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &m_login,
                                         QDBusConnection::ExportScriptableSlots));
    }
    void TearDown() override
    {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-services"));
    }

    // Runs `window`'s batch (shown and paused already, or shown and paused here) to its end while
    // another window is active, or with `window` active; then sends a marker and returns the
    // notifications that came before it.
    std::vector<Notification> RunToEnd(CConvProg& window, bool windowActive)
    {
        if (!window.isVisible()) {
            window.DesktopServices().SetSleepBus(QDBusConnection::sessionBus());
            window.show();
            Click(window, CConvProg::kPauseId); // held until the right window is active
        }
        QWidget other;
        QWidget& active = windowActive ? static_cast<QWidget&>(window) : other;
        if (!windowActive)
            other.show();
        active.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&active));
        Click(window, CConvProg::kPauseId);
        // The end: logind's lock taken at the start has been given back.
        EXPECT_TRUE(WaitUntil(
            [&] {
                return !m_login.readEnds.empty() && !window.Batch().IsRunning() &&
                       !m_login.Held(m_login.readEnds.size() - 1);
            },
            std::chrono::seconds(20)));
        EXPECT_TRUE(ShowDesktopNotification(QStringLiteral("marker"), QString()));
        auto& received = m_notifications.received;
        EXPECT_TRUE(WaitUntil([&] { return !received.empty() && received.back().summary == QStringLiteral("marker"); },
                              std::chrono::seconds(10)));
        received.pop_back();
        return std::exchange(received, {});
    }

    QDBusConnection m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-services"));
    FakeNotifications m_notifications;
    FakeLogin m_login;
};

TEST(BatchEndNotice, TellsWhatHappenedInWords)
{
    struct Case {
        BatchEndFacts facts;
        const char* summary; // nullptr: no notification
        const char* body;
    };
    const Case cases[] = {
        {{12, 12, 63.4, false, false, {}}, "Conversion finished", "12 files converted in 1 min 03 s"},
        {{1, 1, 4.6, false, false, {}}, "Conversion finished", "1 file converted in 5 s"},
        {{30, 30, 7325, false, false, {}}, "Conversion finished", "30 files converted in 2 h 02 min"},
        {{2, 5, 10, true, false, QStringLiteral("/music/a b/Broken.ogg")},
         "Conversion failed",
         "Broken.ogg could not be converted. 2 of 5 files converted in 10 s; the log says why."},
        {{2, 5, 10, false, true, {}}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<DesktopNotice> notice = BatchEndNotice(c.facts);
        if (!c.summary) {
            EXPECT_FALSE(notice.has_value());
            continue;
        }
        ASSERT_TRUE(notice.has_value()) << c.summary;
        EXPECT_EQ(notice->summary, QLatin1String(c.summary));
        EXPECT_EQ(notice->body, QLatin1String(c.body));
        EXPECT_EQ(notice->urgent, c.facts.failed);
    }
}

TEST_F(DesktopServices, ABatchKeepsTheComputerAwakeUntilItEndsAndSaysHowItEnded)
{
    // Awake while converting (paused here, so that it lasts); the end is told to a user who
    // works in another window.
    std::unique_ptr<CConvProg> window = Window({20, 1});
    window->DesktopServices().SetSleepBus(QDBusConnection::sessionBus());
    window->show();
    Click(*window, CConvProg::kPauseId);
    ASSERT_TRUE(WaitUntil([&] { return window->DesktopServices().KeepsAwake(); }, std::chrono::seconds(10)));
    EXPECT_EQ(m_login.whys, QStringList{QStringLiteral("sleep/Quillvane/Converting audio files/block")});
    EXPECT_TRUE(m_login.Held(0));
    std::vector<Notification> told = RunToEnd(*window, false);
    EXPECT_TRUE(WaitUntil([&] { return !m_login.Held(0); }, std::chrono::seconds(10)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].summary, QStringLiteral("Conversion finished"));
    EXPECT_TRUE(told[0].body.contains(QRegularExpression(QStringLiteral("^2 files converted in \\d+ s$"))))
        << told[0].body.toStdString();
    window.reset();

    // Seen in its window: nothing to tell.
    window = Window({0.5});
    EXPECT_TRUE(RunToEnd(*window, true).empty());
    window.reset();

    // A failure, told urgently with the file's name.
    window = Window({0.5, 0.5});
    ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("song2.ogg")), QByteArray(4000, 'x')));
    told = RunToEnd(*window, false);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].summary, QStringLiteral("Conversion failed"));
    EXPECT_TRUE(told[0].body.startsWith(QStringLiteral("song2.ogg could not be converted. 1 of 2 files converted")))
        << told[0].body.toStdString();
    EXPECT_EQ(told[0].hints.value(QStringLiteral("urgency")).toInt(), 2);
}

TEST_F(DesktopServices, ANotificationArrivesWithItsTexts)
{
    ASSERT_TRUE(ShowDesktopNotification(QStringLiteral("Conversion finished"),
                                        QStringLiteral("12 files converted in 1 min 03 s")));
    ASSERT_TRUE(WaitUntil([&] { return !m_notifications.received.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(m_notifications.received[0].summary, QStringLiteral("Conversion finished"));
    EXPECT_EQ(m_notifications.received[0].body, QStringLiteral("12 files converted in 1 min 03 s"));
    EXPECT_EQ(m_notifications.received[0].hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("quillvane"));
}

TEST_F(DesktopServices, TheSleepLockIsHeldUntilItIsGivenBack)
{
    SleepInhibitor inhibitor(QDBusConnection::sessionBus());
    inhibitor.Acquire(QStringLiteral("Converting audio files"));
    ASSERT_TRUE(WaitUntil([&] { return inhibitor.IsHeld(); }, std::chrono::seconds(10)));
    EXPECT_EQ(m_login.whys, QStringList{QStringLiteral("sleep/Quillvane/Converting audio files/block")});
    EXPECT_TRUE(m_login.Held(0));
    inhibitor.Release();
    EXPECT_FALSE(inhibitor.IsHeld());
    EXPECT_TRUE(WaitUntil([&] { return !m_login.Held(0); }, std::chrono::seconds(10)));

    // Given back before logind answered: the late lock is closed at once.
    inhibitor.Acquire(QStringLiteral("Converting audio files"));
    inhibitor.Release();
    ASSERT_TRUE(WaitUntil([&] { return m_login.readEnds.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_TRUE(WaitUntil([&] { return !m_login.Held(1); }, std::chrono::seconds(10)));
    EXPECT_FALSE(inhibitor.IsHeld());
}

TEST(DesktopServicesAbsent, NothingFailsWithoutTheServices)
{
    SleepInhibitor inhibitor(QDBusConnection::sessionBus());
    inhibitor.Acquire(QStringLiteral("Converting audio files"));
    QTest::qWait(100);
    EXPECT_FALSE(inhibitor.IsHeld());
    inhibitor.Release();
    EXPECT_TRUE(ShowDesktopNotification(QStringLiteral("a"), QStringLiteral("b")));
}

} // namespace

#include "DesktopServicesTest.moc"
