/*
 * Drives the file list: the constructor builds the list control, rows, status, commands, drag and
 * drop, loader and CProcessing window and wires them together. Every trigger (tree folder, the two
 * dialogs, a drop) turns into LoadItems for StartLoader. StartLoader abandons any running load,
 * calls BeginLoading, empties the rows for a replacing load and starts the loader. The loader
 * reports back through three outlets: OnScanning and OnRows while it runs, and FinishLoad once at
 * the end, which sorts or repaints and calls EndLoading. m_loading is true from BeginLoading to
 * EndLoading.
 */
#include "FileList.h"
#include "widgets/ControlName.h"

#include "Processing.h"
#include "engine/SystemFiles.h"
#include "platform/SpecialFolders.h"
#include "reportctrl/ReportCtrl.h"
#include "widgets/FolderDialog.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ScreenFit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

// The default FileChooser; it returns an empty list when the dialog is not accepted, and that
// loads nothing.
QStringList ChooseFiles(QWidget* parent, const QString& startFolder)
{
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // .oga: Ogg Vorbis under the name the sound themes use; folder scans and drops take it too.
    dialog.setNameFilters({QCoreApplication::translate("CFileList", "Audio Files (*.mp3 *.ogg *.oga)"),
                           QCoreApplication::translate("CFileList", "Mp3 File ( *.mp3)"),
                           QCoreApplication::translate("CFileList", "Ogg File (*.ogg *.oga)")});
    dialog.setDefaultSuffix(QStringLiteral("mp3")); // a typed name without extension (Qt's own dialog)
    KeepWindowOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// The default FolderChooser; it returns an empty string unless the dialog ends with FOLDER_OK.
QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    CFolderDialog dialog(title, startFolder, parent);
    return dialog.DoModal() == CFolderDialog::FOLDER_OK ? dialog.SelectedPath() : QString();
}

} // namespace

// Members initialise in declaration order, and m_rows is built on m_list, so m_list must stay
// declared before m_rows.
CFileList::CFileList(QWidget* window)
    : QObject(window),
      m_list(new CReportCtrl(window)),
      m_rows(std::make_unique<CFileListRows>(m_list)),
      m_loader(new CFileLoader(this)),
      m_processing(new CProcessing(window)),
      m_chooseFiles(&ChooseFiles),
      m_chooseFolder(&ChooseFolder)
{
    m_list->setObjectName(ControlName(kListId));
    m_list->SetListExStyle(LES_DOUBLEBUFFER | LES_INFOTIP | LES_HEADERDRAGDROP);
    m_rows->SetUpColumns();
    m_list->SetHeaderClickable(true);
    m_list->SetSortKeys({ColumnSortInfo{FLC_NAME, 1}});
    m_list->EnableCellEditing(true);
    m_list->MarkColumnEditable(FLC_NAME);
    m_list->SetShowTips(true);

    // The status needs the list and rows, and the commands need the status, hence this order of
    // creation.
    m_status = new CFileListStatus(*m_list, *m_rows, this);
    connect(m_status, &CFileListStatus::paneTextChanged, this, &CFileList::paneTextChanged);
    connect(m_status, &CFileListStatus::paneTipChanged, this, &CFileList::paneTipChanged);

    m_commands = new CFileListCommands(*m_list, *m_rows, *m_status, this);
    connect(m_list, &CReportCtrl::cellEdited, m_commands, &CFileListCommands::OnCellEdited);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, m_commands, &CFileListCommands::ShowContextMenu);
    m_list->viewport()->installEventFilter(this);
    // A drop on the list becomes LoadDroppedPaths, whose false result tells the drag-and-drop side
    // that the drop was refused.
    m_dragDrop = new CFileListDragDrop(
        *m_list, *m_rows, *m_status, [this](const QStringList& paths) { return LoadDroppedPaths(paths); }, this);

    m_loader->SetOutlets(
        {[this](const QString& folder) { OnScanning(folder); },
         [this](std::vector<ProbedRow> rows, const QString& lastPath) { OnRows(std::move(rows), lastPath); },
         [this](bool failed) { FinishLoad(failed); }});
    connect(m_processing, &CProcessing::cancelRequested, this, &CFileList::CancelLoad);
}

