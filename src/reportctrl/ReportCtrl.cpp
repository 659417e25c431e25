#include "ReportCtrl.h"

#include "ColumnLayout.h"
#include "ReportCellEditor.h"
#include "ReportDelegate.h"
#include "ReportHeader.h"
#include "UpdatesOff.h"
#include "engine/NumberText.h"

#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// "%f" with trailing zeros and then trailing points removed for decimals < 0, else "%.<n>f".
QString FormatNumber(double value, int decimals)
{
    if (decimals >= 0)
        return FixedText(value, decimals);
    QString text = FixedText(value, 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

CReportCtrl::CReportCtrl(QWidget* parent)
    : QTreeView(parent),
      m_model(new ReportModel(this)),
      m_delegate(new ReportDelegate(this)),
      m_rowStates(std::make_unique<ReportRowStates>(*this, *m_model)),
      m_columns(std::make_unique<ReportColumns>(*this)),
      m_editor(new ReportCellEditor(*this))
{
    setHeader(new ReportHeader(this));
    setModel(m_model);
    setItemDelegate(m_delegate);

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setSortingEnabled(false);
    setIconSize(QSize(16, 16));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);

    connect(header(), &QHeaderView::sectionClicked, this, &CReportCtrl::columnClicked);
    connect(header(), &QHeaderView::sectionClicked, this, &CReportCtrl::ClickColumn);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnHeaderMenu(header()->mapToGlobal(pos)); });
    // A divider double-click fits the column to its content alone (the view's own handler would
    // take the heading's width into account too, and measure only the rows near the viewport).
    disconnect(header(), SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeColumnToContents(int)));
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) { FitColumn(column, false); });
    connect(header(), &QHeaderView::sectionMoved, this,
            [this](int logical, int, int newVisual) { m_columns->KeepMovedSectionShown(logical, newVisual); });

    // Whatever moves the cells under the editor discards the edit.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CReportCtrl::DiscardEdit);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CReportCtrl::DiscardEdit);
    connect(header(), &QHeaderView::sectionResized, this, &CReportCtrl::DiscardEdit);
    connect(header(), &QHeaderView::sectionMoved, this, &CReportCtrl::DiscardEdit);
}

CReportCtrl::~CReportCtrl() = default;

void CReportCtrl::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTreeView::setSelectionModel(selectionModel);
    m_rowStates->FollowSelectionModel();
}

// A change of many rows (stripes, a column's colour) repaints the viewport at once: the base class
// would first work out the rectangle of every row in the range, a few milliseconds per change
// with ten thousand rows. While assistive technology is active the base class runs, for its
// notices.
void CReportCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    constexpr int kManyRows = 64;
    if (bottomRight.row() - topLeft.row() >= kManyRows && !QAccessible::isActive()) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

// While rows are removed, the focus and the selection move off the removed rows. The base class
// would repaint the rectangles of the indexes concerned, which lays out every row again after
// each removal; the rows are laid out and repainted once afterwards anyway.
void CReportCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_removingRows) {
        viewport()->update();
        return;
    }
    QTreeView::currentChanged(current, previous);
}

void CReportCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (m_removingRows) {
        viewport()->update();
        return;
    }
    QTreeView::selectionChanged(selected, deselected);
}

