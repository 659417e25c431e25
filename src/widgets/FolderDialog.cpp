#include "FolderDialog.h"

#include "ScreenFit.h"
#include "platform/SpecialFolders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFolderDialog::CFolderDialog(const QString& title, const QString& initialFolder, QWidget* parent, unsigned flags)
    : QFileDialog(parent, title), m_initialFolder(initialFolder), m_flags(flags)
{
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    SelectInitialFolder();
    connect(this, &QFileDialog::directoryEntered, this, &CFolderDialog::OnDirectoryEntered);
    KeepWindowOnScreen(*this);
}

void CFolderDialog::SelectInitialFolder()
{
    if (m_initialFolder.isEmpty())
        return;
    // Chosen, not entered: the dialog shows the folder selected in its parent folder, so that
    // Choose takes it as it is. A top folder ("/") can only be entered.
    const QFileInfo info(m_initialFolder);
    const QString parent = info.absolutePath();
    if (info.isDir() && QDir::cleanPath(info.absoluteFilePath()) != QDir::cleanPath(parent)) {
        setDirectory(parent);
        selectFile(info.absoluteFilePath());
    } else {
        setDirectory(m_initialFolder);
    }
}

void CFolderDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    // Qt's own dialog enables Choose with nothing chosen (it then takes the folder shown): here
    // Choose waits until a folder is chosen (selected, or typed into the name field).
    if (m_watchingChoice)
        return;
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return; // a native dialog: its own rules
    m_watchingChoice = true;
    NameLists();
    connect(name, &QLineEdit::textChanged, this, &CFolderDialog::UpdateChooseButton);
    connect(this, &QFileDialog::currentChanged, this, &CFolderDialog::UpdateChooseButton);
    connect(this, &QFileDialog::directoryEntered, this, &CFolderDialog::UpdateChooseButton);
    UpdateChooseButton();
}

void CFolderDialog::NameLists()
{
    // A screen reader tells what a list box is for from its label (it names the box by the entry
    // it shows): Qt's dialog gives its lists labels that do not label them.
    const std::pair<const char*, const char*> lists[] = {{"lookInCombo", "lookInLabel"},
                                                         {"fileTypeCombo", "fileTypeLabel"}};
    for (const auto& [listName, labelName] : lists) {
        auto* list = findChild<QComboBox*>(QLatin1String(listName));
        auto* label = findChild<QLabel*>(QLatin1String(labelName));
        if (!list || !label)
            continue;
        label->setBuddy(list);
        QString name = label->text();
        if (name.endsWith(u':'))
            name.chop(1); // "Look in", as a name
        list->setAccessibleName(name);
        list->view()->setAccessibleName(name);
    }
}

QPushButton* CFolderDialog::ChooseButton() const
{
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

void CFolderDialog::UpdateChooseButton()
{
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QPushButton* choose = ChooseButton();
    if (name && choose && name->text().trimmed().isEmpty())
        choose->setEnabled(false);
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
        if (m_initialFolder.isEmpty() || !InsideRoot(m_initialFolder) ||
            !InsideRoot(QFileInfo(m_initialFolder).absolutePath()))
            setDirectory(m_browseRoot);
        else
            SelectInitialFolder();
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
