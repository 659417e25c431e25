#pragma once
// CReportCtrl: a report list (a QTreeView without tree decoration) over a ReportModel of its own,
// with per-cell colours, zebra stripes, row-state flags with bulk operations, row moves and
// removals by state, hideable columns with a header menu, multi-key sorting, header images and
// info tips for cut-off cells.
//
// The list knows nothing of what its rows stand for. Each row carries an opaque value of the
// owner's (AttachRowData: any copyable type, owned by the row and destroyed with it), and the
// owner installs what depends on it: which columns sort numerically, by a number it takes from
// the values (SetColumnSortNumber), a row's tint (SetRowTint), and the column menu's fixed
// columns and separators (SetColumnMenuLayout).
//
// The control is the facade of its parts, one job each:
//   ReportModel.h       rows and cells: texts, colours, images, check marks, the rows' values
//   ReportRowStates.h   the RS_* row-state flags on Qt's selection, current index and marks
//   ReportColumns.h     column records, hiding and showing, fitting, the column menu, layouts
//   ReportSort.h        sort keys and the comparison and sorting of rows
//   ReportHeader.h      the header, with images right of the heading
//   ReportDelegate.h    the cells' painting and their info tips
//   ColumnLayout.h      the saved layout values
//   ReportCellEditor.h  the in-place editor: the edit's state, its placement and its keys
//   ReportTips.h        the usage tips painted into the empty list
// This file holds the cells, the rows, the look (stripes, styles, images), the sort's run and the
// mouse.
//
// Owner notices are Qt signals: `columnClicked` comes from the header; `sorted` at the end of a
// sort; `cellEdited` when an in-place edit changed a cell; `checkClicked` when a click toggled a
// row's check box.
//
// The mouse: a press or double-click anywhere in the list first commits a running edit. A click
// on an editable cell of the row that was already selected and focused (a second, separate click,
// or a double-click) opens the editor over it when the button is released there, unless the click
// toggled a check box or ran while an edit was open. Scrolling (scroll bars, wheel), resizing or
// moving a column discards a running edit; a header click commits it. The space key does nothing
// while no edit runs.
//
// Dragging rows out: while the owner has set a drag starter (SetDragStarter), the view's own drag
// detection (a press on a row, then a move beyond the start distance) calls it instead of Qt's
// default drag, never while an edit is open. Pressing a row that is already selected keeps the
// selection until the button is released, so that a drag takes every selected row.
//
// Threads: GUI thread only. Every operation, the row records and the model are touched on the GUI
// thread alone; a loader hands finished rows to the GUI thread (queued) and never calls in.

#include "ReportColumns.h"
#include "ReportModel.h"
#include "ReportRowStates.h"
#include "ReportSort.h"
#include "ReportTips.h"

#include <QList>
#include <QTreeView>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class ReportCellEditor;
class ReportDelegate;
struct ColumnLayoutEntry;

// Extended list styles (the owner's values; SetListExStyle always adds full-row select and
// sub-item images). Grid lines and double buffering need nothing here: Qt paints double-buffered
// and the themed look is the only one.
enum ListExStyle : std::uint32_t {
    LES_GRIDLINES = 0x01,
    LES_SUBITEMIMAGES = 0x02,
    LES_CHECKBOXES = 0x04,
    LES_HEADERDRAGDROP = 0x10,
    LES_FULLROWSELECT = 0x20,
    LES_INFOTIP = 0x400, // a cut-off cell shows its whole text as a tool tip
    LES_DOUBLEBUFFER = 0x10000,
};

// Stripe colours painted by RepaintStripes (0x00BBGGRR).
inline constexpr std::uint32_t kStripeEven = 0xFFFFFF;
inline constexpr std::uint32_t kStripeOdd = 0xFCF5F3;
inline constexpr std::uint32_t kSortTintEven = 0xFDF8F7;
inline constexpr std::uint32_t kSortTintOdd = 0xFAEEEB;

// A row's tint from its value: a 0x00BBGGRR colour painted across the whole row instead of the
// stripes, or none. Asked only for rows that carry a value.
using RowTint = std::function<std::optional<std::uint32_t>(const std::any& value)>;

class CReportCtrl : public QTreeView {
    Q_OBJECT

public:
    explicit CReportCtrl(QWidget* parent = nullptr);
    ~CReportCtrl() override;

