/*
 * Routes every message box through one replaceable runner. ShowMessageBox builds a request from
 * its arguments, with an empty title becoming ApplicationTitle(). It then either writes the text
 * to stderr and answers with an escape button, or calls the runner held in a function-local
 * static. The default runner, RunModal, builds the box with PrepareMessageBox, which adds a
 * fixed-width spacer so the title fits. ScopedMessageBoxRunner swaps that static and puts the old
 * runner back on destruction, so nested scopes restore correctly only when they are destroyed in
 * reverse order.
 */
#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include <cstdio>

namespace {

// A title bar holds, beside the title, the window's icon and its buttons (close, maximize,
// minimize): room for five squares of the title's height, whatever the window manager.
constexpr int kTitleBarSquares = 5;

// The default runner: the box's parent comes from the request, not from a separate argument.
QMessageBox::StandardButton RunModal(const MessageBoxRequest& request)
{
    QMessageBox box(request.parent);
    PrepareMessageBox(box, request);
    return QMessageBox::StandardButton(box.exec());
}

// A function-local static, so the default is set on first use; ShowMessageBox and every
// ScopedMessageBoxRunner share this one slot.
MessageBoxRunner& Runner()
{
    static MessageBoxRunner runner = RunModal;
    return runner;
}

QFont TitleFont(const QMessageBox& box)
{
    QFont font = box.font();
    font.setBold(true);
    return font;
}

bool g_toStandardError = false;

// Each non-empty line is prefixed with the application name. The answer is the first of Cancel,
// No, Ok present in the buttons: Yes|No|Cancel gives Cancel, Yes|No gives No, and Yes alone gives
// NoButton.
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

QString ApplicationTitle()
{
    return QStringLiteral("Quillvane");
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons, const QString& title,
                                           QMessageBox::StandardButton defaultButton)
{
    MessageBoxRequest request;
    request.parent = parent;
    request.icon = icon;
    request.title = title.isEmpty() ? ApplicationTitle() : title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    // The stderr switch takes priority, so an installed test runner is not called while it is on.
    return g_toStandardError ? WriteToStandardError(request) : Runner()(request);
}

void SetMessageBoxesToStandardError(bool on)
{
    g_toStandardError = on;
}

int TitleBarWidthFor(const QMessageBox& box)
{
    const QFontMetrics metrics(TitleFont(box));
    // Title advance in bold plus five line heights; a 100-pixel title at height 16 gives 180.
    return metrics.horizontalAdvance(box.windowTitle()) + kTitleBarSquares * metrics.height();
}

void KeepTitleWhole(QMessageBox& box)
{
    // QMessageBox sizes itself from its layout's minimum when it shows: a spacer across the
    // bottom row widens that minimum.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // A box whose layout is not a grid is left at its own width.
    if (!grid)
        return;
    // A new row below all others, spanning every column, with zero height so only the minimum
    // width grows.
    grid->addItem(new QSpacerItem(TitleBarWidthFor(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
}

void PrepareMessageBox(QMessageBox& box, const MessageBoxRequest& request)
{
    // Repeats ShowMessageBox's empty-title rule for requests that reach a runner some other way.
    box.setWindowTitle(request.title.isEmpty() ? ApplicationTitle() : request.title);
    box.setIcon(request.icon);
    box.setText(request.text);
    box.setStandardButtons(request.buttons);
    // With NoButton, QMessageBox keeps its own choice of default.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    KeepTitleWhole(box);
}

// The current runner is moved into m_previous before the new one is assigned.
ScopedMessageBoxRunner::ScopedMessageBoxRunner(MessageBoxRunner runner) : m_previous(std::move(Runner()))
{
    Runner() = std::move(runner);
}

ScopedMessageBoxRunner::~ScopedMessageBoxRunner()
{
    Runner() = std::move(m_previous);
}
