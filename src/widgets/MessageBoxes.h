#pragma once
// Message boxes through one seam: the program shows a QMessageBox and waits for the answer;
// tests install a runner that answers at once, so no modal loop blocks them.
//
// Every box is titled (the application's title when the caller gives none) and is made wide
// enough that a window manager never cuts its title.
//
// Threads: GUI thread only.

#include <QMessageBox>
#include <QString>
#include <functional>

// The title of the program's message boxes: its name as the user knows it.
QString ApplicationTitle();

struct MessageBoxRequest {
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The button Enter presses; NoButton lets QMessageBox choose (the first accepting one).
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageBoxRunner = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Shows the box through the installed runner (a modal QMessageBox unless a test replaced it) and
// returns the button chosen. An empty title becomes ApplicationTitle().
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           const QString& title = QString(),
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Makes `box` at least as wide as its title needs in a window manager's title bar (the title in
// a bold font, and room for the bar's icon and buttons). Call it before the box is shown.
void KeepTitleWhole(QMessageBox& box);
// The width KeepTitleWhole gives a box with that title, at least.
int TitleBarWidthFor(const QMessageBox& box);

// The QMessageBox a request shows, ready to run: title, icon, text, buttons, default button,
// wide enough for its title.
void PrepareMessageBox(QMessageBox& box, const MessageBoxRequest& request);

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