    // The control's own model; do not give the view another. A replaced selection model is
    // followed.
    ReportModel* Model() const { return m_model; }
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // Cells. Row and column indexes outside the table make these return false, -1 or nothing.
    bool PutCellImage(int row, int column, int image);
    int CellImage(int row, int column) const;
    bool PutCellText(int row, int column, const QString& text);
    // The number as text in the C locale, whatever the user's: with decimals < 0 six decimals
    // with trailing zeros and then a trailing point removed (12.5, 3, 100, 0), else exactly
    // `decimals` decimals; rounded as printf rounds (exact ties to even: 1.125 gives 1.12).
    bool PutCellNumber(int row, int column, double value, int decimals);
    QString CellText(int row, int column) const;
    // Colour (0x00BBGGRR, kSystemColour for the palette's) of one cell, a whole row (invalid
    // column), a whole column (invalid row) or every cell (both invalid), with one model
    // notification. The changed cells are repainted at the next paint either way; `redraw`
    // schedules the whole viewport as well.
    void PaintCellText(int row, int column, std::uint32_t colour, bool redraw);
    void PaintCellBack(int row, int column, std::uint32_t colour, bool redraw);

    // Rows.
    int RowCount() const { return m_model->rowCount(); }
    // Inserts a row before `index` (appended when out of range) with `text` in column 0 and
    // `image` as its image; returns the new row, or -1 when there are no columns.
    int InsertRow(int index, const QString& text, int image = -1);
    // Inserts rows.size() rows before `index` in one go; each list holds the row's texts from
    // column 0 on. Returns the first new row, or -1.
    int InsertRows(int index, const QList<QStringList>& rows);
    // Removes a row (and its value), first selecting the row after it when asked. False for an
    // invalid row.
    bool RemoveRow(int row, bool selectFollowing);
    // Removes the rows that match `filter` and returns how many: every row for RS_ANY, none for 0.
    int RemoveRowsMatching(int filter);
    // Moves a row to `target` (clamped into the rows) and returns its new index, or -1 for an
    // invalid row. The row keeps its record, selection, focus and check mark; views see it
    // removed and inserted again, so a persistent index of the moved row does not follow it.
    int RelocateRow(int row, int target);
    int ShiftRow(int row, int delta);
    int RowToTop(int row);
    int RowToBottom(int row);
    // The owner's value for a row, replacing (and destroying) the one it had; nothing for an
    // invalid row. The value lives as long as the row and travels with it.
    void AttachRowData(int row, std::any data);
    // The row's value, or null for an invalid row (a row without one holds an empty std::any).
    const std::any* RowData(int row) const;
    // The row's value as a T, or null when the row is invalid or holds no T.
    template <typename T>
    const T* RowData(int row) const
    {
        const std::any* data = RowData(row);
        return data ? std::any_cast<T>(data) : nullptr;
    }

    // Row states (RowState flags, ReportRowStates.h).
    int RowStateFlags(int row) const;
    // Applies each flag given, in the order select, deselect, check, uncheck, focus, unfocus
    // (so a flag given with its opposite ends in the opposite). True when every requested change
    // was made; false for flags 0 or an invalid row.
    bool ApplyRowStateFlags(int row, int flags);
    int CountMatchingRows(int filter) const;
    // The first row after `startAfter` that matches `filter`, or -1.
    int NextMatchingRow(int filter, int startAfter) const;
    // Applies `flags` to every row that matches `filter`; returns the number of rows matched
    // (0 when filter or flags is 0).
    int ApplyToMatchingRows(int filter, int flags);
    void InvertRows(int which);

    // Columns (ReportColumns.h).
    // Inserts a column before `index` (appended when beyond the end); `width` < 0 leaves the
    // header's default width. Returns the new column, or -1 for a negative index.
    int AddColumn(int index, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft, int width = -1);
    int ColumnCount() const { return m_model->columnCount(); }
    bool IsColumnShown(int column) const;
    std::optional<ColumnRecord> ColumnRecordAt(int column) const;
    const QList<ColumnRecord>& ColumnRecords() const;
    // Sizes a column (every shown column for -1) to the widest content of all its rows (texts
    // measured with font metrics, the widest cell by the delegate), or to that and its heading.
    // Hidden columns stay hidden. False for another invalid column. A divider double-click fits
    // its column to its content, Ctrl+keypad plus every shown column.
    bool FitColumn(int column, bool useHeader);
    // Hides or shows a column: hidden at the left end with its width remembered, shown again at
    // the far right with that width. True; false for an invalid column.
    bool ShowColumn(int column, bool show);
    // The header's column menu, opened by a context-menu request on the header (and only
    // there): one checkable entry per column, laid out as the owner set it.
    void SetColumnMenuLayout(const ColumnMenuLayout& layout);
    std::unique_ptr<QMenu> BuildColumnMenu();
    // Opens the column menu when `globalPos` lies on the header; false (and nothing) otherwise.
    bool OnHeaderMenu(const QPoint& globalPos);
    using MenuRunner = ReportColumns::MenuRunner;
    void SetMenuRunner(MenuRunner runner);
    // Saved layouts (ColumnLayout.h), applied and read back.
    void ApplyColumnLayout(const QList<ColumnLayoutEntry>& layout);
    QList<ColumnLayoutEntry> CurrentColumnLayout() const;

