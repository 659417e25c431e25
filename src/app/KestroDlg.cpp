#include "KestroDlg.h"
#include "widgets/ControlName.h"

#include "AboutDlg.h"
#include "MainCommands.h"
#include "Option.h"
#include "SettingsStore.h"
#include "ViewState.h"
#include "batch/ConvProg.h"
#include "batch/ConvertCommand.h"
#include "engine/SystemFiles.h"
#include "filelist/FileList.h"
#include "filelist/FileListStatus.h"
#include "foldertree/FileTreeCtrl.h"
#include "platform/AppIcons.h"
#include "platform/ManualLocation.h"
#include "platform/ProfileStore.h"
#include "reportctrl/ReportCtrl.h"
#include "widgets/BusyWidget.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageBoxes.h"
#include "widgets/SSplitter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

// A status pane: its text where it fits, cut with an ellipsis where the window is too narrow for
// it (its tip then shows it whole). text() stays the whole text.
class StatusPane final : public QLabel {
public:
    using QLabel::QLabel;

    // The width the whole text needs.
    int TextWidth() const
    {
        const QMargins m = contentsMargins();
        return fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + kPaneSpacing;
    }
    QSize minimumSizeHint() const override { return {1, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }

private:
    static constexpr int kPaneSpacing = 6; // between the text and the next pane
};

// The header's sort images: 0 a column that is not the first sort key (a faint pair of
// triangles: the column sorts), 1 ascending, 2 descending. Drawn for 1x and 2x screens.
QIcon SortImage(int image)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double u = size / 16.0;
        const auto triangle = [&](double tipY, double baseY) {
            painter.drawPolygon(
                QPolygonF{QPointF(8 * u, tipY * u), QPointF(4 * u, baseY * u), QPointF(12 * u, baseY * u)});
        };
        if (image == 0) {
            painter.setBrush(QColor(0, 0, 0, 50));
            triangle(3, 7);
            triangle(13, 9);
        } else {
            painter.setBrush(QColor(0x40, 0x40, 0x40));
            if (image == 1)
                triangle(5, 10);
            else
                triangle(11, 6);
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

CKestroDlg::CKestroDlg(FolderTreeModel::Sources treeSources, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(CFileList::WindowTitle());
    setWindowIcon(AppIcon());
    PrepareSettings();

    m_fileList = new CFileList(this);
    m_folderTree = new CFileTreeCtrl(std::move(treeSources), this);
    m_folderTree->setObjectName(ControlName(kFolderTreeId));
    m_folderTree->setAccessibleName(tr("Folders"));
    m_folderTree->setAccessibleDescription(
        tr("Lists the Ogg files of the chosen folder; Shift adds them to the list, Ctrl takes its sub-folders too"));
    m_fileList->List()->setAccessibleName(tr("Files"));
    m_fileList->List()->setAccessibleDescription(tr("The files to convert"));
    m_treeBusy = new CBusyWidget(*m_folderTree);
    m_commands = new CMainCommands(this, *m_fileList);
    m_commands->FillMenuBar(*menuBar());
    BuildToolBar();
    BuildStatusBar();

    m_splitter = new CSSplitter(this);
    setCentralWidget(m_splitter);
    m_splitter->Create(this, m_folderTree, m_fileList->List(), kSplitterId, m_splitter->geometry(), kLeftMinimum,
                       kRightMinimum);

    RestoreViewState();
    // Every column shows its sort image; the first key's direction follows each sort.
    CReportCtrl* list = m_fileList->List();
    list->SetHeaderImages({SortImage(0), SortImage(1), SortImage(2)});
    connect(list, &CReportCtrl::sorted, this, &CKestroDlg::ShowSortImages);
    if (!list->SortKeys().isEmpty())
        ShowSortImages(list->SortKeys().front().column, list->SortKeys().front().ascending != 0);
    ConnectCommands();
    ConnectParts();
    OpenStartFolder();
    m_fileList->UpdateSettingsStatus(m_settings);
    m_fileList->List()->setFocus();
}

CKestroDlg::~CKestroDlg()
{
    SetMessageBoxesToStandardError(false); // the shutdown, if any, is over
}

CConvProg* CKestroDlg::ProgressWindow() const
{
    return m_progress;
}

void CKestroDlg::PrepareSettings()
{
    const SettingsPreparation prepared = PrepareSettingsFile(m_settings);
    if (!prepared.folderFailed.isEmpty())
        ShowMessageBox(this, QMessageBox::NoIcon, tr("Fail to create folder %1 !!").arg(prepared.folderFailed));
    if (prepared.loadFailed)
        ShowMessageBox(this, QMessageBox::Critical, tr("An Error Occurred while loading settings!"));
}

void CKestroDlg::BuildToolBar()
{
    QToolBar* toolBar = addToolBar(tr("Toolbar"));
    toolBar->setObjectName(QStringLiteral("toolbar"));
    toolBar->setIconSize(QSize(48, 48));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setMovable(false);
    toolBar->toggleViewAction()->setEnabled(false); // no menu hides it
    m_commands->FillToolBar(*toolBar);
    // The button that shows the buttons a narrow window has no room for.
    if (auto* more = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More tools"));
}

void CKestroDlg::BuildStatusBar()
{
    // A pane reads as its text; its description tells what the text is about.
    const std::array<QString, 3> descriptions = {tr("Files in the list"), tr("Selected files"),
                                                 tr("Conversion settings")};
    statusBar()->setAccessibleName(tr("Status"));
    for (std::size_t pane = 0; pane < m_panes.size(); ++pane) {
        auto* label = new StatusPane(this);
        label->setObjectName(QStringLiteral("pane%1").arg(pane));
        label->setAccessibleDescription(descriptions[pane]);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(1);
        statusBar()->addWidget(label, pane == 2 ? 1 : 0);
        m_panes[pane] = label;
    }
    statusBar()->setSizeGripEnabled(true);
    statusBar()->installEventFilter(this);
    LayOutPanes();
}

void CKestroDlg::LayOutPanes()
{
    // Right edges at a quarter and a half of the bar, unless a text needs more; the last pane
    // takes the rest, and cuts its text with an ellipsis when there is too little.
    const int width = statusBar()->width();
    const auto needs = [this](int pane) { return static_cast<StatusPane*>(m_panes[std::size_t(pane)])->TextWidth(); };
    m_panes[0]->setFixedWidth(std::max({1, width / 4, needs(0)}));
    m_panes[1]->setFixedWidth(std::max({1, width / 2 - width / 4, needs(1)}));
}

bool CKestroDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statusBar() && event->type() == QEvent::Resize)
        LayOutPanes();
    return QMainWindow::eventFilter(watched, event);
}

void CKestroDlg::RestoreViewState()
{
    const ViewState state = LoadViewState(ProfileStore());
    CReportCtrl* list = m_fileList->List();
    if (state.columns)
        list->ApplyColumnLayout(*state.columns);
    list->SetSortKeys(state.sortKeys);
    if (!state.showLeftTree)
        m_splitter->HideLeftPane();
    m_commands->Action(ID_VIEW_FOLDER_TREE)->setChecked(m_splitter->IsLeftPaneShown());
}

void CKestroDlg::OpenStartFolder()
{
    if (!m_settings.lastFolder.isEmpty() && StatPath(m_settings.lastFolder).kind == FileKind::Folder &&
        m_folderTree->SetSelectedPath(m_settings.lastFolder))
        return;
    m_folderTree->setCurrentIndex(m_folderTree->Model()->ComputerIndex());
}

void CKestroDlg::ShowAtStart()
{
    if (!m_placement.RestoreWindowPlacement(this, QLatin1String(kPlacementSection), QLatin1String(kPlacementEntry))) {
        // The whole screen first: without a window manager a maximize request is not answered.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        showMaximized();
    } else if (!isVisible())
        show();
}

void CKestroDlg::ConnectParts()
{
    connect(m_folderTree, &CFileTreeCtrl::folderSelected, this, &CKestroDlg::OnFolderSelected);
    connect(m_folderTree, &CFileTreeCtrl::contextMenuRequested, this, [this](const QPoint& globalPos) {
        const std::unique_ptr<QMenu> menu = m_commands->BuildTreeMenu(this);
        menu->exec(globalPos);
    });
    connect(m_fileList, &CFileList::paneTextChanged, this, [this](int pane, const QString& text) {
        if (pane >= 0 && pane < int(m_panes.size())) {
            m_panes[std::size_t(pane)]->setText(text);
            LayOutPanes();
        }
    });
    connect(m_fileList, &CFileList::paneTipChanged, this, [this](int pane, const QString& tip) {
        if (pane >= 0 && pane < int(m_panes.size()))
            m_panes[std::size_t(pane)]->setToolTip(tip);
    });
    for (int pane = 0; pane < int(m_panes.size()); ++pane) {
        m_panes[std::size_t(pane)]->setText(m_fileList->PaneText(pane));
        m_panes[std::size_t(pane)]->setToolTip(m_fileList->PaneTip(pane));
    }
    LayOutPanes();
    connect(m_fileList, &CFileList::titleChanged, this, &QWidget::setWindowTitle);
    m_fileList->SetStartFolderSource([this] { return m_folderTree->SelectedPath(); });
    m_folderTree->SetLoadRunningSource([this] { return m_fileList->IsLoading(); });
    // The tree waits while a load runs, so that no second load starts from it; its label editor
    // (a folder just created, or renamed) takes the keyboard all the same. The focus comes back.
    connect(m_fileList, &CFileList::loadingChanged, this, &CKestroDlg::UpdateTreeBusy);
    connect(m_folderTree, &CFileTreeCtrl::labelEditing, this, &CKestroDlg::UpdateTreeBusy);
    connect(m_fileList, &CFileList::convertSelectedRequested, this, [this] {
        m_fileList->List()->EndCellEdit(false); // the double click that converts opened no rename
        Convert(true);
    });
    connect(m_fileList, &CFileList::loadFinished, this,
            [this] { QTimer::singleShot(0, this, [this] { LoadPaths({}); }); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        // The logout may end the program without asking again: what is saved now is what stays.
        // A logout that is cancelled later leaves the window quiet at its close as well.
        m_sessionEnding = true;
        ReportSaveFailures(SaveState(), true);
    });
}

void CKestroDlg::ShowSortImages(int column, bool ascending)
{
    CReportCtrl* list = m_fileList->List();
    for (int i = 0; i < list->ColumnCount(); ++i)
        list->SetHeaderIcon(i, i == column ? (ascending ? 1 : 2) : 0, false);
}

void CKestroDlg::UpdateTreeBusy()
{
    m_treeBusy->SetBusy(m_fileList->IsLoading() && !m_folderTree->IsEditing());
}

void CKestroDlg::OnFolderSelected(const QString& path)
{
    // The keys are those held when the user chose the folder; a hidden tree loads nothing.
    if (m_closing || !m_splitter->IsLeftPaneShown())
        return;
    m_fileList->LoadTreeFolder(path, QGuiApplication::keyboardModifiers());
}

void CKestroDlg::ConnectCommands()
{
    auto on = [this](int id, auto slot) { connect(m_commands->Action(id), &QAction::triggered, this, slot); };
    on(ID_ADD_FILES, [this] { m_fileList->AddFilesFromDialog(); });
    on(ID_ADD_FOLDER, [this] { m_fileList->AddFolderFromDialog(false); });
    on(ID_ADD_FOLDER_SUBFOLDERS, [this] { m_fileList->AddFolderFromDialog(true); });
    on(ID_APP_EXIT, [this] { close(); });
    on(ID_VIEW_FOLDER_TREE, [this] { ToggleFolderTree(); });
    on(ID_CONVERT, [this] { Convert(false); });
    on(ID_CONVERT_SELECTED, [this] { Convert(true); });
    on(ID_OPTIONS, [this] { ShowOptions(); });
    on(ID_HELP_CONTENT, [this] { ShowHelp(); });
    on(ID_DOWNLOAD, [this] { OpenAddressOrTell(this, QLatin1String(kDownloadAddress)); });
    on(ID_EMAIL_SUPPORT, [this] { OpenAddressOrTell(this, QLatin1String(kSupportMailAddress)); });
    on(ID_ONLINE_SUPPORT, [this] { OpenAddressOrTell(this, QLatin1String(kOnlineSupportAddress)); });
    on(ID_APP_ABOUT, [this] { ShowAbout(); });
    // The tree runs its own commands on its selected item.
    for (const int id : kFolderTreeCommandIds)
        on(id, [this, id] { m_folderTree->RunCommand(id); });
}

void CKestroDlg::ToggleFolderTree()
{
    if (m_splitter->IsLeftPaneShown())
        m_splitter->HideLeftPane();
    else
        m_splitter->ShowLeftPane();
    m_commands->Action(ID_VIEW_FOLDER_TREE)->setChecked(m_splitter->IsLeftPaneShown());
}

void CKestroDlg::Convert(bool selectedOnly)
{
    if (m_progress || m_closing)
        return;
    std::vector<CConversionTask> tasks = CollectConversionTasks(*m_fileList, m_settings, selectedOnly);
    if (tasks.empty() || ExplainNothingToConvert(this, tasks))
        return;
    CConvProg progress(std::move(tasks), m_settings, this);
    m_progress = &progress;
    progress.exec();
    m_progress = nullptr;
    if (m_shutdownRequested)
        QTimer::singleShot(0, this, &CKestroDlg::RequestShutdown);
}

void CKestroDlg::ShowOptions()
{
    COption options(m_settings, SettingsFilePath(), this);
    connect(&options, &COption::settingsReset, this, [this] { m_fileList->UpdateSettingsStatus(m_settings); });
    options.exec();
    m_fileList->UpdateSettingsStatus(m_settings);
}

void CKestroDlg::ShowHelp()
{
    // Nothing happens when the manual is missing; a manual that no browser opens is reported.
    if (const QString manual = ManualIndexPath(); !manual.isEmpty())
        OpenPathOrTell(this, manual);
}

void CKestroDlg::ShowAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CKestroDlg::LoadPaths(const QStringList& paths)
{
    // Paths handed over while a load runs (the start folder's, say) wait for its end: unlike a
    // drop by hand, they cannot be given again.
    m_pendingPaths += paths;
    if (m_pendingPaths.isEmpty() || m_fileList->IsBusy())
        return;
    const QStringList pending = std::exchange(m_pendingPaths, {});
    m_fileList->LoadDroppedPaths(pending);
}

void CKestroDlg::Activate(const QStringList& paths)
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    LoadPaths(paths);
}

