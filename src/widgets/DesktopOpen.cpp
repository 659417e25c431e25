/*
 * Turns failures of the desktop's open and properties requests into warning message boxes,
 * building their texts here. Paths are shown in their display form through DisplayFileName, while
 * addresses are shown as given.
 */
#include "DesktopOpen.h"

#include "MessageBoxes.h"
#include "engine/FileNameCodec.h"
#include "platform/ShellOperations.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

constexpr int kNamedPaths = 5;

QString PathLines(const QStringList& paths)
{
    QStringList lines;
    // Example: seven paths give five named lines followed by "... and 2 more".
    for (const QString& path : paths.mid(0, kNamedPaths))
        lines.append(DisplayFileName(path));
    if (paths.size() > kNamedPaths)
        lines.append(QCoreApplication::translate("DesktopOpen", "... and %1 more").arg(paths.size() - kNamedPaths));
    return lines.join(u'\n');
}

} // namespace

QString UnableToOpenText(const QString& target)
{
    return QCoreApplication::translate(
               "DesktopOpen",
               "Unable to open:\n\n%1\n\nNo application could be started to open it: the desktop has "
               "no handler for it (xdg-open is missing or failed).")
        .arg(target);
}

QString UnableToShowPropertiesText(const QStringList& paths, const QString& reason)
{
    return QCoreApplication::translate("DesktopOpen",
                                       "Unable to show the properties of:\n\n%1\n\nNo file manager answered: %2.")
        .arg(PathLines(paths), reason);
}

bool OpenPathOrTell(QWidget* parent, const QString& path)
{
    if (OpenWithDesktop(path))
        return true;
    ShowMessageBox(parent, QMessageBox::Warning, UnableToOpenText(DisplayFileName(path)));
    return false;
}

bool OpenAddressOrTell(QWidget* parent, const QString& address)
{
    // The address is handed to QUrl unchanged; any false from openUrl is reported with the same
    // message.
    if (QDesktopServices::openUrl(QUrl(address)))
        return true;
    ShowMessageBox(parent, QMessageBox::Warning, UnableToOpenText(address));
    return false;
}

void ShowPropertiesOrTell(QWidget* parent, const QStringList& paths)
{
    // The answer arrives later, so the parent is held by a QPointer that becomes null if the
    // widget is destroyed first. The paths are captured by copy for building the message.
    ShowProperties(paths, [parent = QPointer<QWidget>(parent), paths](const QString& reason) {
        if (parent)
            ShowMessageBox(parent, QMessageBox::Warning, UnableToShowPropertiesText(paths, reason));
    });
}