void CReportCtrl::keyPressEvent(QKeyEvent* event)
{
    // The editor's keys act on a running edit even while the list itself has the focus.
    if (m_editor->HandleKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && !IsCellEditing()) {
        event->accept(); // neither the list (selection, check box) nor the owner gets it
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Plus && (modifiers & Qt::ControlModifier) && (modifiers & Qt::KeypadModifier)) {
        FitColumn(-1, false);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// ---- Cells -----------------------------------------------------------------------------------

bool CReportCtrl::PutCellImage(int row, int column, int image)
{
    return m_model->SetCellImage(row, column, image);
}

int CReportCtrl::CellImage(int row, int column) const
{
    return m_model->CellImage(row, column);
}

bool CReportCtrl::PutCellText(int row, int column, const QString& text)
{
    EndCellEdit(true);
    return m_model->SetCellText(row, column, text);
}

bool CReportCtrl::PutCellNumber(int row, int column, double value, int decimals)
{
    EndCellEdit(true);
    return m_model->SetCellText(row, column, FormatNumber(value, decimals));
}

QString CReportCtrl::CellText(int row, int column) const
{
    return m_model->CellText(row, column);
}

void CReportCtrl::PaintCellText(int row, int column, std::uint32_t colour, bool redraw)
{
    m_model->SetTextColours(row, column, colour);
    if (redraw)
        viewport()->update();
}

void CReportCtrl::PaintCellBack(int row, int column, std::uint32_t colour, bool redraw)
{
    m_model->SetBackColours(row, column, colour);
    if (redraw)
        viewport()->update();
}

// ---- Rows ------------------------------------------------------------------------------------

int CReportCtrl::InsertRow(int index, const QString& text, int image)
{
    const int row = InsertRows(index, {QStringList{text}});
    if (row >= 0 && image >= 0)
        m_model->SetCellImage(row, 0, image);
    return row;
}

int CReportCtrl::InsertRows(int index, const QList<QStringList>& rows)
{
    const int at = IsRow(index) ? index : RowCount();
    // Rows that go below the edited one leave it where it is (a load appends rows while the user
    // may be typing a name); rows above it would move it.
    if (at <= m_editor->EditCell().row)
        EndCellEdit(true);
    return m_model->InsertRows(at, rows);
}

bool CReportCtrl::RemoveRow(int row, bool selectFollowing)
{
    if (!IsRow(row))
        return false;
    EndCellEdit(m_editor->EditCell().row != row);
    if (selectFollowing && IsRow(row + 1))
        ApplyRowStateFlags(row + 1, RS_SELECTED);
    const QScopedValueRollback<bool> removing(m_removingRows, true);
    return m_model->RemoveRowRange(row, 1);
}

int CReportCtrl::RemoveRowsMatching(int filter)
{
    EndCellEdit(false);
    if (filter == 0)
        return 0;
    const UpdatesOff updatesOff(this);
    const QScopedValueRollback<bool> removing(m_removingRows, true);
    if (filter & RS_ANY) {
        const int removed = RowCount();
        m_model->RemoveAllRows();
        return removed;
    }
    const std::vector<int> rows = m_rowStates->MatchingRows(filter);
    if (rows.empty())
        return 0;
    m_rowStates->DropSelectionOf(rows);
    // Remove runs of consecutive rows, from the last run up, so that the indexes still to come
    // stay valid.
    std::size_t end = rows.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        m_model->RemoveRowRange(rows[begin], int(end - begin));
        end = begin;
    }
    return int(rows.size());
}

int CReportCtrl::RelocateRow(int row, int target)
{
    if (!IsRow(row))
        return -1;
    EndCellEdit(true);
    target = std::clamp(target, 0, RowCount() - 1);
    if (target == row)
        return row;
    // The record (texts, colours, images, value, check mark) moves along; the selection and the
    // focus are the view's and are given back to the row at its new place.
    const int states = RowStateFlags(row);
    {
        const QScopedValueRollback<bool> removing(m_removingRows, true);
        m_model->MoveRowTo(row, target);
    }
    ApplyRowStateFlags(target, states & (RS_SELECTED | RS_FOCUSED));
    return target;
}

int CReportCtrl::ShiftRow(int row, int delta)
{
    const qint64 target = std::clamp<qint64>(qint64(row) + delta, INT_MIN, INT_MAX);
    return RelocateRow(row, int(target));
}

int CReportCtrl::RowToTop(int row)
{
    return RelocateRow(row, -1);
}

int CReportCtrl::RowToBottom(int row)
{
    return RelocateRow(row, INT_MAX);
}

void CReportCtrl::AttachRowData(int row, std::any data)
{
    m_model->SetRowData(row, std::move(data));
}

const std::any* CReportCtrl::RowData(int row) const
{
    const RowRecord* record = m_model->Row(row);
    return record ? &record->data : nullptr;
}

// ---- Row states ------------------------------------------------------------------------------

int CReportCtrl::RowStateFlags(int row) const
{
    return m_rowStates->Flags(row);
}

bool CReportCtrl::ApplyRowStateFlags(int row, int flags)
{
    if (flags == 0 || !IsRow(row))
        return false;
    return m_rowStates->ApplyToRows({row}, flags);
}

int CReportCtrl::CountMatchingRows(int filter) const
{
    return m_rowStates->CountMatching(filter);
}

int CReportCtrl::NextMatchingRow(int filter, int startAfter) const
{
    return m_rowStates->NextMatching(filter, startAfter);
}

int CReportCtrl::ApplyToMatchingRows(int filter, int flags)
{
    if (filter == 0 || flags == 0)
        return 0;
    const std::vector<int> rows = m_rowStates->MatchingRows(filter);
    m_rowStates->ApplyToRows(rows, flags);
    return int(rows.size());
}

void CReportCtrl::InvertRows(int which)
{
    m_rowStates->Invert(which);
}

// ---- Columns ---------------------------------------------------------------------------------

int CReportCtrl::AddColumn(int index, const QString& heading, Qt::Alignment alignment, int width)
{
    EndCellEdit(true);
    return m_columns->Add(index, heading, alignment, width);
}

bool CReportCtrl::IsColumnShown(int column) const
{
    return m_columns->IsShown(column);
}

std::optional<ColumnRecord> CReportCtrl::ColumnRecordAt(int column) const
{
    return m_columns->RecordAt(column);
}

const QList<ColumnRecord>& CReportCtrl::ColumnRecords() const
{
    return m_columns->Records();
}

bool CReportCtrl::FitColumn(int column, bool useHeader)
{
    return m_columns->Fit(column, useHeader);
}

bool CReportCtrl::ShowColumn(int column, bool show)
{
    return m_columns->Show(column, show);
}

void CReportCtrl::SetColumnMenuLayout(const ColumnMenuLayout& layout)
{
    m_columns->SetMenuLayout(layout);
}

std::unique_ptr<QMenu> CReportCtrl::BuildColumnMenu()
{
    return m_columns->BuildMenu();
}

bool CReportCtrl::OnHeaderMenu(const QPoint& globalPos)
{
    return m_columns->OpenMenu(globalPos);
}

void CReportCtrl::SetMenuRunner(MenuRunner runner)
{
    m_columns->SetMenuRunner(std::move(runner));
}

void CReportCtrl::ApplyColumnLayout(const QList<ColumnLayoutEntry>& layout)
{
    m_columns->ApplyLayout(layout);
}

QList<ColumnLayoutEntry> CReportCtrl::CurrentColumnLayout() const
{
    return m_columns->CurrentLayout();
}

// ---- Look ------------------------------------------------------------------------------------

bool CReportCtrl::RepaintStripes(bool highlight, int firstRow)
{
    const int tintColumn = highlight && !m_sortKeys.isEmpty() ? m_sortKeys.front().column : -1;
    m_model->RecolourBackgrounds(
        [this](int, const RowRecord& record) -> std::optional<std::uint32_t> {
            if (!m_rowTint || !record.data.has_value())
                return std::nullopt;
            return m_rowTint(record.data);
        },
        [tintColumn](int row, int column) {
            const bool odd = row % 2 != 0;
            if (column == tintColumn)
                return odd ? kSortTintOdd : kSortTintEven;
            return odd ? kStripeOdd : kStripeEven;
        },
        firstRow);
    viewport()->update();
    return true;
}

void CReportCtrl::SetRowTint(RowTint tint)
{
    m_rowTint = std::move(tint);
}

std::uint32_t CReportCtrl::SetListExStyle(std::uint32_t style)
{
    const std::uint32_t previous = m_exStyle;
    m_exStyle = style | LES_FULLROWSELECT | LES_SUBITEMIMAGES;
    m_model->SetCheckBoxes((m_exStyle & LES_CHECKBOXES) != 0);
    m_delegate->SetInfoTips((m_exStyle & LES_INFOTIP) != 0);
    const bool movable = (m_exStyle & LES_HEADERDRAGDROP) != 0;
    header()->setSectionsMovable(movable);
    header()->setFirstSectionMovable(movable);
    return previous;
}

void CReportCtrl::SetSmallImages(const QList<QIcon>& images)
{
    m_model->SetSmallImages(images);
}

void CReportCtrl::SetHeaderImages(const QList<QIcon>& images)
{
    m_model->SetHeaderImages(images);
}

bool CReportCtrl::SetHeaderIcon(int column, int image, bool imageOnLeft)
{
    if (column < 0 || column >= ColumnCount())
        return false;
    if (m_model->HeaderImages().isEmpty())
        m_model->SetHeaderImages(m_model->SmallImages());
    return m_model->SetHeaderImage(column, image, imageOnLeft);
}

void CReportCtrl::SetColumnElideMode(int column, Qt::TextElideMode mode)
{
    m_delegate->SetColumnElideMode(column, mode);
    viewport()->update();
}

bool CReportCtrl::SetHeaderClickable(bool clickable)
{
    if (isHeaderHidden())
        return false;
    header()->setSectionsClickable(clickable);
    header()->viewport()->update();
    return true;
}

// ---- Sorting --------------------------------------------------------------------------------

void CReportCtrl::SetSortKeys(const QList<ColumnSortInfo>& keys)
{
    m_sortKeys = NormalisedSortKeys(keys);
    static_cast<ReportHeader*>(header())->SetSortKeys(m_sortKeys);
}

void CReportCtrl::SetColumnSortNumber(int column, RowSortNumber number)
{
    if (column < 0)
        return;
    if (std::size_t(column) >= m_sortNumbers.size())
        m_sortNumbers.resize(std::size_t(column) + 1);
    m_sortNumbers[std::size_t(column)] = std::move(number);
}

void CReportCtrl::ClickColumn(int column)
{
    m_sortKeys = ClickedSortKeys(m_sortKeys, column);
    static_cast<ReportHeader*>(header())->SetSortKeys(m_sortKeys);
    EndCellEdit(true);
    if (column >= 0 && column < ColumnCount() && !isHeaderHidden() && header()->sectionsClickable())
        SortRows(0, RowCount() - 1, true);
}

bool CReportCtrl::SortRows(int first, int last, bool highlight)
{
    if (m_sortKeys.isEmpty())
        return false;
    // The edited cell would hold another row's text after the sort. A sort the user asked for (a
    // header click) has committed the edit already; any other one, such as the one ending a
    // load, must not turn half a typed name into a rename.
    EndCellEdit(false);
    m_listBusy = true;
    bool result = false;
    {
        const UpdatesOff updatesOff(this);
        const ColumnSortInfo key = m_sortKeys.front();
        const bool ascending = key.ascending != 0;
        SortRowRange(first, last, key.column, ascending);
        if (key.column >= 0 && key.column < ColumnCount()) {
            // The header's images show the keys (the owner's); Qt's arrow stays hidden.
            header()->setSortIndicator(key.column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
        const int column = key.column;
        QMetaObject::invokeMethod(
            this, [this, column, ascending] { Q_EMIT sorted(column, ascending); }, Qt::QueuedConnection);
        result = RepaintStripes(highlight);
    }
    m_listBusy = false;
    return result;
}

bool CReportCtrl::SortRowRange(int first, int last, int column, bool ascending)
{
    if (first < 0 || first >= last || last >= RowCount())
        return false;
    const int count = last - first + 1;
    std::vector<const RowRecord*> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[std::size_t(i)] = m_model->Row(first + i);
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    RowOrder(rows, m_sortKeys, m_sortNumbers).Sort(order, 0, count - 1, column, ascending);
    return m_model->ReorderRows(first, order);
}

// ---- In-place editing ------------------------------------------------------------------------

bool CReportCtrl::IsCellEditing() const
{
    return m_editor->IsEditing();
}

bool CReportCtrl::EndCellEdit(bool commit)
{
    return m_editor->End(commit);
}

bool CReportCtrl::BeginCellEdit(int row, int column)
{
    return m_editor->Begin(row, column);
}

void CReportCtrl::DiscardEdit()
{
    m_editor->End(false);
}

bool CReportCtrl::MarkColumnEditable(int column)
{
    if (column < 0 || column >= ColumnCount() || m_editableColumns.contains(column))
        return false;
    m_editableColumns.append(column);
    return true;
}

bool CReportCtrl::IsColumnEditable(int column) const
{
    return m_editableColumns.contains(column);
}

void CReportCtrl::EnableCellEditing(bool enable)
{
    if (!enable)
        EndCellEdit(true);
    m_editingEnabled = enable;
}

QLineEdit* CReportCtrl::CellEditor() const
{
    return m_editor;
}

int CReportCtrl::ColumnEditAlignment(int column) const
{
    if (isHeaderHidden() || column < 0 || column >= ColumnCount())
        return 0;
    const Qt::Alignment alignment = m_model->ColumnAlignment(column);
    if (alignment & Qt::AlignHCenter)
        return 1;
    return alignment & Qt::AlignRight ? 2 : 0;
}

bool CReportCtrl::ScrollColumnIntoView(int column, bool acceptPartlyVisible)
{
    if (column < 0 || column >= ColumnCount() || isColumnHidden(column))
        return false;
    // In the coordinates of the unscrolled content.
    const int left = header()->sectionPosition(column);
    const int right = left + header()->sectionSize(column);
    const int offset = horizontalScrollBar()->value();
    const int width = viewport()->width();
    if (acceptPartlyVisible && left - offset < width && right - offset > 0)
        return true;
    int distance = left - offset;
    if (right - left <= width && left - offset >= 0) {
        if (right - offset <= width)
            return true;
        distance = right - width - offset;
    }
    if (distance != 0)
        horizontalScrollBar()->setValue(offset + distance);
    return true;
}

QRect CReportCtrl::CellTextRect(int row, int column) const
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->TextRect(option, index);
}

// ---- Mouse -----------------------------------------------------------------------------------

// A press or double-click commits a running edit before the list sees it; what the click means
// for the editor and the check boxes is decided when its button is released (a press may also
// begin a drag, and a check box changes on the release).
void CReportCtrl::PressClick(QMouseEvent* event, const std::function<void()>& native)
{
    if (m_inClick) {
        native();
        return;
    }
    const QScopedValueRollback<bool> inClick(m_inClick, true);
    PendingClick click;
    click.button = event->button();
    click.wasEditing = IsCellEditing();
    EndCellEdit(true);
    // Hit-tested after the commit, which the owner may have answered by changing the rows.
    click.index = indexAt(event->position().toPoint());
    const int flags = click.index.isValid() ? RowStateFlags(click.index.row()) : 0;
    click.checked = (flags & RS_CHECKED) != 0;
    click.wasCurrent = (flags & (RS_SELECTED | RS_FOCUSED)) == (RS_SELECTED | RS_FOCUSED);
    click.plain = !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    m_click = click;
    native();
}

void CReportCtrl::mousePressEvent(QMouseEvent* event)
{
    PressClick(event, [this, event] { QTreeView::mousePressEvent(event); });
}

void CReportCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    PressClick(event, [this, event] { QTreeView::mouseDoubleClickEvent(event); });
}

void CReportCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    const PendingClick click = std::exchange(m_click, PendingClick{});
    if (click.button != event->button() || !click.index.isValid())
        return;
    const bool checkClick = ReportCheckClick(click);
    const QModelIndex index = click.index;
    if (click.button == Qt::LeftButton && m_editingEnabled && !checkClick && !click.wasEditing && click.wasCurrent &&
        click.plain && IsColumnEditable(index.column()) && indexAt(event->position().toPoint()) == index)
        BeginCellEdit(index.row(), index.column());
}

