#pragma once
// ReportCellEditor: the report list's in-place editor, a line edit laid over one cell at a time,
// and the state of the edit (the cell it edits).
//
// An edit begins over the cell's text area, with the list's font and the column's alignment, the
// text selected up to its last full stop (a file name without its extension) and the keyboard
// focus in the editor. It ends with a commit or a discard; a commit that changed the text writes
// it into the cell and tells the owner (CReportCtrl::cellEdited), while the edit still names the
// cell. The editor is hidden between edits, not destroyed.
//
// While it has the focus every key is the editor's: the editing keys (Delete, Ctrl+A, Home, End,
// typing, ...) are claimed before any shortcut of the window, and no key goes on to the list. Its
// own keys: Enter commits, Esc discards, Tab and Shift+Tab move to the next or previous editable
// column of the row, Up and Down to the same column of the row above or below (each wrapping
// round, committing first). Losing the focus ends nothing: the editor stays open over its cell.
//
// Threads: GUI thread only, like the CReportCtrl that owns it.

#include <QLineEdit>

class CReportCtrl;
class QKeyEvent;

class ReportCellEditor final : public QLineEdit {
    Q_OBJECT

public:
    struct Cell {
        int row = -1;
        int column = -1;
    };

    // A child of the list's viewport, hidden until the first edit.
    explicit ReportCellEditor(CReportCtrl& ctrl);

    // An edit is running: the cell names a cell of the table.
    bool IsEditing() const;
    // The cell being edited, or (-1, -1).
    Cell EditCell() const { return m_editCell; }

    // CReportCtrl::BeginCellEdit and EndCellEdit.
    bool Begin(int row, int column);
    bool End(bool commit);

    // Acts on one of the editor's own keys (Enter, Esc, Tab, Shift+Tab, Up, Down) while an edit
    // runs; false for any other key, or when no edit runs.
    bool HandleKey(const QKeyEvent* event);

    // The editor's text selection for a name: up to its last full stop, or all of it.
    static int StemLength(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    static bool IsEditorKey(const QKeyEvent* event);
    void MoveToColumn(int step);
    void MoveToRow(int step);
    void Place(int row, int column);

    CReportCtrl& m_ctrl;
    Cell m_editCell;          // (-1, -1) while no edit runs
    unsigned m_editCount = 0; // edits begun; tells an edit begun during the owner's notice apart
};
