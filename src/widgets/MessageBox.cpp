/*
 * Runs a request as a modal QMessageBox over the parent and returns the pressed button.
 */
#include "MessageBox.h"

QMessageBox::StandardButton RunMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}
