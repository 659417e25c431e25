#pragma once
// CFileListCommands: the commands on the file list's rows (open, open the containing folder,
// rename, select, move, remove, delete from disk, properties), one QAction each, and the list's
// context menu.
//
// The actions carry the menu text, the shortcut, and the prompt as status tip and tool tip, so
// that the Edit menu, the context menu and the keys share them. Their shortcuts work while the
// list or a child of it has the focus.
//
// A row's file is the Path cell followed by the Name cell. Every removal goes through
// CFileListRows, which keeps the totals; the commands then refresh the status line once.
//
// Commands may run while a load is running: the records belong to the GUI thread's rows and a
// load only appends rows when its batches arrive, so removing or moving rows meanwhile cannot
// disturb it. Selection commands never stop a load.
//
// Threads: GUI thread only.

#include <QMessageBox>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CFileListRows;
class CFileListStatus;
class CReportCtrl;
class QAction;
class QMenu;

// The command ids of the list commands.
enum FileListCommandId : int {
    ID_FILE_OPEN = 32780,
    ID_FILE_OPEN_FOLDER = 32782,
    ID_FILE_RENAME = 32853,
    ID_SELECT_ALL = 32823,
    ID_SELECT_NONE = 32833,
    ID_SELECT_REVERSE = 32835,
    ID_SELECT_NEXT = 32837,
    ID_MOVE_UP = 32791,
    ID_MOVE_DOWN = 32792,
    ID_MOVE_TOP = 32790,
    ID_MOVE_BOTTOM = 32789,
    ID_REMOVE_SELECTED = 32788,
    ID_REMOVE_DEAD = 32831,
    ID_REMOVE_DUPLICATES = 32829,
    ID_REMOVE_ALL = 32795,
    ID_DELETE_FILES = 32817,
    ID_FILE_PROPERTIES = 32855,
};

struct FileListCommandDef {
    int id;
    const char* text;     // menu text without its key
    const char* shortcut; // QKeySequence text, empty for none
    const char* prompt;   // status tip and tool tip
    bool separatorBefore; // in the context menu (and the Edit menu)
};

// The commands in menu order.
const std::vector<FileListCommandDef>& FileListCommandTable();

// Delete Files' question, naming the file, or the number of files and the first few names.
QString DeleteFilesQuestion(const QStringList& names);

class CFileListCommands final : public QObject {
    Q_OBJECT

public:
    // Shows `menu` at `globalPos`; QMenu::exec unless a test puts another runner in.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;

    // Message boxes go through ShowMessageBox (widgets/MessageBoxes.h).
    CFileListCommands(CReportCtrl& list, CFileListRows& rows, CFileListStatus& status, QObject* parent = nullptr);
    ~CFileListCommands() override;

    // The action of a command id, or null for another id.
    QAction* Action(int id) const;
    // Every action, in menu order.
    QList<QAction*> Actions() const;
    // Runs a command by id, as its action does; false for another id.
    bool Run(int id);

    // The context menu's first entry (Convert Selected, owned by whoever sets it), shown in bold.
    void SetFirstMenuAction(QAction* action) { m_firstMenuAction = action; }
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    // The context menu: the first action in bold, a separator, then the commands with their
    // separators.
    std::unique_ptr<QMenu> BuildContextMenu();
    // Shows the context menu when `viewportPos` (in the list's viewport) lies on a row; false and
    // nothing otherwise.
    bool ShowContextMenu(const QPoint& viewportPos);

    // The file of a row: its Path text followed by its Name text.
    QString FullPath(int row) const;

    void Open();
    void OpenContainingFolder();
    void RenameFile();
    void SelectAll();
    void SelectNone();
    void ReverseSelect();
    void SelectNext();
    void MoveUp();
    void MoveDown();
    void MoveToTop();
    void MoveToBottom();
    void RemoveSelected();
    void RemoveDead();
    void RemoveDuplicates();
    void RemoveAll();
    void DeleteFiles();
    void Properties();

    // The list's in-place edit changed a cell: for the Name column, renames the file. The new name
    // must stay in the folder (not empty, ".", "..", no "/" or NUL) and may not replace anything;
    // otherwise, or when the system refuses, "Fail to Rename File!" and the old name comes back.
    void OnCellEdited(int row, int column);

private:
    int FirstSelectedRow() const;
    // The selected rows' names as shown, in row order.
    QStringList SelectedFileNames() const;
    void Move(int (*how)(CReportCtrl&, int));
    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons);
    QWidget* Window() const;

    CReportCtrl& m_list;
    CFileListRows& m_rows;
    CFileListStatus& m_status;
    MenuRunner m_menuRunner;
    QPointer<QAction> m_firstMenuAction;
    QList<QAction*> m_actions; // in table order, children of this object
};
