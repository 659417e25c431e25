#pragma once
// ReportColumns: the report list's columns beyond their headings: one ColumnRecord per column,
// hiding and showing columns, the guards that keep a hidden column hidden, fitting a column to
// its content, the header's column menu and the saved layout of widths and visibility.
//
// Hiding a column hides its header section, moves it to the left end of the display order and
// remembers its width in its ColumnRecord (shown false, restorePosition the column count);
// showing it again puts it at the far right of the display order with that width. QHeaderView
// gives most of the guards for free, as a hidden section has no width and no divider: it cannot
// be resized with the mouse, its divider cannot be double-clicked, it cannot be dragged, and
// resizeSection() on it only changes the size it would come back with (it stays hidden). Added
// here: a column dragged in front of the hidden ones moves back to the first shown place.
//
// Threads: GUI thread only, like the CReportCtrl that owns it.

#include "WidestTextSearch.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CReportCtrl;
class QMenu;
struct ColumnLayoutEntry;

// Per column: visibility and what hiding and showing it again need.
struct ColumnRecord {
    bool shown = true;
    std::int32_t width = 0;            // width remembered while hidden; at insertion the given width or 0
    std::int32_t restorePosition = -1; // display position a shown-again column moves up to
};

// How the header's column menu is laid out (the owner's choice).
struct ColumnMenuLayout {
    QList<int> alwaysShown;      // columns listed disabled: the menu cannot hide them
    QList<int> separatorsBefore; // a separator goes before each of these columns' entries
};

class ReportColumns {
public:
    explicit ReportColumns(CReportCtrl& ctrl);
    ~ReportColumns();
    ReportColumns(const ReportColumns&) = delete;
    ReportColumns& operator=(const ReportColumns&) = delete;

    // Inserts a column before `index` (appended when beyond the end); `width` < 0 leaves the
    // header's default width. Returns the new column, or -1 for a negative index.
    int Add(int index, const QString& heading, Qt::Alignment alignment, int width);

    bool IsShown(int column) const;
    std::optional<ColumnRecord> RecordAt(int column) const;
    const QList<ColumnRecord>& Records() const { return m_records; }

    // Hides or shows a column (see above). True; false for an invalid column.
    bool Show(int column, bool show);
    // Keeps a column that was dragged in front of the hidden ones out of them.
    void KeepMovedSectionShown(int logical, int newVisual);

    // Sizes a column (every shown column for -1) to the widest content of all its rows, or to
    // that and its heading. Hidden columns stay hidden. False for another invalid column.
    bool Fit(int column, bool useHeader);
    // The width the widest cell of `column` needs (its text, image, check box and margins), over
    // every row; -1 for a list without rows.
    int ContentWidth(int column);

    // The column menu: one checkable entry per column in index order, checked while shown,
    // disabled for the layout's always-shown columns, with the layout's separators; choosing an
    // entry shows or hides its column (through CReportCtrl::ShowColumn).
    void SetMenuLayout(const ColumnMenuLayout& layout) { m_menuLayout = layout; }
    std::unique_ptr<QMenu> BuildMenu();
    // Opens the menu at `globalPos` when that point lies on the header; false (and nothing)
    // otherwise. The menu runs through the runner (default: QMenu::exec at the point), which
    // tests replace.
    bool OpenMenu(const QPoint& globalPos);
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // Saved layouts (ColumnLayout.h): applies widths and visibility for the columns the layout
    // covers (a shown column gets its width, at least the header's minimum; a hidden one is
    // hidden with that width remembered), and reads the current layout back: per column its
    // visibility and its width (the current one when shown, the remembered one when hidden).
    void ApplyLayout(const QList<ColumnLayoutEntry>& layout);
    QList<ColumnLayoutEntry> CurrentLayout() const;

private:
    bool IsColumn(int column) const;

    CReportCtrl& m_ctrl;
    QList<ColumnRecord> m_records;
    ColumnMenuLayout m_menuLayout;
    MenuRunner m_menuRunner;
    bool m_movingSections = false;            // the control itself moves header sections
    std::optional<WidestTextSearch> m_widest; // for the control's current font
};
