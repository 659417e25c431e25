#pragma once
// Message boxes through one seam: the program shows a QMessageBox and waits for the answer;
// tests install a runner that answers at once, so no modal loop blocks them.
//
// Threads: GUI thread only.

#include <QMessageBox>
#include <QString>
#include <functional>

struct MessageBoxRequest {
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageBoxRunner = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Shows the box through the installed runner (a modal QMessageBox unless a test replaced it) and
// returns the button chosen. An empty title becomes the application's name.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           const QString& title = QString());

// While the program ends with nobody to answer (SIGTERM, the session's logout) no box may wait:
// with this on, ShowMessageBox writes the box's text to standard error and answers at once with
// its escape button (Cancel, else No, else OK), without asking the runner.
void SetMessageBoxesToStandardError(bool on);

// Installs `runner` for its lifetime, then puts the previous one back.
class ScopedMessageBoxRunner {
public:
    explicit ScopedMessageBoxRunner(MessageBoxRunner runner);
    ~ScopedMessageBoxRunner();
    ScopedMessageBoxRunner(const ScopedMessageBoxRunner&) = delete;
    ScopedMessageBoxRunner& operator=(const ScopedMessageBoxRunner&) = delete;

private:
    MessageBoxRunner m_previous;
};