void CKestroDlg::RequestShutdown()
{
    m_shutdownRequested = true;
    SetMessageBoxesToStandardError(true); // nobody may be there to answer
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close(); // a menu's own loop returns
        QTimer::singleShot(0, this, &CKestroDlg::RequestShutdown);
        return;
    }
    if (m_progress) {
        m_progress->Abort(); // Convert closes the window when the batch has ended
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->close();
        QTimer::singleShot(0, this, &CKestroDlg::RequestShutdown); // when its loop has returned
        return;
    }
    close();
}

QStringList CKestroDlg::SaveState()
{
    QStringList failures;
    m_settings.lastFolder = m_folderTree->SelectedPath();
    if (QString reason; !SaveSettings(m_settings, SettingsFilePath(), &reason))
        failures << SettingsFilePath() + QStringLiteral(": ") + reason;
    ViewState state;
    state.columns = m_fileList->List()->CurrentColumnLayout();
    state.sortKeys = m_fileList->List()->SortKeys();
    state.showLeftTree = m_splitter->IsLeftPaneShown();
    ProfileStore profile;
    profile.BeginBatch(); // one replacement of the file for all of them
    SaveViewState(profile, state);
    m_placement.SaveWindowPlacement(this, QLatin1String(kPlacementSection), QLatin1String(kPlacementEntry), &profile);
    if (!profile.Commit())
        failures << profile.ErrorText();
    return failures;
}

void CKestroDlg::ReportSaveFailures(const QStringList& failures, bool quietly)
{
    if (failures.isEmpty())
        return;
    if (quietly)
        SetMessageBoxesToStandardError(true);
    // Standard error stays English, as everything the program writes there; the box is translated.
    static const char* const kSaveFailed = QT_TR_NOOP("An error occurred while saving settings!\n\n");
    const QString heading = quietly ? QString::fromLatin1(kSaveFailed) : tr(kSaveFailed);
    ShowMessageBox(this, QMessageBox::Critical, heading + failures.join(u'\n'));
    if (quietly && !m_shutdownRequested)
        SetMessageBoxesToStandardError(false);
}

void CKestroDlg::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->ignore();
        return;
    }
    if (m_progress) { // a batch is shown: stop it first, then close
        event->ignore();
        RequestShutdown();
        return;
    }
    m_closing = true;
    m_fileList->StopLoading();
    ReportSaveFailures(SaveState(), m_shutdownRequested || m_sessionEnding);
    event->accept();
}