// JoinAll comes first so that the loader threads have ended before the windows go. The list and
// CProcessing are held by QPointer: if the window already destroyed them, they read null and are
// neither un-filtered nor deleted again.
CFileList::~CFileList()
{
    m_loader->JoinAll();
    delete m_processing;
    delete m_dragDrop;
    if (m_list)
        m_list->viewport()->removeEventFilter(this);
    delete m_list;
}

QString CFileList::StartFolder() const
{
    // The source's folder is used only when it is non-empty and is still a folder; otherwise, or
    // with no source set, the music folder is used.
    if (m_startFolder) {
        if (const QString folder = m_startFolder(); !folder.isEmpty() && StatPath(folder).kind == FileKind::Folder)
            return folder;
    }
    return MusicFolder();
}

QWidget* CFileList::Window() const
{
    return m_list ? m_list->window() : nullptr;
}

QAction* CFileList::Action(int commandId) const
{
    return m_commands->Action(commandId);
}

void CFileList::SetConvertSelectedAction(QAction* action)
{
    m_commands->SetFirstMenuAction(action);
}

const QString& CFileList::PaneText(int pane) const
{
    return m_status->Text(pane);
}

const QString& CFileList::PaneTip(int pane) const
{
    return m_status->Tip(pane);
}

void CFileList::UpdateSettingsStatus(const ConversionSettings& settings)
{
    m_status->UpdateSettingsStatus(settings);
}

bool CFileList::IsBusy() const
{
    // A running load, a list marked busy (CancelLoad sets this until the load ends) or a muted
    // status each count as busy.
    return m_loading || m_list->ListBusy() || m_status->IsMuted();
}

// ---- Triggers -------------------------------------------------------------------------------

void CFileList::LoadTreeFolder(const QString& folder, Qt::KeyboardModifiers modifiers)
{
    if (StatPath(folder).kind != FileKind::Folder)
        return;
    // Defaults are append, sort at the end, CProcessing via ShowAfter and the loading title; only
    // replace changes here, so SHIFT+CTRL appends the folder with its sub-folders.
    LoadMode mode;
    mode.replace = !(modifiers & Qt::ShiftModifier);
    StartLoader({LoadItem{LoadItem::Kind::Folder, folder, (modifiers & Qt::ControlModifier) != 0}}, mode);
}

void CFileList::AddFilesFromDialog()
{
    // The dialog runs here, on the GUI thread, before the load starts; cancelling it loads nothing.
    const QStringList paths = m_chooseFiles(Window(), StartFolder());
    if (paths.isEmpty())
        return;
    QList<LoadItem> items;
    for (const QString& path : paths)
        items.append(LoadItem{LoadItem::Kind::File, path, false});
    StartLoader(std::move(items), {});
}

void CFileList::AddFolderFromDialog(bool includeSubfolders)
{
    const QString folder = m_chooseFolder(
        Window(),
        includeSubfolders ? tr("Add a Folder including sub-folders") : tr("Add a Folder excluding sub-folders"),
        StartFolder());
    if (folder.isEmpty())
        return;
    StartLoader({LoadItem{LoadItem::Kind::Folder, folder, includeSubfolders}}, {});
}

bool CFileList::LoadDroppedPaths(const QStringList& paths)
{
    // The other triggers replace a running load; a drop is refused instead while a load or sort
    // runs.
    if (m_loading || m_list->ListBusy() || paths.isEmpty())
        return false;
    QList<LoadItem> items;
    // true asks for sub-folders, so dropped folders bring theirs.
    for (const QString& path : paths)
        items.append(LoadItem{LoadItem::Kind::Dropped, path, true});
    // Sorted at the end like every load, so that the new rows take their places by the keys.
    LoadMode mode;
    // The title is not switched to LoadingTitle(), yet FinishLoad still emits WindowTitle() at the
    // end.
    mode.showAtOnce = true;
    mode.loadingTitle = false;
    StartLoader(std::move(items), mode);
    return true;
}

