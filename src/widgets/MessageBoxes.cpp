#include "MessageBoxes.h"

#include <QCoreApplication>

namespace {

QMessageBox::StandardButton RunModal(const MessageBoxRequest& request)
{
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    return QMessageBox::StandardButton(box.exec());
}

MessageBoxRunner& Runner()
{
    static MessageBoxRunner runner = RunModal;
    return runner;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons, const QString& title)
{
    MessageBoxRequest request;
    request.parent = parent;
    request.icon = icon;
    request.title = title.isEmpty() ? QCoreApplication::applicationName() : title;
    request.text = text;
    request.buttons = buttons;
    return Runner()(request);
}

ScopedMessageBoxRunner::ScopedMessageBoxRunner(MessageBoxRunner runner) : m_previous(std::move(Runner()))
{
    Runner() = std::move(runner);
}

ScopedMessageBoxRunner::~ScopedMessageBoxRunner()
{
    Runner() = std::move(m_previous);
}
