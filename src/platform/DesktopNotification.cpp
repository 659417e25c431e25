/*
 * Builds a freedesktop Notify method call on the session bus and sends it without waiting for a
 * reply.
 */
#include "DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

bool ShowDesktopNotification(const QString& summary, const QString& body, bool urgent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // In the notification spec urgency 1 is normal and 2 is critical; desktop-entry lets the
    // server match the application's desktop file.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("quillvane")},
                            {QStringLiteral("urgency"), QVariant::fromValue<uchar>(urgent ? 2 : 1)}};
    // Notify's arguments in order: application name, replaces-id 0 for a new notification, icon,
    // summary, body, no actions, hints, and timeout -1 for the server's default.
    notify << QStringLiteral("Quillvane") << uint(0) << QStringLiteral("quillvane") << summary << body << QStringList()
           << hints << int(-1);
    return bus.send(notify); // no answer awaited: a missing service must not hold the window
}
