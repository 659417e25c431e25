#include "SingleInstance.h"

#include "engine/FileNameCodec.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>
#include <memory>
#include <optional>

namespace {

constexpr quint32 kMagic = 0x51564931; // "QVI1"
constexpr int kMaxMessageBytes = 16 * 1024 * 1024;
constexpr char kTaken = '1';   // the instance has read the paths
constexpr char kConfirm = 'g'; // the later start lets it act on them

// The later start's last word: the instance may act on the paths.
void Confirm(QLocalSocket& socket)
{
    socket.write(&kConfirm, 1);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

QString DefaultName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString DefaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

QByteArray EncodeActivation(const QStringList& paths)
{
    QByteArrayList bytes;
    for (const QString& path : paths)
        bytes << EncodeFileName(path); // names that are not UTF-8 travel as their bytes
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << kMagic << bytes;
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << quint32(body.size());
    return message + body;
}

std::optional<QStringList> DecodeActivation(const QByteArray& message)
{
    QDataStream in(message);
    quint32 size = 0, magic = 0;
    in >> size;
    if (in.status() != QDataStream::Ok || size != quint32(message.size() - 4))
        return std::nullopt;
    QByteArrayList bytes;
    in >> magic >> bytes;
    if (in.status() != QDataStream::Ok || magic != kMagic || !in.atEnd())
        return std::nullopt;
    QStringList paths;
    for (const QByteArray& path : bytes)
        paths << DecodeFileName(path);
    return paths;
}

SingleInstance::SingleInstance(QString name, QString folder, QObject* parent)
    : QObject(parent),
      m_name(name.isEmpty() ? DefaultName() : std::move(name)),
      m_folder(folder.isEmpty() ? DefaultFolder() : std::move(folder))
{
}

SingleInstance::~SingleInstance()
{
    Withdraw();
    if (m_server)
        m_server->close(); // removes the socket file
}

void SingleInstance::Withdraw()
{
    if (m_pending)
        m_pending->abort(); // closed unconfirmed: the instance drops the paths
    m_pending.reset();
}

QString SingleInstance::SocketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("%1-%2.socket").arg(m_name).arg(::getuid()));
}

QString SingleInstance::LockPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("%1-%2.lock").arg(m_name).arg(::getuid()));
}

SingleInstance::Role SingleInstance::Start(const QStringList& paths, int patienceMs)
{
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("cannot create the folder %1").arg(m_folder);
        return Role::Failed;
    }
    m_lock = std::make_unique<QLockFile>(LockPath());
    m_lock->setStaleLockTime(0); // only a dead owner makes a lock stale, never its age
    if (m_lock->tryLock(0))
        return Listen() ? Role::Primary : Role::Failed;
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_error = QStringLiteral("cannot create the lock file %1").arg(LockPath());
        m_lock.reset();
        return Role::Failed;
    }
    m_lock.reset();
    return HandOver(paths, patienceMs) ? Role::Handed : Role::NoAnswer;
}

bool SingleInstance::Listen()
{
    // We hold the lock: a socket file left here belongs to an instance that was killed.
    QLocalServer::removeServer(SocketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(SocketPath())) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Serve);
    return true;
}

bool SingleInstance::HandOver(const QStringList& paths, int patienceMs)
{
    const QByteArray message = EncodeActivation(paths);
    const QDeadlineTimer deadline(patienceMs);
    do {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(SocketPath());
        if (socket->waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket->write(message);
            // The instance answers with one byte once it has taken the message.
            if (socket->waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 100))) &&
                socket->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 100)))) {
                Confirm(*socket);
                return true;
            }
            if (socket->state() == QLocalSocket::ConnectedState) {
                // Connected and sent, but not answered: a stopped or hung instance. It may still
                // wake up; the hand-over waits for it, unconfirmed.
                m_pending = std::move(socket);
                WatchPending();
                break;
            }
        }
        QThread::msleep(50); // the first instance is still starting: its socket is not there yet
    } while (!deadline.hasExpired());
    m_error = QStringLiteral("the running instance did not answer");
    return false;
}

void SingleInstance::WatchPending()
{
    connect(m_pending.get(), &QLocalSocket::readyRead, this, [this] {
        if (!m_pending || m_pending->read(1) != QByteArray(1, kTaken))
            return;
        QLocalSocket* socket = m_pending.release();
        socket->disconnect(this); // its disconnection after the confirmation is no news
        Confirm(*socket);
        socket->deleteLater(); // this is its own signal
        Q_EMIT handedOverLate();
    });
    connect(m_pending.get(), &QLocalSocket::disconnected, this, [this] {
        if (m_pending)
            m_pending.release()->deleteLater(); // the instance went away: nothing pending any more
    });
}

void SingleInstance::Serve()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Both live as long as the connection: what arrived, and the paths read but unconfirmed.
        auto buffer = std::make_shared<QByteArray>();
        auto taken = std::make_shared<std::optional<QStringList>>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, taken] {
            *buffer += socket->readAll();
            if (!*taken) {
                if (buffer->size() < 4)
                    return;
                QDataStream head(*buffer);
                quint32 size = 0;
                head >> size;
                if (size > quint32(kMaxMessageBytes)) {
                    socket->abort();
                    return;
                }
                if (quint32(buffer->size()) < size + 4)
                    return;
                *taken = DecodeActivation(buffer->left(size + 4));
                buffer->remove(0, size + 4);
                if (!*taken) {
                    socket->abort();
                    return;
                }
                socket->write(&kTaken, 1);
                socket->flush();
            }
            if (buffer->isEmpty())
                return;
            if (buffer->front() != kConfirm) {
                socket->abort();
                return;
            }
            const QStringList paths = **taken;
            taken->reset();
            buffer->clear();
            Q_EMIT activationRequested(paths);
        });
    }
}
