#include "MessageBoxes.h"

#include <QCoreApplication>

#include <cstdio>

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

bool g_toStandardError = false;

QMessageBox::StandardButton WriteToStandardError(const MessageBoxRequest& request)
{
    for (const QString& line : request.text.split(u'\n', Qt::SkipEmptyParts))
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(line));
    for (const QMessageBox::StandardButton escape : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
        if (request.buttons & escape)
            return escape;
    return QMessageBox::NoButton;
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
    return g_toStandardError ? WriteToStandardError(request) : Runner()(request);
}

void SetMessageBoxesToStandardError(bool on)
{
    g_toStandardError = on;
}

ScopedMessageBoxRunner::ScopedMessageBoxRunner(MessageBoxRunner runner) : m_previous(std::move(Runner()))
{
    Runner() = std::move(runner);
}

ScopedMessageBoxRunner::~ScopedMessageBoxRunner()
{
    Runner() = std::move(m_previous);
}
