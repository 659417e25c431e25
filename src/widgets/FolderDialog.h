#pragma once
// The folder chooser: a directories-only file dialog with a title and a folder to start at, which
// it shows chosen (selected in its parent folder). DoModal returns FOLDER_OK with the chosen
// folder in SelectedPath(), or FOLDER_CANCEL with SelectedPath() left as it was. The dialog itself
// is run by RunBrowser(), which tests replace. In Qt's own dialog, Choose is disabled while no
// folder is chosen.
//
// A browse root (SetBrowseRoot) keeps the user inside one folder: the dialog starts there (or at
// the initial folder when that lies inside), its side bar offers only the root, navigating
// above it leads back to it, and confirming a folder outside it beeps and keeps the dialog open.
// Native dialogs cannot be held to a folder, so a dialog with a root is always Qt's own.
//
// Threads: GUI thread only.

#include <QFileDialog>

class QPushButton;
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class CFolderDialog : public QFileDialog {
    Q_OBJECT

public:
    // DoModal results.
    enum FolderResult {
        FOLDER_NO_PATH = -1, // the chosen item has no file-system path (or lies outside the root)
        FOLDER_OK = 1,
        FOLDER_CANCEL = 2,
    };

    // Browser option flags the callers pass (only folders, an edit box, the new dialog style).
    static constexpr unsigned kReturnOnlyFsDirs = 0x0001;
    static constexpr unsigned kEditBox = 0x0010;
    static constexpr unsigned kNewDialogStyle = 0x0040;
    static constexpr unsigned kDefaultFlags = kReturnOnlyFsDirs | kEditBox | kNewDialogStyle;

    // `initialFolder` is the folder selected when the dialog opens; empty opens it at its own
    // starting point.
    explicit CFolderDialog(const QString& title, const QString& initialFolder = QString(), QWidget* parent = nullptr,
                           unsigned flags = kDefaultFlags);

    // Limits browsing to the folder at path. An empty path removes the root (the whole file
    // system, as at construction) and returns true. Otherwise true when path names an existing
    // folder, which becomes the root; false keeps the previous root.
    bool SetBrowseRoot(const QString& path);
    // The root as an absolute, clean path; empty when there is none.
    const QString& BrowseRoot() const { return m_browseRoot; }

    // Shows the dialog modally; see FolderResult.
    int DoModal();

    const QString& SelectedPath() const { return m_selectedPath; }
    const QString& InitialFolder() const { return m_initialFolder; }
    unsigned Flags() const { return m_flags; }

public Q_SLOTS:
    // Refuses (with a beep) a folder outside the browse root; otherwise QFileDialog's accept.
    void accept() override;

    // The dialog's Choose button (Qt's own dialog, once shown); null for a native one.
    QPushButton* ChooseButton() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Runs the dialog and returns QDialog::Accepted or QDialog::Rejected; the chosen folder is
    // then in selectedFiles().
    virtual int RunBrowser();

private:
    void SelectInitialFolder();
    void UpdateChooseButton();
    void NameLists();
    bool InsideRoot(const QString& path) const;
    void OnDirectoryEntered(const QString& directory);

    QString m_initialFolder;
    QString m_selectedPath;
    QString m_browseRoot;
    std::optional<QList<QUrl>> m_defaultSidebar; // set while the side bar shows only the root
    unsigned m_flags;
    bool m_watchingChoice = false;
};
