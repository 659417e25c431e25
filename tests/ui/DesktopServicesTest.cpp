// The desktop services a batch uses, against small stand-ins for the notification service and
// logind on the private session bus that this test program runs on (see ConvProgTaskbarTest.cpp):
// a notification reaches the service with its texts, and the sleep inhibitor is taken and given
// back, also when it is given back before logind has answered.

#include "WaitUntil.h"
#include "platform/DesktopNotification.h"
#include "platform/SleepInhibitor.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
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

class DesktopServices : public ::testing::Test {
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

    QDBusConnection m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-services"));
    FakeNotifications m_notifications;
    FakeLogin m_login;
};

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
