/*
 * Keeps one ColumnRecord per column, in the model's column order, and drives the control's
 * QHeaderView for hiding, showing, fitting, the column menu and saved layouts. Show moves sections
 * with m_movingSections set, so KeepMovedSectionShown (called on every sectionMoved) ignores the
 * control's own moves and corrects only the user's drags. ContentWidth measures through a
 * WidestTextSearch kept for the current font and the delegate's size hints. The menu and
 * ApplyLayout change visibility through CReportCtrl::ShowColumn, which comes back to Show.
 */
#include "ReportColumns.h"

#include "ColumnLayout.h"
#include "ReportCtrl.h"
#include "ReportModel.h"
#include "UpdatesOff.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

ReportColumns::ReportColumns(CReportCtrl& ctrl) : m_ctrl(ctrl)
{
}

ReportColumns::~ReportColumns() = default;

bool ReportColumns::IsColumn(int column) const
{
    // Both counts are checked, so a column that the model has but m_records lacks is not a column
    // here.
    return column >= 0 && column < m_ctrl.ColumnCount() && column < m_records.size();
}

int ReportColumns::Add(int index, const QString& heading, Qt::Alignment alignment, int width)
{
    const int column = m_ctrl.Model()->InsertColumn(index, heading, alignment);
    if (column < 0)
        return -1;
    // The record goes in at the index the model returned, which keeps m_records aligned with the
    // model's columns; a negative width is stored as 0.
    m_records.insert(column, ColumnRecord{true, std::max(width, 0), -1});
    if (width >= 0)
        m_ctrl.header()->resizeSection(column, width);
    return column;
}

bool ReportColumns::IsShown(int column) const
{
    const std::optional<ColumnRecord> record = RecordAt(column);
    return record && record->shown;
}

std::optional<ColumnRecord> ReportColumns::RecordAt(int column) const
{
    if (column < 0 || column >= m_records.size())
        return std::nullopt;
    return m_records.at(column);
}

bool ReportColumns::Show(int column, bool show)
{
    if (!IsColumn(column))
        return false;
    ColumnRecord& record = m_records[column];
    QHeaderView* const head = m_ctrl.header();
    // Hiding a hidden column would remember width 0; showing a shown one would move it.
    if (show == !head->isSectionHidden(column)) {
        record.shown = show;
        return true;
    }
    // The section moves below emit sectionMoved, which the control answers by discarding the edit;
    // committing first keeps typed text.
    m_ctrl.EndCellEdit(true);
    const UpdatesOff updatesOff(&m_ctrl);
    // Without this flag KeepMovedSectionShown would react to these moves; the rollback clears it
    // on every return.
    const QScopedValueRollback<bool> moving(m_movingSections, true);
    if (show) {
        head->showSection(column);
        head->moveSection(head->visualIndex(column), head->count() - 1);
        record.shown = true;
        // Only the low 16 bits of the remembered width are used; ApplyLayout's widths, clamped to
        // 0..0xFFFF, pass unchanged.
        head->resizeSection(column, record.width & 0xFFFF);
    } else {
        // Read before hiding, as a hidden section reports size 0.
        const int width = head->sectionSize(column);
        // Hidden sections thus gather at visual positions 0..hidden-1, which KeepMovedSectionShown
        // relies on.
        head->moveSection(head->visualIndex(column), 0);
        head->hideSection(column);
        record.shown = false;
        record.width = width;
        record.restorePosition = m_ctrl.ColumnCount();
    }
    m_ctrl.viewport()->update();
    head->viewport()->update();
    return true;
}

void ReportColumns::KeepMovedSectionShown(int logical, int newVisual)
{
    QHeaderView* const head = m_ctrl.header();
    if (m_movingSections || head->isSectionHidden(logical))
        return;
    // Example: with 2 hidden sections, a column dropped at visual 1 is moved to visual 2, the
    // first shown place; the flag makes the nested sectionMoved from this move return early.
    const int hidden = head->hiddenSectionCount();
    if (newVisual >= hidden)
        return;
    const QScopedValueRollback<bool> moving(m_movingSections, true);
    head->moveSection(newVisual, hidden);
}

