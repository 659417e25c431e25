// The progress window's taskbar progress as the desktop receives it: the LauncherEntry
// signals on a private session bus, read back by a second connection, for each state of a
// batch. The program runs itself under dbus-run-session, so that it never talks to the
// session bus of the person running the tests.

#include "ConvProgFixture.h"
#include "FileHelpers.h"
#include "WidgetTestMain.h"

#include <QDBusConnection>
#include <QFile>
#include <QStandardPaths>
#include <QVariantMap>

#include <unistd.h>
#include <cstdio>
#include <vector>

namespace {

constexpr char kPrivateBusVariable[] = "QV_PRIVATE_SESSION_BUS";
constexpr int kSkipped = 77; // ctest's SKIP_RETURN_CODE for this program

const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

struct Update {
    QString appUri;
    QVariantMap properties;
};

// Records every LauncherEntry update that reaches its own connection to the session bus.
class LauncherListener : public QObject {
    Q_OBJECT

public:
    LauncherListener()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("launcher-listener")))
    {
        m_connected = m_bus.connect(QString(), QString(), kInterface, QStringLiteral("Update"), this,
                                    SLOT(OnUpdate(QString, QVariantMap)));
    }
    ~LauncherListener() override { QDBusConnection::disconnectFromBus(QStringLiteral("launcher-listener")); }

    bool Connected() const { return m_connected; }
    const std::vector<Update>& Updates() const { return m_updates; }

public Q_SLOTS:
    void OnUpdate(const QString& appUri, const QVariantMap& properties) { m_updates.push_back({appUri, properties}); }

private:
    QDBusConnection m_bus;
    bool m_connected = false;
    std::vector<Update> m_updates;
};

class ConvProgTaskbar : public ConvProgFixture {
protected:
    // Runs `action`, then waits for a new update that shows the bar as `visible`, `urgent`
    // and (when it is at least 0) at `progress`.
    ::testing::AssertionResult Expect(const std::function<void()>& action, bool visible, bool urgent,
                                      double progress = -1)
    {
        const std::size_t before = m_listener.Updates().size();
        action();
        auto matches = [&](const Update& u) {
            return u.appUri == QStringLiteral("application://quillvane.desktop") &&
                   u.properties.value(QStringLiteral("progress-visible")).toBool() == visible &&
                   u.properties.value(QStringLiteral("urgent")).toBool() == urgent &&
                   (progress < 0 ||
                    qFuzzyCompare(u.properties.value(QStringLiteral("progress")).toDouble() + 1, progress + 1));
        };
        if (WaitUntil([&] { return m_listener.Updates().size() > before && matches(m_listener.Updates().back()); },
                      std::chrono::seconds(10)))
            return ::testing::AssertionSuccess();
        if (m_listener.Updates().size() == before)
            return ::testing::AssertionFailure() << "no update arrived";
        const Update& last = m_listener.Updates().back();
        return ::testing::AssertionFailure()
               << "last update: " << last.appUri.toStdString() << " progress "
               << last.properties.value(QStringLiteral("progress")).toDouble() << ", visible "
               << last.properties.value(QStringLiteral("progress-visible")).toBool() << ", urgent "
               << last.properties.value(QStringLiteral("urgent")).toBool();
    }

    LauncherListener m_listener;
};

TEST_F(ConvProgTaskbar, EveryStateOfABatchReachesTheDesktop)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_TRUE(m_listener.Connected());

    // Running, then paused through the button before the first job, so that the encoder holds.
    std::unique_ptr<CConvProg> window;
    ASSERT_TRUE(Expect(
        [&] {
            window = Window({20});
            window->show();
        },
        true, false, 0.0));
    ASSERT_TRUE(Expect([&] { Click(*window, CConvProg::kPauseId); }, true, false));
    ASSERT_TRUE(WaitUntil([&] { return !Text(*window, CConvProg::kSourceId).isEmpty(); }));
    ASSERT_TRUE(WaitForTimeFields(*window, 0.0f)); // the taskbar value, too, from then on
    EXPECT_TRUE(Expect([&] { Report(*window, 10.0f, 42.0f, 10); }, true, false, 0.42));

    // Resumed, it runs to its end: a full bar.
    EXPECT_TRUE(Expect([&] { Click(*window, CConvProg::kPauseId); }, true, false));
    EXPECT_TRUE(Expect([&] { WaitUntil([&] { return Finished(*window); }); }, true, false, 1.0));
    // Gone with its window.
    EXPECT_TRUE(Expect([&] { window.reset(); }, false, false));

    // Cancelled: the bar gives way to an indeterminate state, which the entry cannot show.
    window = Window({60});
    window->askCancel = [](QWidget*) { return true; };
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->Batch().State().m_overallDone.load() > 0; }));
    EXPECT_TRUE(Expect([&] { Click(*window, CConvProg::kCancelId); }, false, false));
    ASSERT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
    window.reset();

    // Stopped by an error: the entry asks for attention.
    window = Window({0.5});
    ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("song1.ogg")), QByteArray(4000, 'x')));
    EXPECT_TRUE(Expect([&] { window->show(); }, true, true));
    ASSERT_TRUE(WaitUntil([&] { return !window->Batch().IsRunning(); }));
}

// Runs this program again under dbus-run-session, with the variable that marks the private bus;
// returns only when that could not be done.
int RunOnAPrivateBus(int argc, char** argv)
{
    const QByteArray runner = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")));
    if (runner.isEmpty()) {
        std::puts("skipped: dbus-run-session is missing (Debian package dbus-daemon)");
        return kSkipped;
    }
    std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    qputenv(kPrivateBusVariable, "1");
    ::execv(runner.constData(), args.data());
    std::perror("dbus-run-session");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet(kPrivateBusVariable))
        return RunOnAPrivateBus(argc, argv);
    return RunWidgetTests(argc, argv);
}

#include "ConvProgTaskbarTest.moc"
