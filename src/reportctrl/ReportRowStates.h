#pragma once
// ReportRowStates: the report list's row-state flags (RS_*) read from and applied to Qt's notions
// of a row's state, singly and in bulk.
//
// - selected: the view's selection model; a row counts as selected when any of its cells is
//   (rows are always selected whole). Bulk changes go to the selection model as one selection,
//   so the owner gets one selectionChanged per operation.
// - focused: the selection model's current index (at most one row); giving the focus does not
//   scroll the view.
// - checked: a mark in the row's record, shown as a check box in column 0 while the model shows
//   check boxes. Without check boxes every row reports RS_UNCHECKED and RS_CHECKED cannot be
//   applied.
//
// Which rows are selected is worked out once after the selection or the rows change, so that
// state queries over many rows cost one pass over the selection.
//
// Threads: GUI thread only, like the CReportCtrl that owns it.

#include <QItemSelection>
#include <QObject>

#include <vector>

class QAbstractItemView;
class ReportModel;

// Row-state flags: a row reports exactly one flag of each pair; as a filter, RS_ANY matches every
// row, any other filter the rows that report all of its flags, 0 no row.
enum RowState : int {
    RS_ANY = 0x01,
    RS_SELECTED = 0x02,
    RS_UNSELECTED = 0x04,
    RS_CHECKED = 0x08,
    RS_UNCHECKED = 0x10,
    RS_FOCUSED = 0x20,
    RS_UNFOCUSED = 0x40,
};

// What InvertRows inverts.
enum InvertWhat : int {
    INVERT_SELECTION = 0,
    INVERT_CHECKS = 1,
};

// A QObject only to be the context of its connections, which end with it.
class ReportRowStates final : public QObject {
public:
    ReportRowStates(QAbstractItemView& view, ReportModel& model);

    // Follows the view's current selection model; call after the view was given another one.
    void FollowSelectionModel();

    // The flags of a row, or 0 for an invalid row.
    int Flags(int row) const;
    // Applies `flags` to the given rows (ascending, valid) with one change per kind of flag, in
    // the order select, deselect, check, uncheck, focus, unfocus, so that a flag given with its
    // opposite ends in the opposite; the focus goes to the last row. For any row the outcome is
    // the same as applying the flags to each row in turn. False when a requested change could not
    // be made (a check without check boxes) or there is nothing to change.
    bool ApplyToRows(const std::vector<int>& rows, int flags);

    // The rows that match `filter`, ascending.
    std::vector<int> MatchingRows(int filter) const;
    int CountMatching(int filter) const;
    // The first row after `startAfter` that matches `filter`, or -1.
    int NextMatching(int filter, int startAfter) const;
    // Every selected row deselected and every other selected, or the same with the check marks.
    void Invert(int which);

    // Takes `rows` (ascending, valid) out of the selection before they are removed, so that the
    // selection model keeps no ranges of them: each range holds persistent indexes that every
    // removal of a run of rows would have to update. The rest of the selection stays.
    void DropSelectionOf(const std::vector<int>& rows);

    // The focused row, or -1.
    int CurrentRow() const;

private:
    int RowCount() const;
    const std::vector<char>& SelectedRows() const;
    QItemSelection SelectionOfRows(const std::vector<int>& rows) const;
    void SetCurrentRow(int row);
    void Forget() { m_selectedRowsValid = false; }

    QAbstractItemView& m_view;
    ReportModel& m_model;
    QMetaObject::Connection m_selectionConnection;
    mutable std::vector<char> m_selectedRows;
    mutable bool m_selectedRowsValid = false;
};