    // Look.
    // Recolours every cell's background: a row that the owner's tint colours takes that colour
    // across every column; otherwise odd rows kStripeOdd, even rows kStripeEven, and with
    // `highlight` the column of the first sort key kSortTintOdd / kSortTintEven. From `firstRow`
    // on only: rows appended below the others leave theirs as they are.
    bool RepaintStripes(bool highlight, int firstRow = 0);
    // The owner's tint (RowTint); applies from the next RepaintStripes.
    void SetRowTint(RowTint tint);
    // The same for values of type T: tint(const T&) -> std::optional<std::uint32_t>. Rows whose
    // value is not a T get the stripes.
    template <typename T, typename Tint>
    void SetRowTint(Tint tint)
    {
        SetRowTint(RowTint([tint](const std::any& value) -> std::optional<std::uint32_t> {
            const T* typed = std::any_cast<T>(&value);
            return typed ? tint(*typed) : std::nullopt;
        }));
    }
    // The owner's cell tooltips for rows whose value is a T: tip(const T&, int column) -> QString.
    template <typename T, typename Tip>
    void SetCellTip(Tip tip)
    {
        m_model->SetCellTip([tip](const std::any& value, int column) -> QString {
            const T* typed = std::any_cast<T>(&value);
            return typed ? tip(*typed, column) : QString();
        });
    }
    // Replaces the extended style (LES_* values) and returns the previous one.
    std::uint32_t SetListExStyle(std::uint32_t style);
    std::uint32_t ListExStyle() const { return m_exStyle; }
    void SetSmallImages(const QList<QIcon>& images);
    const QList<QIcon>& SmallImages() const { return m_model->SmallImages(); }
    void SetHeaderImages(const QList<QIcon>& images);
    // Gives a column's heading image `image` (left or right of the text); a header without
    // images takes the small images first. False for an invalid column.
    bool SetHeaderIcon(int column, int image, bool imageOnLeft);
    // How a column's cut-off texts are elided (Qt::ElideRight unless set).
    void SetColumnElideMode(int column, Qt::TextElideMode mode);
    // Header clicks emit columnClicked while clickable. False when the header is hidden.
    bool SetHeaderClickable(bool clickable);

    // Sorting (ReportSort.h).
    // Sort keys, most significant first, at most kMaxSortKeys and no column twice. RepaintStripes
    // tints the first key's column.
    const QList<ColumnSortInfo>& SortKeys() const { return m_sortKeys; }
    void SetSortKeys(const QList<ColumnSortInfo>& keys);
    // How `column` sorts: numerically, by the number `number` gives for each row's value (a row
    // without one first), or by its texts when `number` is empty (the default for every column).
    void SetColumnSortNumber(int column, RowSortNumber number);
    // The same for values of type T: numberOf(const T&) -> a number (see SortNumberOf).
    template <typename T, typename NumberOf>
    void SetColumnSortNumber(int column, NumberOf numberOf)
    {
        SetColumnSortNumber(column, SortNumberOf<T>(std::move(numberOf)));
    }
    // A click on a column's header (connected to the header's clicks, callable directly): the
    // sort keys change as ClickedSortKeys says. A running edit is committed; then, for a column
    // of the table while the header is shown and clickable, every row is sorted
    // (SortRows(0, RowCount() - 1, true)).
    void ClickColumn(int column);
    // Sorts rows first..last by the sort keys: by the first key in its direction, ties broken by
    // the later keys' columns in that same direction. Each row keeps its record, texts, colours,
    // images, check mark, selection and focus. Sets ListBusy for the duration, sets the
    // header's sort indicator to the first key, emits `sorted` (queued) even when nothing moved,
    // and repaints the stripes (`highlight` tints the sort column); returns RepaintStripes'
    // result. An out-of-range or one-row range sorts nothing. Without sort keys nothing is
    // sorted, reported or repainted (the owner keeps one key). A running edit is discarded first.
    bool SortRows(int first, int last, bool highlight);
    // The list's busy flag: set while SortRows rewrites the rows, and by the owner while a
    // change of many rows is under way (a cancelled load until it has ended); the owner skips
    // its handling of row changes, drops and conversions meanwhile.
    bool ListBusy() const { return m_listBusy; }
    void SetListBusy(bool busy) { m_listBusy = busy; }