void CFileList::CancelLoad()
{
    if (!m_loading)
        return;
    m_list->SetListBusy(true); // until the load has ended: no drop, conversion or selection update meanwhile
    m_loader->Cancel();
}

void CFileList::StopLoading()
{
    // EndLoading runs directly instead of FinishLoad: the rows are not sorted, and neither
    // titleChanged nor loadFinished is emitted.
    m_loader->JoinAll();
    if (m_loading)
        EndLoading();
}

// ---- A load's course ------------------------------------------------------------------------

void CFileList::StartLoader(QList<LoadItem> items, LoadMode mode)
{
    // The running load, if any, is abandoned: its thread ends on its own, and nothing it still
    // sends is used.
    m_loader->Abandon();
    // When a load is replaced, m_loading is already true, so loadingChanged(true) is not sent a
    // second time.
    BeginLoading(mode);
    if (mode.replace) {
        m_rows->Clear();
        m_status->ShowListCleared();
    }
    m_loader->Start(std::move(items));
}

void CFileList::BeginLoading(const LoadMode& mode)
{
    // The latest load's choice is the one FinishLoad reads.
    m_sortAtEnd = mode.sort;
    if (mode.showAtOnce)
        m_processing->ShowNow();
    else
        m_processing->ShowAfter();
    m_taskbar.SetState(TaskbarProgress::Indeterminate);
    m_status->SetLoading(true);
    if (mode.loadingTitle)
        Q_EMIT titleChanged(LoadingTitle());
    if (!m_loading) {
        m_loading = true;
        Q_EMIT loadingChanged(true);
    }
}

void CFileList::OnScanning(const QString& folder)
{
    m_processing->setWindowTitle(tr("Scanning  ") + folder);
}

void CFileList::OnRows(std::vector<ProbedRow> rows, const QString& lastPath)
{
    m_processing->setWindowTitle(tr("Reading  ") + lastPath);
    // Each batch is appended as it arrives and stays unsorted until FinishLoad.
    m_rows->AddRows(std::move(rows));
}

void CFileList::FinishLoad(bool failed)
{
    m_processing->Finish();
    if (failed) {
        ShowMessageBox(Window(), QMessageBox::Critical, tr("An Error Occurred While Loading Files!"));
    }
    m_status->ShowLoadFinished();
    // By default every row, old and new, is resorted by the current keys; otherwise only the
    // stripes are repainted.
    if (m_sortAtEnd)
        m_list->SortRows(0, m_list->RowCount() - 1, true);
    else
        m_list->RepaintStripes(false);
    EndLoading();
    Q_EMIT titleChanged(WindowTitle());
    Q_EMIT loadFinished();
}

void CFileList::EndLoading()
{
    m_loading = false;
    // m_list is checked because the QPointer reads null once the list has been destroyed.
    if (m_list)
        m_list->SetListBusy(false); // also after a cancelled load that did not sort
    m_status->SetLoading(false);
    m_processing->Finish();
    m_taskbar.SetState(TaskbarProgress::None);
    Q_EMIT loadingChanged(false);
}

// ---- The list's mouse -----------------------------------------------------------------------

bool CFileList::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the list is being destroyed its viewport still sends events here.
    if (event->type() == QEvent::MouseButtonDblClick && m_list && watched == m_list->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The first click of the double click has selected what it hit.
        if (mouse->button() == Qt::LeftButton && m_list->CountMatchingRows(RS_SELECTED) > 0)
            QMetaObject::invokeMethod(this, &CFileList::convertSelectedRequested, Qt::QueuedConnection);
    }
    // The event is passed on, not consumed.
    return QObject::eventFilter(watched, event);
}