int ReportColumns::ContentWidth(int column)
{
    const ReportModel& model = *m_ctrl.Model();
    const int rows = model.rowCount();
    if (rows == 0 || column < 0 || column >= model.columnCount())
        return -1;
    // The search object is rebuilt only when the control's font has changed since the last
    // measurement.
    if (!m_widest || m_widest->Font() != m_ctrl.font())
        m_widest.emplace(m_ctrl.font());
    // The widest text decides, but a cell with an image needs the image's room as well: the
    // cells with and without one are searched apart, and the view's delegate measures the widest
    // of each (text, image, check box, margins).
    const int images = int(model.SmallImages().size());
    std::vector<int> withImage;
    std::vector<int> withoutImage;
    for (int row = 0; row < rows; ++row) {
        const int image = model.CellImage(row, column);
        (image >= 0 && image < images ? withImage : withoutImage).push_back(row);
    }
    int width = -1;
    for (const std::vector<int>* group : {&withImage, &withoutImage}) {
        if (group->empty())
            continue;
        const auto textAt = [&](int i) -> const QString& {
            return model.Row((*group)[std::size_t(i)])->cells[std::size_t(column)].text;
        };
        const WidestTextSearch::Result widest = m_widest->Widest(int(group->size()), textAt);
        // All texts empty: any cell of the group shows what an empty one needs.
        const int row = (*group)[std::size_t(std::max(widest.index, 0))];
        width = std::max(width, m_ctrl.sizeHintForIndex(model.index(row, column)).width());
    }
    return width;
}

bool ReportColumns::Fit(int column, bool useHeader)
{
    QHeaderView* const head = m_ctrl.header();
    const auto fit = [&](int c) {
        if (head->isSectionHidden(c))
            return;
        // A list without rows gives -1, raised to 0 so the header's minimum section size decides.
        int width = std::max(ContentWidth(c), 0);
        if (useHeader)
            width = std::max(width, head->sectionSizeHint(c));
        head->resizeSection(c, std::max(width, head->minimumSectionSize()));
    };
    // -1 means every column; fit skips hidden ones, leaving their remembered widths alone.
    if (column == -1) {
        for (int c = 0; c < m_ctrl.ColumnCount(); ++c)
            fit(c);
        return true;
    }
    if (column < 0 || column >= m_ctrl.ColumnCount())
        return false;
    fit(column);
    return true;
}

std::unique_ptr<QMenu> ReportColumns::BuildMenu()
{
    auto menu = std::make_unique<QMenu>(&m_ctrl);
    for (int column = 0; column < m_ctrl.ColumnCount(); ++column) {
        if (m_menuLayout.separatorsBefore.contains(column))
            menu->addSeparator();
        const bool fixed = m_menuLayout.alwaysShown.contains(column);
        QAction* action = menu->addAction(m_ctrl.Model()->headerData(column, Qt::Horizontal).toString());
        action->setData(column);
        action->setCheckable(true);
        action->setChecked(IsShown(column));
        action->setEnabled(!fixed);
        CReportCtrl* const ctrl = &m_ctrl;
        // The column count is checked again because columns may change after the menu was built;
        // the toggle reads IsShown when the entry is chosen.
        QObject::connect(action, &QAction::triggered, ctrl, [this, ctrl, column, fixed] {
            if (!fixed && column < ctrl->ColumnCount())
                ctrl->ShowColumn(column, !IsShown(column));
        });
    }
    return menu;
}

bool ReportColumns::OpenMenu(const QPoint& globalPos)
{
    QHeaderView* const head = m_ctrl.header();
    if (m_ctrl.isHeaderHidden() || !head->rect().contains(head->mapFromGlobal(globalPos)))
        return false;
    // The menu is destroyed when this returns, after the runner or exec has finished with it.
    const std::unique_ptr<QMenu> menu = BuildMenu();
    if (m_menuRunner)
        m_menuRunner(*menu, globalPos);
    else
        menu->exec(globalPos);
    return true;
}

void ReportColumns::ApplyLayout(const QList<ColumnLayoutEntry>& layout)
{
    QHeaderView* const head = m_ctrl.header();
    // Layout entries beyond the control's columns or records are ignored, as are columns beyond
    // the layout.
    const int columns = std::min({int(layout.size()), m_ctrl.ColumnCount(), int(m_records.size())});
    for (int column = 0; column < columns; ++column) {
        const ColumnLayoutEntry& entry = layout.at(column);
        const int width = std::clamp(entry.width, 0, 0xFFFF);
        if (entry.shown) {
            // The record's width is set before ShowColumn, which shows the column again with that
            // width.
            m_records[column].width = std::max(width, head->minimumSectionSize());
            if (IsShown(column))
                head->resizeSection(column, m_records[column].width);
            else
                m_ctrl.ShowColumn(column, true);
        } else {
            m_ctrl.ShowColumn(column, false);
            // Written after ShowColumn, which stores the section's current width when it hides a
            // shown column.
            m_records[column].width = width;
        }
    }
}

QList<ColumnLayoutEntry> ReportColumns::CurrentLayout() const
{
    QList<ColumnLayoutEntry> layout;
    for (int column = 0; column < m_ctrl.ColumnCount() && column < m_records.size(); ++column) {
        const bool shown = IsShown(column);
        // A hidden section's size is 0, so its remembered width is saved instead.
        layout.append({shown, shown ? m_ctrl.header()->sectionSize(column) : m_records.at(column).width});
    }
    return layout;
}
