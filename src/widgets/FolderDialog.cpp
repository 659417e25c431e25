#include "FolderDialog.h"

#include "platform/SpecialFolders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

CFolderDialog::CFolderDialog(const QString& title, const QString& initialFolder, QWidget* parent, unsigned flags)
    : QFileDialog(parent, title), m_initialFolder(initialFolder), m_flags(flags)
{
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (!m_initialFolder.isEmpty())
        setDirectory(m_initialFolder);
    connect(this, &QFileDialog::directoryEntered, this, &CFolderDialog::OnDirectoryEntered);
}

bool CFolderDialog::SetBrowseRoot(const QString& path)
{
    if (path.isEmpty()) {
        m_browseRoot.clear();
        return true;
    }
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    m_browseRoot = QDir::cleanPath(info.absoluteFilePath());
    return true;
}

bool CFolderDialog::InsideRoot(const QString& path) const
{
    return m_browseRoot.isEmpty() || PathHasPrefix(QFileInfo(path).absoluteFilePath(), m_browseRoot);
}

void CFolderDialog::OnDirectoryEntered(const QString& directory)
{
    if (!InsideRoot(directory))
        setDirectory(m_browseRoot);
}

void CFolderDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty() && !InsideRoot(chosen.front())) {
        QApplication::beep();
        setDirectory(m_browseRoot);
        return;
    }
    QFileDialog::accept();
}

int CFolderDialog::DoModal()
{
    if (!m_browseRoot.isEmpty()) {
        setOption(QFileDialog::DontUseNativeDialog, true);
        if (!m_defaultSidebar)
            m_defaultSidebar = sidebarUrls();
        setSidebarUrls({QUrl::fromLocalFile(m_browseRoot)});
        if (m_initialFolder.isEmpty() || !InsideRoot(m_initialFolder))
            setDirectory(m_browseRoot);
        else
            setDirectory(m_initialFolder);
    } else if (m_defaultSidebar) {
        setSidebarUrls(*m_defaultSidebar); // a root was removed since the last run
        m_defaultSidebar.reset();
    }
    if (RunBrowser() != QDialog::Accepted)
        return FOLDER_CANCEL;
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return FOLDER_NO_PATH;
    const QFileInfo info(chosen.front());
    if ((m_flags & kReturnOnlyFsDirs) != 0 && !info.isDir())
        return FOLDER_NO_PATH;
    if (!InsideRoot(info.absoluteFilePath()))
        return FOLDER_NO_PATH;
    m_selectedPath = info.absoluteFilePath();
    return FOLDER_OK;
}

int CFolderDialog::RunBrowser()
{
    return exec();
}