// When the click toggled the row's check box: the row becomes the only selected row and the
// focused one, and the owner hears of it.
bool CReportCtrl::ReportCheckClick(const PendingClick& click)
{
    const int row = click.index.row();
    if (((RowStateFlags(row) & RS_CHECKED) != 0) == click.checked)
        return false;
    ApplyToMatchingRows(RS_SELECTED, RS_UNSELECTED);
    ApplyRowStateFlags(row, RS_SELECTED | RS_FOCUSED);
    Q_EMIT checkClicked(row);
    return true;
}

void CReportCtrl::wheelEvent(QWheelEvent* event)
{
    EndCellEdit(false);
    QTreeView::wheelEvent(event);
}

// ---- Dragging rows out -----------------------------------------------------------------------

void CReportCtrl::SetDragStarter(DragStarter starter)
{
    m_dragStarter = std::move(starter);
    setDragEnabled(bool(m_dragStarter));
}

void CReportCtrl::startDrag(Qt::DropActions)
{
    // The press that began the drag has committed any edit; one opened since stays untouched.
    if (!m_dragStarter || IsCellEditing())
        return;
    // The press's pending click ends with the drag: its release is no click on a row.
    m_click = PendingClick{};
    m_dragStarter();
}

// ---- Tips ------------------------------------------------------------------------------------

void CReportCtrl::SetShowTips(bool show)
{
    m_showTips = show;
    viewport()->update();
}

void CReportCtrl::SetTipClock(ReportTips::Clock clock)
{
    m_tipClock = clock ? std::move(clock) : ReportTips::MonotonicNow;
}

void CReportCtrl::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_showTips || RowCount() > 0) {
        m_paintedTip = -1;
        return;
    }
    const int tip = ReportTips::TipIndexAt(m_tipClock());
    const QRect area = viewport()->rect();
    // A partial repaint of another tip than the one on screen would mix the two: paint it whole.
    if (tip != m_paintedTip && !QRegion(area).subtracted(event->region()).isEmpty()) {
        viewport()->update();
        return;
    }
    QPainter painter(viewport());
    ReportTips::PaintTip(painter, area, tip);
    m_paintedTip = tip;
}

void CReportCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // The tip stays centred in the new area.
    if (m_showTips && RowCount() == 0)
        viewport()->update();
}
