/*
 * Turns the file list's commands into QActions and carries them out on the list. The constructor
 * makes one action per row of FileListCommandTable, in table order, adds it to the list so that
 * its shortcut works there, and routes its trigger to Run, which dispatches by id. Commands work
 * on the first selected row or on all selected rows and change rows only through CFileListRows.
 * They hold a CFileListStatus::Mute meanwhile and then ask the status for one update. Bulk
 * removals also turn redrawing off with ListUpdatesOff, and the context menu is rebuilt on each
 * request from the same actions.
 */
#include "FileListCommands.h"

#include "FileListRows.h"
#include "FileListStatus.h"
#include "engine/FileNameCodec.h"
#include "engine/SystemFiles.h"
#include "platform/ShellOperations.h"
#include "reportctrl/ReportCtrl.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageBoxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QMenu>
#include <QSet>

namespace {

// Turns the list's redrawing off for a scope.
class ListUpdatesOff {
public:
    // Remembers whether updates were on and restores that state rather than switching them on, so
    // a nested guard leaves an outer one in force.
    explicit ListUpdatesOff(QWidget& list) : m_list(list), m_was(list.updatesEnabled())
    {
        m_list.setUpdatesEnabled(false);
    }
    ~ListUpdatesOff() { m_list.setUpdatesEnabled(m_was); }
    ListUpdatesOff(const ListUpdatesOff&) = delete;
    ListUpdatesOff& operator=(const ListUpdatesOff&) = delete;

private:
    QWidget& m_list;
    bool m_was;
};

// The most failures Delete Files lists by name; the rest are counted.
constexpr int kListedFailures = 10;
// The most files the Delete Files question names; the rest are counted.
constexpr int kNamedFiles = 5;

} // namespace

// A single name is quoted alone after the question; several names give a count line and at most
// kNamedFiles quoted names. E.g. seven names give "7 files:", five quoted names and "... and 2
// more".
QString DeleteFilesQuestion(const QStringList& names)
{
    QString text = QCoreApplication::translate("CFileListCommands",
                                               "Permanently Delete the File(s), Are You Sure?\n\n");
    if (names.size() == 1)
        return text + QStringLiteral("\"%1\"").arg(names.front());
    text += QCoreApplication::translate("CFileListCommands", "%1 files:").arg(names.size());
    for (const QString& name : names.mid(0, kNamedFiles))
        text += QStringLiteral("\n\"%1\"").arg(name);
    if (names.size() > kNamedFiles)
        text += QCoreApplication::translate("CFileListCommands", "\n... and %1 more").arg(names.size() - kNamedFiles);
    return text;
}

