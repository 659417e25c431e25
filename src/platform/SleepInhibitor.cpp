/*
 * Holds a logind sleep inhibitor as the file descriptor that the Inhibit reply carries. Acquire
 * sends the call without waiting. The reply is kept only while the lock is still wanted and the
 * reply belongs to the latest request. Release drops the wish, outdates any request in flight and
 * closes the descriptor.
 */
#include "SleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

SleepInhibitor::SleepInhibitor(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
}

SleepInhibitor::~SleepInhibitor()
{
    Release();
}

void SleepInhibitor::Acquire(const QString& why)
{
    if (m_wanted || !m_bus.isConnected())
        return;
    m_wanted = true;
    // Each Acquire and Release bumps the counter. Acquire, Release, Acquire gives request 1, then
    // 2, then 3, so a late reply to the first sees 1 != 3 and is dropped.
    const int request = ++m_request;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("sleep") << QStringLiteral("Quillvane") << why << QStringLiteral("block");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
        if (reply.isError() || !m_wanted || request != m_request)
            return; // refused, or no longer wanted: the descriptor closes with the reply
        m_lock = reply.value();
        Q_EMIT held();
    });
}

void SleepInhibitor::Release()
{
    m_wanted = false;
    ++m_request;
    m_lock = QDBusUnixFileDescriptor(); // closing our copy ends the lock
}
