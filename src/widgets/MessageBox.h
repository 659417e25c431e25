#pragma once
// Message boxes through one seam: windows ask a MessageBoxRunner, which shows a QMessageBox
// modally (RunMessageBox) unless a test has put another runner in that answers at once.
//
// Threads: GUI thread only.

#include <QMessageBox>
#include <QString>

#include <functional>

struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QStringLiteral("Quillvane"); // the program's name, as every box of its own
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows the request over `parent` and returns the button pressed.
using MessageBoxRunner = std::function<QMessageBox::StandardButton(QWidget* parent, const MessageBoxRequest& request)>;

// The real runner: a modal QMessageBox; closing it counts as its escape button (No, else OK).
QMessageBox::StandardButton RunMessageBox(QWidget* parent, const MessageBoxRequest& request);
