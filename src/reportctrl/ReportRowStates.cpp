/*
 * Reads and changes the RS_* states of report rows. Selection comes from the view's selection
 * model, focus from its current index, and check marks from the model's row records. SelectedRows
 * builds a per-row vector of selected flags on first use; Flags and the row scans share it, and
 * Forget marks it stale on every row, layout or selection signal. Bulk changes go through
 * SelectionOfRows, which packs ascending rows into ranges so that one select call covers them.
 * When the view gets a new selection model, FollowSelectionModel must run again, since the cache
 * only hears the model it is connected to.
 */
#include "ReportRowStates.h"

#include "ReportModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>
#include <numeric>

namespace {

// Each row reports one flag of every pair, so a filter that holds a flag and its opposite matches
// no row. Example: RS_SELECTED|RS_CHECKED against SELECTED|UNCHECKED|UNFOCUSED fails.
bool FilterMatches(int filter, int flags)
{
    if (filter == 0)
        return false;
    return (filter & RS_ANY) != 0 || (flags & filter) == filter;
}

} // namespace

ReportRowStates::ReportRowStates(QAbstractItemView& view, ReportModel& model) : m_view(view), m_model(model)
{
    // Any change to the rows or their order can move the selected rows, so the cached vector is
    // dropped.
    const auto forget = [this] { Forget(); };
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, forget);
    connect(&m_model, &QAbstractItemModel::columnsInserted, this, forget);
    connect(&m_model, &QAbstractItemModel::modelReset, this, forget);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, forget);
    FollowSelectionModel();
}

void ReportRowStates::FollowSelectionModel()
{
    // Without this, a replaced selection model would still reset the cache, and the new one would
    // not.
    disconnect(m_selectionConnection);
    if (QItemSelectionModel* selection = m_view.selectionModel())
        m_selectionConnection = connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { Forget(); });
    // The new model's selection has nothing to do with the cached one.
    Forget();
}

int ReportRowStates::RowCount() const
{
    return m_model.rowCount();
}

const std::vector<char>& ReportRowStates::SelectedRows() const
{
    // The size check also rebuilds the vector when the row count differs from the one it was built
    // for.
    if (m_selectedRowsValid && m_selectedRows.size() == std::size_t(RowCount()))
        return m_selectedRows;
    m_selectedRows.assign(std::size_t(RowCount()), 0);
    const QItemSelection selection = m_view.selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        // Only top-level rows are report rows, so ranges under another parent are skipped.
        if (range.parent().isValid())
            continue;
        // The range is clamped to existing rows. Example: a range of rows 3..10 in an 8-row model
        // marks rows 3..7.
        const int last = std::min(range.bottom(), RowCount() - 1);
        for (int row = std::max(range.top(), 0); row <= last; ++row)
            m_selectedRows[std::size_t(row)] = 1;
    }
    m_selectedRowsValid = true;
    return m_selectedRows;
}

