#pragma once
// Turns the signals that ask a desktop program to end (SIGTERM from the session or `kill`,
// SIGHUP when its terminal closes, SIGINT from Ctrl+C in that terminal) into a Qt signal on the
// GUI thread, so that the program can close its window as if the user had: settings saved,
// work stopped cooperatively. The handler only writes the signal's number into a pipe (the
// self-pipe pattern); a QSocketNotifier reads it on the GUI thread.
//
// One instance per process. While it lives the signals are caught; its destructor puts the
// previous handlers back.
//
// Threads: construct, use and destroy on the GUI thread. The handler may run on any thread.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or a handler could not be set up (the signals then keep their default).
    bool IsActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // A termination signal arrived (its number); emitted on the GUI thread, once per signal.
    void terminationRequested(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
};