// Built once. Its order is the context menu's order, and BuildContextMenu pairs row i with
// m_actions[i], so the two must keep the same order. The last field puts a separator before the
// entry.
const std::vector<FileListCommandDef>& FileListCommandTable()
{
    static const std::vector<FileListCommandDef> table{
        {ID_FILE_OPEN, QT_TRANSLATE_NOOP("CFileListCommands", "Open"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Open the selected file"), false},
        {ID_FILE_OPEN_FOLDER, QT_TRANSLATE_NOOP("CFileListCommands", "Open Containing Folder"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Open the folder containing the selected file"), false},
        {ID_FILE_RENAME, QT_TRANSLATE_NOOP("CFileListCommands", "Rename File"), "F2",
         QT_TRANSLATE_NOOP("CFileListCommands", "Rename the selected file"), false},
        {ID_SELECT_ALL, QT_TRANSLATE_NOOP("CFileListCommands", "Select All"), "Ctrl+A",
         QT_TRANSLATE_NOOP("CFileListCommands", "Select all files in the current file list"), true},
        {ID_SELECT_NONE, QT_TRANSLATE_NOOP("CFileListCommands", "Select None"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Select no file"), false},
        {ID_SELECT_REVERSE, QT_TRANSLATE_NOOP("CFileListCommands", "Reverse Select"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Reverse select files"), false},
        {ID_SELECT_NEXT, QT_TRANSLATE_NOOP("CFileListCommands", "Select Next"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Select next file"), false},
        {ID_MOVE_UP, QT_TRANSLATE_NOOP("CFileListCommands", "Move Up"), "Ctrl+Up",
         QT_TRANSLATE_NOOP("CFileListCommands", "Move the selected file up in the current file list"), true},
        {ID_MOVE_DOWN, QT_TRANSLATE_NOOP("CFileListCommands", "Move Down"), "Ctrl+Down",
         QT_TRANSLATE_NOOP("CFileListCommands", "Move the selected file down in the current file list"), false},
        {ID_MOVE_TOP, QT_TRANSLATE_NOOP("CFileListCommands", "Move to Top"), "Ctrl+Shift+Up",
         QT_TRANSLATE_NOOP("CFileListCommands", "Move the selected file to the  top of  the current file list"), false},
        {ID_MOVE_BOTTOM, QT_TRANSLATE_NOOP("CFileListCommands", "Move to Bottom"), "Ctrl+Shift+Down",
         QT_TRANSLATE_NOOP("CFileListCommands", "Move the selected file to the  bottom of  the current file list"),
         false},
        {ID_REMOVE_SELECTED, QT_TRANSLATE_NOOP("CFileListCommands", "Remove Selected"), "Del",
         QT_TRANSLATE_NOOP("CFileListCommands", "Remove selected files from the current file list"), true},
        {ID_REMOVE_DEAD, QT_TRANSLATE_NOOP("CFileListCommands", "Remove Dead"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Remove files which no longer exist  from the current file list"),
         false},
        {ID_REMOVE_DUPLICATES, QT_TRANSLATE_NOOP("CFileListCommands", "Remove Duplicates"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Remove duplicate files from the current file list"), false},
        {ID_REMOVE_ALL, QT_TRANSLATE_NOOP("CFileListCommands", "Remove All"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Remove all files "), false},
        {ID_DELETE_FILES, QT_TRANSLATE_NOOP("CFileListCommands", "Delete Files"), "Shift+Del",
         QT_TRANSLATE_NOOP("CFileListCommands",
                           "Permanently delete the selected files and remove them from the current file list"),
         false},
        {ID_FILE_PROPERTIES, QT_TRANSLATE_NOOP("CFileListCommands", "Properties"), "",
         QT_TRANSLATE_NOOP("CFileListCommands", "Show the selected file properties"), true},
    };
    return table;
}

CFileListCommands::CFileListCommands(CReportCtrl& list, CFileListRows& rows, CFileListStatus& status, QObject* parent)
    : QObject(parent), m_list(list), m_rows(rows), m_status(status)
{
    for (const FileListCommandDef& def : FileListCommandTable()) {
        auto* action = new QAction(tr(def.text), this);
        action->setData(def.id);
        // An empty shortcut string gets no key sequence.
        if (*def.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        // The key works only while the list or one of its children has the focus, so the same keys
        // elsewhere in the window are not taken.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setStatusTip(tr(def.prompt));
        action->setToolTip(tr(def.prompt));
        const int id = def.id;
        // The id is captured by value, and Run does the work.
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
        m_list.addAction(action); // the shortcuts work while the list has the focus
        m_actions.append(action);
    }
}

CFileListCommands::~CFileListCommands() = default;

QAction* CFileListCommands::Action(int id) const
{
    // A linear search by the id stored in each action's data; it returns null when no action
    // carries that id.
    for (QAction* action : m_actions)
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

QList<QAction*> CFileListCommands::Actions() const
{
    return m_actions;
}

bool CFileListCommands::Run(int id)
{
    // Each known id runs its command and returns true; any other id returns false.
    switch (id) {
    case ID_FILE_OPEN: Open(); return true;
    case ID_FILE_OPEN_FOLDER: OpenContainingFolder(); return true;
    case ID_FILE_RENAME: RenameFile(); return true;
    case ID_SELECT_ALL: SelectAll(); return true;
    case ID_SELECT_NONE: SelectNone(); return true;
    case ID_SELECT_REVERSE: ReverseSelect(); return true;
    case ID_SELECT_NEXT: SelectNext(); return true;
    case ID_MOVE_UP: MoveUp(); return true;
    case ID_MOVE_DOWN: MoveDown(); return true;
    case ID_MOVE_TOP: MoveToTop(); return true;
    case ID_MOVE_BOTTOM: MoveToBottom(); return true;
    case ID_REMOVE_SELECTED: RemoveSelected(); return true;
    case ID_REMOVE_DEAD: RemoveDead(); return true;
    case ID_REMOVE_DUPLICATES: RemoveDuplicates(); return true;
    case ID_REMOVE_ALL: RemoveAll(); return true;
    case ID_DELETE_FILES: DeleteFiles(); return true;
    case ID_FILE_PROPERTIES: Properties(); return true;
    default: return false;
    }
}

std::unique_ptr<QMenu> CFileListCommands::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    // The optional first action goes on top as the default entry, set off from the commands by a
    // separator.
    if (m_firstMenuAction) {
        menu->addAction(m_firstMenuAction);
        menu->setDefaultAction(m_firstMenuAction); // drawn in bold
        menu->addSeparator();
    }
    const std::vector<FileListCommandDef>& table = FileListCommandTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].separatorBefore)
            menu->addSeparator();
        // m_actions was filled in table order, so index i holds table row i's action.
        menu->addAction(m_actions.at(qsizetype(i)));
    }
    return menu;
}

bool CFileListCommands::ShowContextMenu(const QPoint& viewportPos)
{
    // A right click where no cell is shows no menu and returns false.
    if (!m_list.indexAt(viewportPos).isValid())
        return false;
    const std::unique_ptr<QMenu> menu = BuildContextMenu();
    const QPoint globalPos = m_list.viewport()->mapToGlobal(viewportPos);
    // When a menu runner is set, it is handed the menu instead of exec; either way the menu is
    // destroyed when this method returns.
    if (m_menuRunner)
        m_menuRunner(*menu, globalPos);
    else
        menu->exec(globalPos);
    return true;
}

QString CFileListCommands::FullPath(int row) const
{
    return m_rows.FullPath(row);
}

int CFileListCommands::FirstSelectedRow() const
{
    // Starting from -1 gives the first selected row, or -1 when none is selected; the loops below
    // walk on with the same call.
    return m_list.NextMatchingRow(RS_SELECTED, -1);
}

QStringList CFileListCommands::SelectedFileNames() const
{
    QStringList names;
    // Collects the shown name of each selected row's Name cell, in list order.
    for (int row = FirstSelectedRow(); row >= 0; row = m_list.NextMatchingRow(RS_SELECTED, row))
        names.append(DisplayFileName(m_list.CellText(row, FLC_NAME)));
    return names;
}

QWidget* CFileListCommands::Window() const
{
    return m_list.window();
}

QMessageBox::StandardButton CFileListCommands::Ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons)
{
    return ShowMessageBox(Window(), icon, text, buttons, title);
}

// ---- Open, rename, properties ----------------------------------------------------------------

void CFileListCommands::Open()
{
    // Only the first selected row is opened.
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    const QString path = FullPath(row);
    // Any existing entry is opened; when opening fails, the user is told and the containing folder
    // is opened instead.
    if (StatPath(path).kind != FileKind::Missing) {
        if (!OpenWithDesktop(path)) {
            // Qt cannot tell a missing association from another failure: both end here.
            Ask(QMessageBox::Warning, {},
                tr("There is no application associated with the given file name extension.\n\n%1")
                    .arg(DisplayFileName(path)),
                QMessageBox::Ok);
            OpenContainingFolder();
        }
        return;
    }
    // For a missing file, only a Yes removes its row.
    if (Ask(QMessageBox::Warning, {}, tr("File NOT Found!  Remove It from the List?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The mute is held through both the removal and the status update.
    const CFileListStatus::Mute mute(m_status);
    m_rows.RemoveRow(row);
    m_status.UpdateFileStatus();
}

void CFileListCommands::OpenContainingFolder()
{
    const int row = FirstSelectedRow();
    // The Path cell holds the folder with its trailing slash, as FolderText writes it.
    if (row >= 0)
        OpenPathOrTell(Window(), m_list.CellText(row, FLC_PATH));
}

void CFileListCommands::RenameFile()
{
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    // The name before editing is kept so that OnCellEdited can rename from it and put it back on
    // failure.
    m_list.SetOriginalText(m_list.CellText(row, FLC_NAME));
    m_list.BeginCellEdit(row, FLC_NAME);
}

void CFileListCommands::OnCellEdited(int row, int column)
{
    // Only edits of the Name column on a row that still exists are handled.
    if (column != FLC_NAME || row < 0 || row >= m_list.RowCount())
        return;
    const QString folder = m_list.CellText(row, FLC_PATH);
    const QString oldName = m_list.OriginalText();
    const QString newName = m_list.CellText(row, FLC_NAME);
    // RenameNoReplace refuses names that leave the folder and never replaces an existing item;
    // it works on the names' real bytes, so a name that is not valid UTF-8 is renamed too.
    const ShellResult result = oldName.isEmpty() ? ShellResult{ShellError::NotFound, 0, {}}
                                                 : RenameNoReplace(folder + oldName, newName);
    // An empty remembered name gives a NotFound result without any rename, so the message below is
    // shown.
    if (result.Ok())
        return; // the record, the Type cell and the order stay as they are
    Ask(QMessageBox::NoIcon, {},
        tr("Fail to Rename File!\n\n\"%1\" cannot be renamed to \"%2\": %3.")
            .arg(DisplayFileName(oldName), DisplayFileName(newName), ShellErrorText(result)),
        QMessageBox::Ok);
    // The row count is checked again after the modal message, before the old name is written back.
    if (row < m_list.RowCount())
        m_list.PutCellText(row, FLC_NAME, oldName);
}

void CFileListCommands::Properties()
{
    const int row = FirstSelectedRow();
    // Only the first selected row's path is passed.
    if (row >= 0)
        ShowPropertiesOrTell(Window(), {FullPath(row)});
}

// ---- Selection ----------------------------------------------------------------------------------

void CFileListCommands::SelectAll()
{
    {
        // The change runs muted in the inner scope; the selection status is updated once, after
        // the mute ends.
        const CFileListStatus::Mute mute(m_status);
        m_list.ApplyToMatchingRows(RS_ANY, RS_SELECTED);
    }
    m_status.UpdateSelectionStatus();
}

void CFileListCommands::SelectNone()
{
    {
        const CFileListStatus::Mute mute(m_status);
        m_list.ApplyToMatchingRows(RS_ANY, RS_UNSELECTED);
    }
    m_status.UpdateSelectionStatus();
}

void CFileListCommands::ReverseSelect()
{
    {
        const CFileListStatus::Mute mute(m_status);
        m_list.InvertRows(INVERT_SELECTION);
    }
    m_status.UpdateSelectionStatus();
}

void CFileListCommands::SelectNext()
{
    {
        const CFileListStatus::Mute mute(m_status);
        const int rowCount = m_list.RowCount();
        const int selected = m_list.CountMatchingRows(RS_SELECTED);
        // Picks the row to select. With none selected it is row 0; with exactly one, it is the
        // next row, wrapping (in 5 rows, row 4 goes to row 0); with several, all are cleared and
        // row 0 is taken.
        int target = 0;
        if (selected == 1) {
            const int row = FirstSelectedRow();
            m_list.ApplyRowStateFlags(row, RS_UNSELECTED | RS_UNFOCUSED);
            target = rowCount > 0 ? (row + 1) % rowCount : 0; // the last row wraps to the first
        } else if (selected > 1) {
            m_list.ApplyToMatchingRows(RS_ANY, RS_UNSELECTED);
        }
        // Skipped for an empty list, where target 0 is not below a count of 0.
        if (target < rowCount) {
            m_list.ApplyRowStateFlags(target, RS_SELECTED | RS_FOCUSED);
            // Scrolls so that the newly selected row is visible.
            m_list.scrollTo(m_list.model()->index(target, 0), QAbstractItemView::EnsureVisible);
        }
    }
    m_status.UpdateSelectionStatus();
}

// ---- Moves ----------------------------------------------------------------------------------

void CFileListCommands::Move(int (*how)(CReportCtrl&, int))
{
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    how(m_list, row); // only the first selected row moves
    // The stripes are redrawn because the row order has changed.
    m_list.RepaintStripes(true);
}

void CFileListCommands::MoveUp()
{
    Move([](CReportCtrl& list, int row) { return list.ShiftRow(row, -1); });
}

void CFileListCommands::MoveDown()
{
    Move([](CReportCtrl& list, int row) { return list.ShiftRow(row, +1); });
}

void CFileListCommands::MoveToTop()
{
    Move([](CReportCtrl& list, int row) { return list.RowToTop(row); });
}

void CFileListCommands::MoveToBottom()
{
    Move([](CReportCtrl& list, int row) { return list.RowToBottom(row); });
}

// ---- Removals ---------------------------------------------------------------------------------

void CFileListCommands::RemoveSelected()
{
    const CFileListStatus::Mute mute(m_status);
    {
        // Redrawing stays off only while rows go; the status update runs after it is back on.
        const ListUpdatesOff updatesOff(m_list);
        m_rows.RemoveRowsMatching(RS_SELECTED);
    }
    m_status.UpdateFileStatus();
}

void CFileListCommands::RemoveAll()
{
    const CFileListStatus::Mute mute(m_status);
    {
        const ListUpdatesOff updatesOff(m_list);
        m_rows.Clear();
    }
    m_status.UpdateFileStatus();
}

void CFileListCommands::RemoveDead()
{
    const CFileListStatus::Mute mute(m_status);
    std::vector<int> dead;
    // Indexes are gathered first and removed in one call, so no removal shifts a row that is still
    // to be checked.
    for (int row = 0; row < m_list.RowCount(); ++row)
        if (StatPath(FullPath(row)).kind == FileKind::Missing) // an unreadable file that exists stays
            dead.push_back(row);
    {
        const ListUpdatesOff updatesOff(m_list);
        // The indexes arrive ascending, in the order they were gathered.
        m_rows.RemoveRows(std::move(dead));
    }
    m_status.UpdateFileStatus();
}

void CFileListCommands::RemoveDuplicates()
{
    const CFileListStatus::Mute mute(m_status);
    // Paths compare exactly: on Linux "x.ogg" and "X.ogg" are two files. The first stays.
    QSet<QString> seen;
    std::vector<int> duplicates;
    // e.g. rows with paths A, B, A give duplicates {2}, and row 0 stays.
    for (int row = 0; row < m_list.RowCount(); ++row) {
        const QString path = FullPath(row);
        if (seen.contains(path))
            duplicates.push_back(row);
        else
            seen.insert(path);
    }
    {
        const ListUpdatesOff updatesOff(m_list);
        m_rows.RemoveRows(std::move(duplicates));
    }
    m_status.UpdateFileStatus();
}

void CFileListCommands::DeleteFiles()
{
    // With nothing selected, a warning is shown and nothing else happens.
    if (FirstSelectedRow() < 0) {
        Ask(QMessageBox::Warning, tr("Confirmation"), tr("Please select ONE file First!"), QMessageBox::Ok);
        return;
    }
    // No is the default: a bare Enter must not delete anything for good.
    if (ShowMessageBox(Window(), QMessageBox::Warning, DeleteFilesQuestion(SelectedFileNames()),
                       QMessageBox::Yes | QMessageBox::No, tr("Confirmation"), QMessageBox::No) != QMessageBox::Yes)
        return;

    const CFileListStatus::Mute mute(m_status);
    // Delete first; a row goes only when its file is gone, so a failure stays visible.
    std::vector<int> gone;
    QStringList failures;
    // Rows are only recorded here and removed after the loop, so NextMatchingRow keeps walking
    // valid indexes.
    for (int row = FirstSelectedRow(); row >= 0; row = m_list.NextMatchingRow(RS_SELECTED, row)) {
        const QString path = FullPath(row);
        const FileStatus status = StatPath(path);
        // The name itself: a dangling link is there to delete, a link to a folder is no folder.
        const bool isFolder = status.kind == FileKind::Folder && !status.symLink;
        ShellResult result;
        // A name that is missing and is no link counts as already deleted, so its row goes. A
        // dangling link is Missing with symLink set, so it is deleted like a file.
        if (status.kind == FileKind::Missing && !status.symLink)
            result.error = ShellError::None; // already gone
        else if (isFolder)
            result.error = ShellError::Failed; // not a file any more: a folder is never deleted here
        else
            result = DeletePermanently(path);
        // Each success is queued for removal; each failure becomes a "name: reason" line.
        if (result.Ok())
            gone.push_back(row);
        else
            failures << QStringLiteral("%1: %2").arg(DisplayFileName(path),
                                                     isFolder ? tr("it is a folder") : ShellErrorText(result));
    }
    {
        const ListUpdatesOff updatesOff(m_list);
        // Only rows whose file is gone leave; a failed file's row stays in the list.
        m_rows.RemoveRows(std::move(gone));
    }
    m_status.UpdateFileStatus();
    if (failures.isEmpty())
        return;
    // At most kListedFailures lines are listed, e.g. 13 failures give 10 lines followed by "...
    // and 3 more".
    QString text = tr("%1 file(s) could not be deleted and stay in the list:\n\n").arg(failures.size());
    text += failures.mid(0, kListedFailures).join(u'\n');
    if (failures.size() > kListedFailures)
        text += QCoreApplication::translate("CFileListCommands", "\n... and %1 more")
                    .arg(failures.size() - kListedFailures);
    Ask(QMessageBox::Warning, {}, text, QMessageBox::Ok);
}