int ReportRowStates::CurrentRow() const
{
    const QModelIndex current = m_view.selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int ReportRowStates::Flags(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    const bool selected = SelectedRows()[std::size_t(row)] != 0;
    // Without check boxes, Row(row) is never read and the row reports RS_UNCHECKED.
    const bool checked = m_model.HasCheckBoxes() && m_model.Row(row)->checked;
    return (selected ? RS_SELECTED : RS_UNSELECTED) | (checked ? RS_CHECKED : RS_UNCHECKED) |
           (CurrentRow() == row ? RS_FOCUSED : RS_UNFOCUSED);
}

std::vector<int> ReportRowStates::MatchingRows(int filter) const
{
    std::vector<int> rows;
    if (filter == 0)
        return rows;
    // RS_ANY needs no flags. Three rows give {0, 1, 2}.
    if (filter & RS_ANY) {
        rows.resize(static_cast<std::size_t>(RowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    for (int row = 0, total = RowCount(); row < total; ++row) {
        if (FilterMatches(filter, Flags(row)))
            rows.push_back(row);
    }
    return rows;
}

int ReportRowStates::CountMatching(int filter) const
{
    // This skips building the vector. Filter 0 gives an empty vector, so 0.
    if (filter & RS_ANY)
        return RowCount();
    return int(MatchingRows(filter).size());
}

int ReportRowStates::NextMatching(int filter, int startAfter) const
{
    if (filter == 0)
        return -1;
    // A startAfter below -1 is treated as -1, so the scan starts at row 0.
    for (int row = std::max(startAfter, -1) + 1, total = RowCount(); row < total; ++row) {
        if (FilterMatches(filter, Flags(row)))
            return row;
    }
    return -1;
}

// Runs of consecutive rows become one range each, spanning column 0 to the last column. Example:
// {1, 2, 3, 7} gives ranges 1..3 and 7..7. The input must be ascending.
QItemSelection ReportRowStates::SelectionOfRows(const std::vector<int>& rows) const
{
    QItemSelection selection;
    const int lastColumn = m_model.columnCount() - 1;
    std::size_t begin = 0;
    while (begin < rows.size()) {
        std::size_t end = begin + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.append(QItemSelectionRange(m_model.index(rows[begin], 0), m_model.index(rows[end - 1], lastColumn)));
        begin = end;
    }
    return selection;
}

void ReportRowStates::SetCurrentRow(int row)
{
    // Focus alone: no selection change and, unlike a click, no scrolling.
    const bool autoScroll = m_view.hasAutoScroll();
    // The caller's auto-scroll setting is restored afterwards. Row -1 gives an invalid index,
    // which leaves no row focused.
    m_view.setAutoScroll(false);
    m_view.selectionModel()->setCurrentIndex(row >= 0 ? m_model.index(row, 0) : QModelIndex(),
                                             QItemSelectionModel::NoUpdate);
    m_view.setAutoScroll(autoScroll);
}

bool ReportRowStates::ApplyToRows(const std::vector<int>& rows, int flags)
{
    // With no rows or no columns nothing is changed, and the result is false.
    if (rows.empty() || m_model.columnCount() == 0)
        return false;
    QItemSelectionModel* const selectionModel = m_view.selectionModel();
    bool succeeded = true;
    if (flags & (RS_SELECTED | RS_UNSELECTED)) {
        // One selection serves both select and deselect. When both flags are given, the deselect
        // runs second and wins.
        const QItemSelection selection = SelectionOfRows(rows);
        if (flags & RS_SELECTED)
            selectionModel->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (flags & RS_UNSELECTED)
            selectionModel->select(selection, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    if (flags & RS_CHECKED) {
        if (m_model.HasCheckBoxes())
            m_model.ChangeChecks(rows, ReportModel::CheckChange::Check);
        else
            succeeded = false;
    }
    // Without check boxes every row already reports unchecked, so the request is met without a
    // call and without failing.
    if ((flags & RS_UNCHECKED) && m_model.HasCheckBoxes())
        m_model.ChangeChecks(rows, ReportModel::CheckChange::Uncheck);
    if (flags & RS_FOCUSED)
        SetCurrentRow(rows.back());
    // binary_search needs rows in ascending order. Focus is cleared only when the focused row is
    // among rows; -1 is never found.
    if ((flags & RS_UNFOCUSED) && std::binary_search(rows.begin(), rows.end(), CurrentRow()))
        SetCurrentRow(-1);
    return succeeded;
}

void ReportRowStates::Invert(int which)
{
    const int total = RowCount();
    const int columns = m_model.columnCount();
    if (total == 0 || columns == 0)
        return;
    if (which == INVERT_SELECTION) {
        // One Toggle over a range covering every cell flips each row as a whole.
        const QItemSelection all(m_model.index(0, 0), m_model.index(total - 1, columns - 1));
        m_view.selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    } else if (which == INVERT_CHECKS && m_model.HasCheckBoxes()) {
        std::vector<int> rows(static_cast<std::size_t>(total));
        std::iota(rows.begin(), rows.end(), 0);
        m_model.ChangeChecks(rows, ReportModel::CheckChange::Toggle);
    }
}

void ReportRowStates::DropSelectionOf(const std::vector<int>& rows)
{
    // The reference stays valid because nothing in the loop resets the cache.
    const std::vector<char>& selected = SelectedRows();
    std::vector<int> kept;
    bool dropping = false;
    std::size_t next = 0;
    for (int row = 0, total = RowCount(); row < total; ++row) {
        // next walks the ascending rows alongside row, moving on only when they meet. Example:
        // rows {2, 5} with {1, 2, 3} selected keeps {1, 3}.
        const bool removed = next < rows.size() && rows[next] == row;
        if (removed)
            ++next;
        if (selected[std::size_t(row)] == 0)
            continue;
        if (removed)
            dropping = true;
        else
            kept.push_back(row);
    }
    // When none of the given rows was selected, the selection is left as it is. Otherwise the kept
    // rows replace it whole; an empty kept list clears it.
    if (dropping)
        m_view.selectionModel()->select(SelectionOfRows(kept),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
