#include "ReportCellEditor.h"

#include "ReportCtrl.h"
#include "ReportModel.h"

#include <QKeyEvent>

#include <algorithm>

ReportCellEditor::ReportCellEditor(CReportCtrl& ctrl) : QLineEdit(ctrl.viewport()), m_ctrl(ctrl)
{
    setObjectName(QStringLiteral("ReportCellEditor"));
    hide();
}

bool ReportCellEditor::IsEditing() const
{
    return m_editCell.row >= 0 && m_editCell.row < m_ctrl.RowCount() && m_editCell.column >= 0 &&
           m_editCell.column < m_ctrl.ColumnCount();
}

int ReportCellEditor::StemLength(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return int(dot < 0 ? text.size() : dot);
}

bool ReportCellEditor::Begin(int row, int column)
{
    const auto isCell = [this](int r, int c) {
        return r >= 0 && r < m_ctrl.RowCount() && c >= 0 && c < m_ctrl.ColumnCount();
    };
    if (!isCell(row, column) || m_ctrl.isColumnHidden(column))
        return false;
    if (IsEditing() && m_editCell.row == row && m_editCell.column == column)
        return true;
    End(true);
    // The owner, told of the commit, may have changed the rows.
    if (!isCell(row, column) || m_ctrl.isColumnHidden(column))
        return false;
    // Into view before the edit begins: scrolling discards a running edit.
    m_ctrl.scrollTo(m_ctrl.Model()->index(row, column));
    m_editCell = {row, column};
    ++m_editCount;
    m_ctrl.ApplyToMatchingRows(RS_SELECTED, RS_UNSELECTED);
    m_ctrl.ApplyRowStateFlags(row, RS_SELECTED | RS_FOCUSED);

    const QString text = m_ctrl.CellText(row, column);
    Place(row, column);
    setText(text);
    setSelection(0, StemLength(text));
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    if (column == 0)
        m_ctrl.SetOriginalText(text);
    return true;
}

void ReportCellEditor::Place(int row, int column)
{
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    setFont(m_ctrl.font());
    setAlignment(kAlignments[m_ctrl.ColumnEditAlignment(column)] | Qt::AlignVCenter);
    // Over the cell's text area (the cell less its image and check box), at least as high as the
    // editor needs to show its text whole.
    QRect area = m_ctrl.CellTextRect(row, column);
    const int height = std::max(area.height(), minimumSizeHint().height());
    area.setTop(area.center().y() - height / 2);
    area.setHeight(height);
    setGeometry(area);
}

bool ReportCellEditor::End(bool commit)
{
    if (!IsEditing())
        return false;
    const Cell cell = m_editCell;
    const unsigned edit = m_editCount;
    const QString edited = text();
    const bool changed = commit && edited != m_ctrl.CellText(cell.row, cell.column);
    if (changed) {
        m_ctrl.Model()->SetCellText(cell.row, cell.column, edited);
        // The owner may call the list from here: a nested end finds nothing changed and closes
        // the edit; a nested begin opens another one, which stays.
        Q_EMIT m_ctrl.cellEdited(cell.row, cell.column);
        if (m_editCount != edit)
            return changed;
    }
    // The focus stays with the list rather than moving on to the window's next widget (also for a
    // window that is not active now).
    if (window()->focusWidget() == this)
        m_ctrl.setFocus(Qt::OtherFocusReason);
    hide();
    m_editCell = {};
    return changed;
}

bool ReportCellEditor::HandleKey(const QKeyEvent* event)
{
    if (!IsEditing())
        return false;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: End(true); return true;
    case Qt::Key_Escape: End(false); return true;
    case Qt::Key_Tab: MoveToColumn(shift ? -1 : 1); return true;
    case Qt::Key_Backtab: MoveToColumn(-1); return true;
    case Qt::Key_Up: MoveToRow(-1); return true;
    case Qt::Key_Down: MoveToRow(1); return true;
    default: return false;
    }
}

void ReportCellEditor::MoveToColumn(int step)
{
    const Cell cell = m_editCell;
    const QList<int>& editable = m_ctrl.EditableColumns();
    int next = cell.column;
    if (!editable.isEmpty()) {
        const int count = int(editable.size());
        // From a column that is not editable (the owner may open any), Tab goes to the first
        // editable column and Shift+Tab to the last.
        const int at = int(editable.indexOf(cell.column));
        const int position = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        next = editable.at(position);
    }
    End(true);
    m_ctrl.ScrollColumnIntoView(next, false);
    Begin(cell.row, next);
}

void ReportCellEditor::MoveToRow(int step)
{
    const Cell cell = m_editCell;
    const int rows = m_ctrl.RowCount();
    const int next = (cell.row + step + rows) % rows;
    End(true);
    if (next < m_ctrl.RowCount())
        m_ctrl.scrollTo(m_ctrl.Model()->index(next, cell.column));
    Begin(next, cell.column);
}

bool ReportCellEditor::IsEditorKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_F2: return true;
    default: return false;
    }
}

bool ReportCellEditor::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The line edit claims its editing keys itself; these are claimed on top.
        if (IsEditorKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    case QEvent::KeyPress:
        if (HandleKey(static_cast<QKeyEvent*>(event)))
            return true;
        // Tab never reaches here while an edit runs; whatever the line edit does not use ends
        // here too, rather than moving the list under the editor.
        QLineEdit::event(event);
        event->accept();
        return true;
    default: return QLineEdit::event(event);
    }
}