    // In-place editing (ReportCellEditor.h). Every operation that changes texts, rows or columns
    // ends a running edit first: a commit, or a discard where the row goes away or a sort moves
    // it; rows inserted below the edited one leave the edit running.
    bool IsCellEditing() const;
    // Ends a running edit, writing the editor's text into the cell on a commit; true when that
    // changed the cell's text (exact comparison), in which case cellEdited was emitted first.
    bool EndCellEdit(bool commit);
    // Opens the editor over a cell of a shown column (the owner may call it whatever
    // EnableCellEditing says), committing another running edit first; the row becomes the only
    // selected row and the focused one, and is scrolled into view. True when that cell is being
    // edited afterwards. An edit of column 0 stores the cell's text as the original text.
    bool BeginCellEdit(int row, int column);
    // Columns whose cells a click may open for editing (Tab moves among them, in the order they
    // were marked), and whether clicks may open the editor.
    bool MarkColumnEditable(int column);
    bool IsColumnEditable(int column) const;
    const QList<int>& EditableColumns() const { return m_editableColumns; }
    void EnableCellEditing(bool enable);
    // The Name text of the cell an edit of column 0 began on; the owner's rename reads it.
    const QString& OriginalText() const { return m_originalText; }
    void SetOriginalText(const QString& text) { m_originalText = text; }
    // The editor (a child of the viewport, hidden while no edit runs).
    QLineEdit* CellEditor() const;
    // The editor's alignment for a column: 0 left, 1 centred, 2 right, as its heading is aligned;
    // 0 without a header or for a column outside the table.
    int ColumnEditAlignment(int column) const;
    // Scrolls the list horizontally as little as needed to show a column whole (its left edge
    // first when it is wider than the viewport); with `acceptPartlyVisible` a column of which a
    // part shows stays as it is. False (and nothing) for a column outside the table or hidden.
    bool ScrollColumnIntoView(int column, bool acceptPartlyVisible);
    // The area of a cell that holds its text (the cell less its image and check box), in viewport
    // coordinates.
    QRect CellTextRect(int row, int column) const;

    // Dragging rows out (see above): the starter runs the whole drag (it may run a modal drag
    // loop); an empty one turns dragging off, as it is at construction.
    using DragStarter = std::function<void()>;
    void SetDragStarter(DragStarter starter);

    // Paint one of the usage tips (ReportTips.h) while the list has no rows; the clock picks the
    // tip at each paint.
    void SetShowTips(bool show);
    void SetTipClock(ReportTips::Clock clock);

Q_SIGNALS:
    // A click on a clickable header section.
    void columnClicked(int column);
    // End of a sort: queued, so the owner handles it after the sort has returned.
    void sorted(int column, bool ascending);
    // An in-place edit changed a cell's text (direct; row and column passed by value).
    void cellEdited(int row, int column);
    // A click toggled a row's check box.
    void checkClicked(int row);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A press or double-click, kept until its button is released.
    struct PendingClick {
        Qt::MouseButton button = Qt::NoButton;
        QPersistentModelIndex index; // the cell hit
        bool checked = false;        // the row's check mark before the click
        bool wasEditing = false;     // an edit was open at the click
        bool wasCurrent = false;     // the row was selected and focused before the click
        bool plain = false;          // no Ctrl or Shift: a click that selects, not one that extends
    };

    void PressClick(QMouseEvent* event, const std::function<void()>& native);
    bool ReportCheckClick(const PendingClick& click);
    void DiscardEdit();

    bool IsRow(int row) const { return row >= 0 && row < RowCount(); }
    bool SortRowRange(int first, int last, int column, bool ascending);

    ReportModel* m_model = nullptr;
    ReportDelegate* m_delegate = nullptr;
    std::unique_ptr<ReportRowStates> m_rowStates;
    std::unique_ptr<ReportColumns> m_columns;
    QList<ColumnSortInfo> m_sortKeys;
    bool m_listBusy = false; // ListBusy
    ColumnSortNumbers m_sortNumbers;
    RowTint m_rowTint;
    std::uint32_t m_exStyle = LES_FULLROWSELECT | LES_SUBITEMIMAGES;
    QString m_originalText;
    QList<int> m_editableColumns;
    bool m_editingEnabled = false;
    ReportCellEditor* m_editor = nullptr; // a child of the viewport
    PendingClick m_click;
    bool m_inClick = false; // a press is being handled (the double-click's own press)
    bool m_showTips = false;
    ReportTips::Clock m_tipClock = ReportTips::MonotonicNow;
    DragStarter m_dragStarter;
    int m_paintedTip = -1;       // the tip painted last
    bool m_removingRows = false; // rows are being removed or moved (see currentChanged)
};
