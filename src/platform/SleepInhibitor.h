#pragma once
// Keeps the computer from going to sleep while a batch converts: a "block" inhibitor lock of
// logind (org.freedesktop.login1.Manager.Inhibit on the system bus), held as the file descriptor
// logind hands back and released by closing it. The request does not wait: its answer arrives
// later, and an answer that comes after Release is closed at once. Without logind (no system bus,
// a container) nothing happens.
//
// Threads: GUI thread only.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

class SleepInhibitor : public QObject {
    Q_OBJECT

public:
    // `bus`: where logind answers (the system bus; tests give a bus of their own).
    explicit SleepInhibitor(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~SleepInhibitor() override;

    // Asks for the lock, saying `why` ("Converting audio files"); nothing when wanted already.
    void Acquire(const QString& why);
    // Gives the lock back (or drops a request still on its way).
    void Release();
    // The lock is held now.
    bool IsHeld() const { return m_lock.isValid(); }

Q_SIGNALS:
    void held();

private:
    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_lock;
    bool m_wanted = false;
    int m_request = 0; // counts requests, so that a late answer to an old one is dropped
};
