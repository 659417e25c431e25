#pragma once
// One running instance per user and per executable name. The first start takes a lock file in
// the user's runtime folder (the system frees it when the process dies, and a lock left by a
// killed process is taken over) and listens on a local socket beside it. A later start finds
// the lock taken, connects to that socket, hands over the paths it was given and asks the first
// to show its window, then ends.
//
// The hand-over: the later start sends its paths; the instance answers "1" when it has read
// them; the later start confirms with "g", and only then does the instance act on them. So a
// later start that gave up waiting (the instance is stopped or hung, and the user chose another
// way) can take its paths back: a connection that closes before its confirmation is dropped,
// even when the instance wakes up long after.
//
// Both names carry the executable's base name and the user id, so two copies of the program
// under different names run side by side, and two users never see each other's instance.
//
// Threads: GUI thread only (the server's connections are served by its event loop).

#include <QByteArrayList>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name`: the instance name (by default the executable's base name); `folder`: where the lock
    // and the socket live (by default the user's runtime folder). Tests give both.
    explicit SingleInstance(QString name = QString(), QString folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        Primary,  // this process is the instance: it listens for later starts
        Handed,   // another instance runs and took the paths
        NoAnswer, // another instance holds the lock but did not answer in time
        Failed,   // the lock or the socket could not be set up (the caller may run alone)
    };
    // Becomes the instance, or hands `paths` to the running one. A running instance that is
    // still starting (lock taken, socket not yet listening) is retried for `patienceMs`.
    Role Start(const QStringList& paths, int patienceMs = 1000);

    // After NoAnswer, the hand-over stays open while this object lives: when the running
    // instance answers after all, the paths are confirmed to it and handedOverLate is emitted
    // (served by this thread's event loop). Withdraw takes them back for good.
    bool IsHandOverPending() const { return m_pending != nullptr; }
    void Withdraw();

    // The socket's and the lock's full paths.
    QString SocketPath() const;
    QString LockPath() const;

    // The reason of a Failed or NoAnswer start.
    const QString& ErrorText() const { return m_error; }

Q_SIGNALS:
    // A later start asked this instance to show itself and add `paths` (may be empty).
    void activationRequested(const QStringList& paths);
    // The running instance answered a hand-over that had timed out, and now has the paths.
    void handedOverLate();

private:
    bool Listen();
    bool HandOver(const QStringList& paths, int patienceMs);
    void Serve();
    void WatchPending();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLocalSocket> m_pending; // a hand-over sent but not answered
    QString m_error;
};

// The paths as one message of the hand-over, and back; exposed for tests. A message that cannot
// be decoded gives nothing.
QByteArray EncodeActivation(const QStringList& paths);
std::optional<QStringList> DecodeActivation(const QByteArray& message);
