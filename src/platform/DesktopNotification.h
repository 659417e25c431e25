#pragma once
// A message in the desktop's notification area (org.freedesktop.Notifications.Notify on the
// session bus), for news the user may have missed while working in another window, such as the
// end of a long batch. The call does not wait for an answer; without a session bus or a
// notification service nothing is shown and nothing fails.
//
// Threads: GUI thread only.

#include <QString>

// Shows `summary` with `body` under the application's name and icon. False when there is no
// session bus to send it on.
bool ShowDesktopNotification(const QString& summary, const QString& body, bool urgent = false);
