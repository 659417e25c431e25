#pragma once
// CFileList: the file list at work. It owns the list control (a CReportCtrl with the eighteen
// columns), the rows with their records and totals (CFileListRows, the one place that adds and
// removes rows), the loaders (CFileLoader, with the CProcessing window), the list commands
// (CFileListCommands, one QAction per command), the status texts (CFileListStatus) and drag and
// drop on the list (CFileListDragDrop: drops become a drop load, rows are dragged out as files).
//
// The main window places List() and shows what this object announces: the status panes' texts
// and tips, the window title during a load, and whether a load is running (it disables the
// folder tree meanwhile). It hands in only what it knows: the folder the tree selected with the
// keyboard modifiers read when the user acted, paths to load as a drop (from the command line or
// another start of the program; drops on the list arrive by themselves), the settings for the
// summary pane, and the action the context menu shows first (Convert Selected).
//
// Loads: a tree folder (replacing the list, or appended with SHIFT; with its sub-folders with
// CTRL), Add File(s), Add Folder with or without sub-folders, and dropped paths. One load runs at
// a time; a new one replaces it. The rows arrive in batches while the load runs, and at its end
// the list is sorted by the current keys and the status line updated. Cancel in
// CProcessing stops a load; the rows so far stay.
//
// Threads: GUI thread only; the loader's worker threads never touch this object (FileLoader.h).

#include "filelist/FileListCommands.h"
#include "filelist/FileListDragDrop.h"
#include "filelist/FileListRows.h"
#include "filelist/FileListStatus.h"
#include "filelist/FileLoader.h"
#include "filelist/Processing.h"
#include "platform/TaskbarProgress.h"
#include "reportctrl/ReportCtrl.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
struct ConversionSettings;

class CFileList final : public QObject {
    Q_OBJECT

public:
    // The list control's id, also its object name (ControlName).
    static constexpr int kListId = 1003;
    // The title of the main window, and the one it shows while a load runs.
    static QString WindowTitle() { return QStringLiteral("Quillvane"); }
    static QString LoadingTitle()
    {
        return QStringLiteral("Loading files, this may takes up to minutes, please wait...");
    }

    // `window` is the main window: the list is created as its child (place it where it belongs),
    // and CProcessing centres over it. This object is the window's child too and must go before
    // the list does (it deletes the list): create it before the widget that will hold the list,
    // or delete it first.
    explicit CFileList(QWidget* window);
    // Stops every load and waits for its thread; destroys the list when it is still there.
    ~CFileList() override;

    CReportCtrl* List() const { return m_list; }
    CFileListRows& Rows() { return *m_rows; }
    const CFileListRows& Rows() const { return *m_rows; }
    CFileListStatus& Status() { return *m_status; }
    CFileListCommands& Commands() { return *m_commands; }
    CFileListDragDrop& DragDrop() { return *m_dragDrop; }
    CProcessing* Processing() const { return m_processing; }
    CFileLoader& Loader() { return *m_loader; }

    // The action of a list command (FileListCommandId), shared by the Edit menu and the context
    // menu; null for another id.
    QAction* Action(int commandId) const;
    // The context menu's first entry, shown in bold (the main window's Convert Selected).
    void SetConvertSelectedAction(QAction* action);

    // ---- Loads
    // Loads `folder` as the tree selected it: SHIFT in `modifiers` keeps the rows and appends,
    // CTRL includes the sub-folders. A path that is not a folder loads nothing.
    void LoadTreeFolder(const QString& folder, Qt::KeyboardModifiers modifiers);
    // Add File(s): asks for files (FileChooser) and appends them.
    void AddFilesFromDialog();
    // Add Folder: asks for a folder (FolderChooser) and appends its files, with its sub-folders'
    // when asked.
    void AddFolderFromDialog(bool includeSubfolders);
    // Where the two dialogs start: the folder `source` names (the main window passes the folder
    // selected in the tree), or the music folder when it names none.
    void SetStartFolderSource(std::function<QString()> source) { m_startFolder = std::move(source); }
    QString StartFolder() const;
    // Appends dropped files and folders (folders with their sub-folders; files whose extension
    // the program knows), then sorts the list by its keys. Ignored (false) while a load or a sort
    // runs.
    bool LoadDroppedPaths(const QStringList& paths);
    // Stops the running load as CProcessing's Cancel does: it ends at its next check, and what
    // it read so far stays, sorted.
    void CancelLoad();
    // Stops every load and waits for the threads (closing). The running load does not finish.
    void StopLoading();
    bool IsLoading() const { return m_loading; }
    // A load, a sort or a list command runs: conversions and drops wait.
    bool IsBusy() const;

    // ---- Status line
    const QString& PaneText(int pane) const;
    const QString& PaneTip(int pane) const;
    // Pane 2 from the settings.
    void UpdateSettingsStatus(const ConversionSettings& settings);

    // ---- Seams for tests
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& startFolder)>;
    using FolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& startFolder)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

Q_SIGNALS:
    // Status pane texts and tips (panes 0 to 2, CFileListStatus::Pane).
    void paneTextChanged(int pane, const QString& text);
    void paneTipChanged(int pane, const QString& tip);
    // The main window's title: LoadingTitle() during a load from the tree or a dialog,
    // WindowTitle() again at every load's end.
    void titleChanged(const QString& title);
    // A load began (true) or ended (false).
    void loadingChanged(bool loading);
    // A load ended and the list shows its result (sorted, status updated).
    void loadFinished();
    // A double click while rows are selected: run Convert Selected.
    void convertSelectedRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a load starts: whether the list is emptied first, sorted at the end, CProcessing shown
    // at once, and the loading title shown.
    struct LoadMode {
        bool replace = false;
        bool sort = true;
        bool showAtOnce = false;
        bool loadingTitle = true;
    };

    void StartLoader(QList<LoadItem> items, LoadMode mode);
    void BeginLoading(const LoadMode& mode);
    void OnRows(std::vector<ProbedRow> rows, const QString& lastPath);
    void OnScanning(const QString& folder);
    void FinishLoad(bool failed);
    void EndLoading();
    QWidget* Window() const;

    QPointer<CReportCtrl> m_list;
    std::unique_ptr<CFileListRows> m_rows;
    CFileListStatus* m_status = nullptr;
    CFileListCommands* m_commands = nullptr;
    CFileListDragDrop* m_dragDrop = nullptr;
    CFileLoader* m_loader = nullptr;
    QPointer<CProcessing> m_processing;
    TaskbarProgress m_taskbar;
    FileChooser m_chooseFiles;
    FolderChooser m_chooseFolder;
    std::function<QString()> m_startFolder;
    bool m_loading = false;
    bool m_sortAtEnd = true;
};
