#pragma once
// CKestroDlg: the main window. It composes the parts and forwards the commands; it does not do
// their work. Left of the splitter the folder tree, right of it the file list (CFileList owns
// the list, its loaders and commands); above them the menu bar and the toolbar of eight 48 x 48
// buttons; below them the three status panes (the list's totals, the selection's totals, the
// settings summary) at a quarter, a half and the rest of the width.
//
// Start-up: the settings are prepared (Config.ini), the list takes its columns and sort keys from
// the saved view state, the tree pane is shown or hidden as it was, the tree opens on the last
// folder (Computer when it is gone), which loads that folder; ShowAtStart restores the placement
// (maximized when there is none).
//
// Closing: a running load is stopped and its thread joined, Config.ini is written (with the
// tree's folder as the last folder), then the view state and the placement; the splitter writes
// its position when it goes. A file that cannot be written stays as it was, and a message box
// says which and why ("An error occurred while saving settings!" above "<file>: <reason>").
// While the progress window runs the window cannot be closed by the user (it is modal);
// RequestShutdown (SIGTERM) stops a running batch first, its unfinished file removed, closes
// every dialog and menu and then the window. Once the session is ending (its manager asked for
// the settings) or a shutdown was requested, nobody may be there to answer: no box waits, its
// text goes to standard error. A second close request while closing does nothing.
//
// Threads: GUI thread only.

#include "engine/ConversionSettings.h"
#include "foldertree/FolderTreeModel.h"
#include "widgets/WindowPlacementStore.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class CBusyWidget;
class CConvProg;
class CFileList;
class CFileTreeCtrl;
class CMainCommands;
class CSSplitter;
class QLabel;

class CKestroDlg final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char* kPlacementSection = "Position";
    static constexpr const char* kPlacementEntry = "{08498238-9FCE-4F3C-861C-BE77C5E25FD5}";
    static constexpr int kSplitterId = 103;
    static constexpr int kFolderTreeId = 1000; // the folder tree control, by its object name (ControlName)
    static constexpr int kLeftMinimum = 100;
    static constexpr int kRightMinimum = 150;

    // `treeSources` lets tests give the folder tree a home of their own; the program passes none.
    explicit CKestroDlg(FolderTreeModel::Sources treeSources = {}, QWidget* parent = nullptr);
    ~CKestroDlg() override;

    // Restores the saved placement, or shows the window maximized when there is none.
    void ShowAtStart();
    // Loads paths given on the command line or handed over by a later start as a drop (files and
    // folders, in order); while a load runs they wait for its end.
    void LoadPaths(const QStringList& paths);
    // A later start asked for this window: restores it when minimized, raises and activates it,
    // then loads the paths it handed over.
    void Activate(const QStringList& paths);
    // Ends the program as closing the window would, also while the progress window or another
    // dialog is open: a running batch is stopped cooperatively first.
    void RequestShutdown();
    // Writes Config.ini (the tree's folder as the last folder), the view state and the placement;
    // used at closing and when the desktop session ends. Returns "<file>: <the system's reason>"
    // for each file that could not be written (empty when all were).
    QStringList SaveState();

    // The parts, for the application and for tests.
    CFileList& FileList() const { return *m_fileList; }
    CFileTreeCtrl& FolderTree() const { return *m_folderTree; }
    CSSplitter& Splitter() const { return *m_splitter; }
    CMainCommands& Commands() const { return *m_commands; }
    ConversionSettings& Settings() { return m_settings; }
    QLabel* Pane(int pane) const { return m_panes[std::size_t(pane)]; }
    // The progress window while a batch is shown.
    CConvProg* ProgressWindow() const;

public Q_SLOTS:
    void Convert(bool selectedOnly);
    void ShowOptions();
    void ToggleFolderTree();
    void ShowHelp();
    void ShowAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareSettings();
    void BuildStatusBar();
    void BuildToolBar();
    void ConnectCommands();
    void ConnectParts();
    void RestoreViewState();
    void OpenStartFolder();
    void LayOutPanes();
    void OnFolderSelected(const QString& path);
    void UpdateTreeBusy();
    // The header's images after a sort: the first key's direction, "unsorted" on the others.
    void ShowSortImages(int column, bool ascending);
    // Tells that the settings could not be saved: a box, or standard error when `quietly`.
    void ReportSaveFailures(const QStringList& failures, bool quietly);

    ConversionSettings m_settings;
    CFileList* m_fileList = nullptr; // created first: it must go before the list does
    CFileTreeCtrl* m_folderTree = nullptr;
    CBusyWidget* m_treeBusy = nullptr; // disables the tree while a load runs, keeping the focus
    CSSplitter* m_splitter = nullptr;
    CMainCommands* m_commands = nullptr;
    std::array<QLabel*, 3> m_panes{};
    WindowPlacementStore m_placement;
    QPointer<CConvProg> m_progress;
    QStringList m_pendingPaths; // handed over while a load ran
    bool m_closing = false;
    bool m_shutdownRequested = false;
    bool m_sessionEnding = false; // the session manager asked for the settings: logout is on its way
};
