// The report list's in-place editor: opening it (the stem selected, over the cell, the column's
// alignment), its keys (Enter, Esc, Tab, Shift+Tab, Up, Down, wrapping), the click rules, what
// discards or commits an edit, the owner's notice only for a real change (and the owner calling
// back from it), the editor keeping its keys from the window's shortcuts, the space key, and
// check-box clicks.

#include "reportctrl/ReportCtrl.h"

#include "QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Cell {
    int row = -1;
    int column = -1;
    bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& cell, std::ostream* os)
{
    *os << "(" << cell.row << ", " << cell.column << ")";
}

const Cell kNoCell{-1, -1};

// A window that records the keys that reach it.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

// A list in a window: Name, Path and Size (right-aligned) columns; Name and Size editable.
class ReportCellEditorTest : public ::testing::Test {
protected:
    void Build(const QStringList& names, QList<int> editable = {0, 2})
    {
        m_ctrl = new CReportCtrl(&m_window);
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_ctrl);
        m_ctrl->AddColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 160);
        m_ctrl->AddColumn(1, QStringLiteral("Path"), Qt::AlignLeft, 160);
        m_ctrl->AddColumn(2, QStringLiteral("Size(MB)"), Qt::AlignRight, 90);
        for (int row = 0; row < names.size(); ++row) {
            m_ctrl->InsertRows(row, {{names.at(row), QStringLiteral("/music/"), QString::number(row + 1) + ".00"}});
        }
        for (const int column : editable)
            m_ctrl->MarkColumnEditable(column);
        m_ctrl->EnableCellEditing(true);
        m_window.resize(460, 260);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_ctrl->setFocus();
    }

    QLineEdit* Editor() const { return m_ctrl->CellEditor(); }

    // The cell under the open editor, or (-1, -1) when it is closed.
    Cell EditedCell() const
    {
        if (!m_ctrl->IsCellEditing() || !Editor()->isVisible())
            return kNoCell;
        const QModelIndex index = m_ctrl->indexAt(Editor()->geometry().center());
        return {index.row(), index.column()};
    }

    QPoint CentreOf(int row, int column) const
    {
        return m_ctrl->visualRect(m_ctrl->Model()->index(row, column)).center();
    }

    void Click(int row, int column, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(m_ctrl->viewport(), button, mods, CentreOf(row, column));
    }

    // What a window system delivers for a double-click: press, release, double-click, release.
    void DoubleClick(int row, int column)
    {
        const QPoint at = CentreOf(row, column);
        QTest::mousePress(m_ctrl->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_ctrl->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_ctrl->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_ctrl->viewport(), Qt::LeftButton, {}, at);
    }

    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (int row = m_ctrl->NextMatchingRow(RS_SELECTED, -1); row >= 0;
             row = m_ctrl->NextMatchingRow(RS_SELECTED, row))
            rows.append(row);
        return rows;
    }

    KeyRecorder m_window;
    CReportCtrl* m_ctrl = nullptr;
};

const QStringList kNames = {QStringLiteral("a.b.ogg"), QStringLiteral("noext"), QStringLiteral("c.ogg"),
                            QStringLiteral("d.ogg")};

TEST_F(ReportCellEditorTest, OpensOverTheCellWithTheStemSelected)
{
    Build({QStringLiteral("a.b.ogg"), QStringLiteral("noext"), QStringLiteral(".ogg")});
    m_ctrl->ApplyRowStateFlags(2, RS_SELECTED);

    const struct {
        int row, column;
        QString selected;
        Qt::Alignment alignment;
    } cases[] = {
        {0, 0, QStringLiteral("a.b"), Qt::AlignLeft},
        {1, 0, QStringLiteral("noext"), Qt::AlignLeft},
        {2, 0, QString(), Qt::AlignLeft},
        {1, 2, QStringLiteral("2"), Qt::AlignRight},
        {0, 1, QStringLiteral("/music/"), Qt::AlignLeft}, // the owner may open a column that is not editable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        ASSERT_TRUE(m_ctrl->BeginCellEdit(c.row, c.column));
        EXPECT_TRUE(m_ctrl->IsCellEditing());
        EXPECT_EQ(EditedCell(), (Cell{c.row, c.column}));
        EXPECT_EQ(Editor()->text(), m_ctrl->CellText(c.row, c.column));
        EXPECT_EQ(Editor()->selectionStart(), c.selected.isEmpty() ? -1 : 0);
        EXPECT_EQ(Editor()->selectedText(), c.selected);
        EXPECT_EQ(Editor()->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
        EXPECT_EQ(Editor()->font(), m_ctrl->font());
        EXPECT_TRUE(Editor()->hasFocus());
        // Within the cell's columns, and the row becomes the only selected and the focused one.
        const QRect cell = m_ctrl->visualRect(m_ctrl->Model()->index(c.row, c.column));
        EXPECT_GE(Editor()->geometry().left(), cell.left());
        EXPECT_LE(Editor()->geometry().right(), cell.right());
        EXPECT_EQ(SelectedRows(), QList<int>{c.row});
        EXPECT_TRUE(m_ctrl->RowStateFlags(c.row) & RS_FOCUSED);
    }
    // An edit of column 0 keeps the name it began with; of another column, it leaves it.
    EXPECT_EQ(m_ctrl->OriginalText(), QStringLiteral(".ogg"));

    // The same cell again changes nothing (the typing stays); cells outside the table open nothing.
    Editor()->setText(QStringLiteral("typed"));
    EXPECT_TRUE(m_ctrl->BeginCellEdit(0, 1));
    EXPECT_EQ(Editor()->text(), QStringLiteral("typed"));
    for (const Cell& bad : {Cell{3, 0}, Cell{-1, 0}, Cell{0, 3}, Cell{0, -1}}) {
        EXPECT_FALSE(m_ctrl->BeginCellEdit(bad.row, bad.column));
        EXPECT_EQ(EditedCell(), (Cell{0, 1}));
    }
    // A hidden column cannot be edited.
    m_ctrl->ShowColumn(2, false);
    EXPECT_FALSE(m_ctrl->BeginCellEdit(0, 2));
}

TEST_F(ReportCellEditorTest, KeysCommitDiscardAndMoveWithWrapping)
{
    Build(kNames);
    const struct {
        const char* what;
        Cell from;
        int key;
        Qt::KeyboardModifiers mods;
        bool commits;
        Cell to;
    } cases[] = {
        {"Enter commits", {1, 0}, Qt::Key_Return, {}, true, kNoCell},
        {"keypad Enter commits", {1, 0}, Qt::Key_Enter, Qt::KeypadModifier, true, kNoCell},
        {"Esc discards", {1, 0}, Qt::Key_Escape, {}, false, kNoCell},
        {"Tab to the next editable column", {1, 0}, Qt::Key_Tab, {}, true, {1, 2}},
        {"Tab after the last wraps", {1, 2}, Qt::Key_Tab, {}, true, {1, 0}},
        {"Shift+Tab wraps back", {1, 0}, Qt::Key_Backtab, Qt::ShiftModifier, true, {1, 2}},
        {"Shift+Tab back", {1, 2}, Qt::Key_Backtab, Qt::ShiftModifier, true, {1, 0}},
        {"Tab from a column that is not editable", {1, 1}, Qt::Key_Tab, {}, true, {1, 0}},
        {"Down", {1, 2}, Qt::Key_Down, {}, true, {2, 2}},
        {"Down on the last row wraps", {3, 0}, Qt::Key_Down, {}, true, {0, 0}},
        {"Up", {2, 0}, Qt::Key_Up, {}, true, {1, 0}},
        {"Up on the first row wraps", {0, 2}, Qt::Key_Up, {}, true, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = m_ctrl->CellText(c.from.row, c.from.column);
        ASSERT_TRUE(m_ctrl->BeginCellEdit(c.from.row, c.from.column));
        Editor()->setText(QStringLiteral("edited"));
        QTest::keyClick(Editor(), Qt::Key(c.key), c.mods);
        EXPECT_EQ(m_ctrl->CellText(c.from.row, c.from.column), c.commits ? QStringLiteral("edited") : before);
        EXPECT_EQ(EditedCell(), c.to);
        if (c.to != kNoCell) {
            EXPECT_EQ(Editor()->text(), m_ctrl->CellText(c.to.row, c.to.column));
            EXPECT_TRUE(Editor()->hasFocus());
        } else {
            EXPECT_TRUE(m_ctrl->hasFocus()); // the focus goes back to the list, not elsewhere
        }
        m_ctrl->EndCellEdit(false);
        m_ctrl->PutCellText(c.from.row, c.from.column, before);
    }
}

TEST_F(ReportCellEditorTest, WithOneEditableColumnTabReopensTheSameCell)
{
    Build(kNames, {0});
    QSignalSpy edited(m_ctrl, &CReportCtrl::cellEdited);
    ASSERT_TRUE(m_ctrl->BeginCellEdit(2, 0));
    Editor()->setText(QStringLiteral("renamed.ogg"));
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(EditedCell(), (Cell{2, 0}));
    EXPECT_EQ(Editor()->selectedText(), QStringLiteral("renamed"));
}

TEST_F(ReportCellEditorTest, CellEditedOnlyWhenTheTextReallyChanged)
{
    Build(kNames);
    QSignalSpy edited(m_ctrl, &CReportCtrl::cellEdited);

    // Enter without a change, and Esc after typing: nothing.
    ASSERT_TRUE(m_ctrl->BeginCellEdit(2, 0));
    QTest::keyClick(Editor(), Qt::Key_Return);
    ASSERT_TRUE(m_ctrl->BeginCellEdit(2, 0));
    QTest::keyClicks(Editor(), QStringLiteral("x"));
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(m_ctrl->CellText(2, 0), QStringLiteral("c.ogg"));

    // A change of case is a change; the notice names the cell while the edit still runs.
    bool editingDuringNotice = false;
    const auto connection = QObject::connect(m_ctrl, &CReportCtrl::cellEdited, m_ctrl,
                                             [&] { editingDuringNotice = m_ctrl->IsCellEditing(); });
    ASSERT_TRUE(m_ctrl->BeginCellEdit(2, 0));
    Editor()->setText(QStringLiteral("C.ogg"));
    EXPECT_TRUE(m_ctrl->EndCellEdit(true));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 0);
    EXPECT_TRUE(editingDuringNotice);
    EXPECT_EQ(m_ctrl->CellText(2, 0), QStringLiteral("C.ogg"));
    EXPECT_FALSE(m_ctrl->EndCellEdit(true)); // nothing runs any more
    QObject::disconnect(connection);
}

TEST_F(ReportCellEditorTest, OwnerMayCallTheListFromTheNotice)
{
    Build(kNames);
    // A failed rename puts the old name back; the nested end of the edit is harmless.
    auto restore = QObject::connect(m_ctrl, &CReportCtrl::cellEdited, m_ctrl, [this](int row, int column) {
        m_ctrl->PutCellText(row, column, m_ctrl->OriginalText());
    });
    ASSERT_TRUE(m_ctrl->BeginCellEdit(1, 0));
    Editor()->setText(QStringLiteral("taken.ogg"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(m_ctrl->CellText(1, 0), QStringLiteral("noext"));
    EXPECT_FALSE(m_ctrl->IsCellEditing());
    EXPECT_FALSE(Editor()->isVisible());
    QObject::disconnect(restore);

    // An edit the owner opens from the notice stays open.
    auto reopen = QObject::connect(m_ctrl, &CReportCtrl::cellEdited, m_ctrl, [this] { m_ctrl->BeginCellEdit(3, 0); });
    ASSERT_TRUE(m_ctrl->BeginCellEdit(1, 0));
    Editor()->setText(QStringLiteral("new.ogg"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(m_ctrl->CellText(1, 0), QStringLiteral("new.ogg"));
    EXPECT_EQ(EditedCell(), (Cell{3, 0}));
    QObject::disconnect(reopen);
}

TEST_F(ReportCellEditorTest, ClickRules)
{
    Build(kNames);
    QSignalSpy edited(m_ctrl, &CReportCtrl::cellEdited);

    // A first click selects, a second one on the Name opens the editor.
    Click(2, 0);
    EXPECT_EQ(SelectedRows(), QList<int>{2});
    EXPECT_EQ(EditedCell(), kNoCell);
    Click(2, 0);
    EXPECT_EQ(EditedCell(), (Cell{2, 0}));

    // A click while editing commits and opens nothing, not even on the edited cell.
    Editor()->setText(QStringLiteral("clicked.ogg"));
    Click(2, 0);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(m_ctrl->CellText(2, 0), QStringLiteral("clicked.ogg"));
    EXPECT_EQ(EditedCell(), kNoCell);
    ASSERT_TRUE(m_ctrl->BeginCellEdit(2, 0));
    Click(1, 0);
    EXPECT_EQ(EditedCell(), kNoCell);
    EXPECT_EQ(SelectedRows(), QList<int>{1});

    // Clicks on the current row that open nothing: a column that is not editable, the right
    // button, Ctrl (which toggles the selection), and any click while clicks may not edit.
    Click(1, 1);
    EXPECT_EQ(EditedCell(), kNoCell);
    Click(1, 0, Qt::RightButton);
    EXPECT_EQ(EditedCell(), kNoCell);
    Click(1, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(EditedCell(), kNoCell);
    Click(1, 0);
    m_ctrl->EnableCellEditing(false);
    Click(1, 0);
    EXPECT_EQ(EditedCell(), kNoCell);
    m_ctrl->EnableCellEditing(true);

    // The second editable column opens the same way.
    Click(1, 2);
    EXPECT_EQ(EditedCell(), (Cell{1, 2}));
    QTest::keyClick(Editor(), Qt::Key_Escape);

    // A double-click on the Name of a row that was not selected opens it at once.
    DoubleClick(3, 0);
    EXPECT_EQ(EditedCell(), (Cell{3, 0}));
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(ReportCellEditorTest, WhatEndsARunningEdit)
{
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("song %1.ogg").arg(i, 2, 10, QLatin1Char('0'));
    Build(many);
    m_ctrl->header()->resizeSection(1, 400); // wider than the window: a horizontal scroll bar
    m_ctrl->SetHeaderClickable(true);
    m_ctrl->SetSortKeys({{0, 1}});
    QSignalSpy edited(m_ctrl, &CReportCtrl::cellEdited);
    QCoreApplication::processEvents();
    ASSERT_GT(m_ctrl->verticalScrollBar()->maximum(), 0);
    ASSERT_GT(m_ctrl->horizontalScrollBar()->maximum(), 0);

    const auto wheel = [this](int delta) {
        const QPoint at = m_ctrl->viewport()->rect().center();
        QWheelEvent event(at, m_ctrl->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(m_ctrl->viewport(), &event);
    };
    enum Outcome { Discard, Commit, Keep };
    const struct {
        const char* what;
        std::function<void()> act;
        Outcome outcome;
    } cases[] = {
        {"vertical scroll bar", [this] { m_ctrl->verticalScrollBar()->setValue(3); }, Discard},
        {"horizontal scroll bar", [this] { m_ctrl->horizontalScrollBar()->setValue(40); }, Discard},
        {"wheel that scrolls", [&] { wheel(-120); }, Discard},
        {"wheel at the top, nothing to scroll", [&] { wheel(120); }, Discard},
        {"column resized", [this] { m_ctrl->header()->resizeSection(0, 120); }, Discard},
        {"column moved", [this] { m_ctrl->header()->moveSection(2, 1); }, Discard},
        {"header click", [this] { m_ctrl->ClickColumn(0); }, Commit},
        {"a sort without a click", [this] { m_ctrl->SortRows(0, m_ctrl->RowCount() - 1, true); }, Discard},
        {"a row inserted above", [this] { m_ctrl->InsertRow(0, QStringLiteral("new.ogg")); }, Commit},
        {"rows appended below", [this] { m_ctrl->InsertRows(m_ctrl->RowCount(), {{QStringLiteral("x.ogg")}}); }, Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_ctrl->verticalScrollBar()->setValue(0);
        m_ctrl->horizontalScrollBar()->setValue(0);
        ASSERT_TRUE(m_ctrl->BeginCellEdit(0, 0));
        const QString typed = QString::fromLatin1(c.what); // a new text each time
        Editor()->setText(typed);
        edited.clear();
        c.act();
        EXPECT_EQ(m_ctrl->IsCellEditing(), c.outcome == Keep);
        EXPECT_EQ(Editor()->isVisible(), c.outcome == Keep);
        EXPECT_EQ(edited.count(), c.outcome == Commit ? 1 : 0);
        if (c.outcome == Keep) {
            EXPECT_EQ(EditedCell(), (Cell{0, 0}));
            EXPECT_EQ(Editor()->text(), typed);
            m_ctrl->EndCellEdit(false);
        }
        if (c.outcome == Discard) {
            for (int row = 0; row < m_ctrl->RowCount(); ++row)
                EXPECT_NE(m_ctrl->CellText(row, 0), typed) << row;
        }
    }

    // Moving the edit to a row out of view scrolls it in and keeps editing.
    m_ctrl->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(m_ctrl->BeginCellEdit(0, 0));
    QTest::keyClick(Editor(), Qt::Key_Up);
    EXPECT_EQ(EditedCell(), (Cell{m_ctrl->RowCount() - 1, 0}));
    EXPECT_GT(m_ctrl->verticalScrollBar()->value(), 0);
}

TEST_F(ReportCellEditorTest, ScrollColumnIntoViewScrollsAsLittleAsNeeded)
{
    Build(kNames);
    const int width = m_ctrl->viewport()->width();
    // Name 0..160, Path 160..320, Size 320..(320 + 2 * width): wider than the list, then a fourth
    // column of 100 at the far right.
    m_ctrl->header()->resizeSection(2, 2 * width);
    m_ctrl->AddColumn(3, QStringLiteral("Last"), Qt::AlignLeft, 100);
    QCoreApplication::processEvents();
    const int lastRight = 320 + 2 * width + 100;
    QScrollBar* const bar = m_ctrl->horizontalScrollBar();
    ASSERT_EQ(bar->maximum(), lastRight - width);

    const struct {
        const char* what;
        int offset, column;
        bool acceptPartlyVisible;
        int expected;
    } cases[] = {
        {"whole in view", 0, 1, false, 0},
        {"cut on the left: its left edge to the left", 100, 0, false, 0},
        {"cut on the left, partly visible accepted", 100, 0, true, 100},
        {"out on the right: its right edge to the right", 0, 3, false, lastRight - width},
        {"out on the right, partly visible does not help", 0, 3, true, lastRight - width},
        {"wider than the list: its left edge to the left", 0, 2, false, 320},
        {"wider than the list and partly visible", 400, 2, true, 400},
        {"column outside the table", 50, 7, false, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bar->setValue(c.offset);
        m_ctrl->ScrollColumnIntoView(c.column, c.acceptPartlyVisible);
        EXPECT_EQ(bar->value(), c.expected);
    }
}

TEST_F(ReportCellEditorTest, FocusInAnotherWindowLeavesTheEditorOpen)
{
    Build(kNames);
    ASSERT_TRUE(m_ctrl->BeginCellEdit(1, 0));
    Editor()->setText(QStringLiteral("half typed"));

    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    ASSERT_TRUE(other.hasFocus());
    EXPECT_EQ(EditedCell(), (Cell{1, 0}));
    EXPECT_EQ(Editor()->text(), QStringLiteral("half typed"));

    // Back in the list's window the typing goes on.
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(m_ctrl->CellText(1, 0), QStringLiteral("half typed"));
}

TEST_F(ReportCellEditorTest, WindowShortcutsDoNotTakeTheEditorsKeys)
{
    Build(kNames);
    // The editor holds "abcd" with the cursor after "ab" when the key comes.
    const struct {
        const char* what;
        QKeySequence shortcut;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;     // the editor's text after the key (null: not looked at)
        QString selected; // its selection
        int cursor;       // its cursor position (-1: not looked at)
    } cases[] = {
        {"Delete", QKeySequence(Qt::Key_Delete), Qt::Key_Delete, {}, QStringLiteral("abd"), QString(), 2},
        {"Shift+Delete", QKeySequence(Qt::SHIFT | Qt::Key_Delete), Qt::Key_Delete, Qt::ShiftModifier, QString(),
         QString(), -1},
        {"Ctrl+A", QKeySequence(Qt::CTRL | Qt::Key_A), Qt::Key_A, Qt::ControlModifier, QStringLiteral("abcd"),
         QStringLiteral("abcd"), -1},
        {"Home", QKeySequence(Qt::Key_Home), Qt::Key_Home, {}, QStringLiteral("abcd"), QString(), 0},
        {"F2", QKeySequence(Qt::Key_F2), Qt::Key_F2, {}, QStringLiteral("abcd"), QString(), 2},
        {"Ctrl+Up moves the edit up, not the row", QKeySequence(Qt::CTRL | Qt::Key_Up), Qt::Key_Up, Qt::ControlModifier,
         QStringLiteral("noext"), QStringLiteral("noext"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QAction action(&m_window);
        action.setShortcut(c.shortcut);
        m_window.addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);

        // The shortcut works while no edit runs...
        m_ctrl->setFocus();
        QTest::keyClick(m_ctrl, c.key, c.mods);
        EXPECT_EQ(triggered.count(), 1);

        // ...and not while the editor has the focus: the key edits the text.
        ASSERT_TRUE(m_ctrl->BeginCellEdit(2, 0));
        Editor()->setText(QStringLiteral("abcd"));
        Editor()->setCursorPosition(2);
        QTest::keyClick(Editor(), c.key, c.mods);
        EXPECT_EQ(triggered.count(), 1);
        if (!c.text.isNull()) {
            EXPECT_EQ(Editor()->text(), c.text);
            EXPECT_EQ(Editor()->selectedText(), c.selected);
        }
        if (c.cursor >= 0) {
            EXPECT_EQ(Editor()->cursorPosition(), c.cursor);
        }
        m_ctrl->EndCellEdit(false);
        m_window.removeAction(&action);
    }
    // No key the editor leaves unused reaches the list or the window.
    ASSERT_TRUE(m_ctrl->BeginCellEdit(0, 0));
    m_window.keys.clear();
    QTest::keyClick(Editor(), Qt::Key_PageDown);
    QTest::keyClick(Editor(), Qt::Key_F9);
    EXPECT_TRUE(m_window.keys.isEmpty()) << m_window.keys.size();
    EXPECT_EQ(EditedCell(), (Cell{0, 0}));
}

TEST_F(ReportCellEditorTest, SpaceDoesNothingWithoutAnEdit)
{
    Build(kNames);
    m_ctrl->SetListExStyle(LES_CHECKBOXES);
    m_ctrl->ApplyRowStateFlags(0, RS_SELECTED);
    m_ctrl->ApplyRowStateFlags(1, RS_FOCUSED);
    m_window.keys.clear();
    QTest::keyClick(m_ctrl, Qt::Key_Space);
    EXPECT_EQ(SelectedRows(), QList<int>{0});
    EXPECT_EQ(m_ctrl->RowStateFlags(1) & (RS_CHECKED | RS_FOCUSED), int(RS_FOCUSED));
    EXPECT_TRUE(m_window.keys.isEmpty()) << m_window.keys.size();

    // In the editor it is a space.
    ASSERT_TRUE(m_ctrl->BeginCellEdit(1, 0));
    QTest::keyClick(Editor(), Qt::Key_End);
    QTest::keyClick(Editor(), Qt::Key_Space);
    EXPECT_EQ(Editor()->text(), QStringLiteral("noext "));
}

TEST_F(ReportCellEditorTest, CheckBoxClicksAreReportedAndOpenNoEditor)
{
    Build(kNames);
    m_ctrl->SetListExStyle(LES_CHECKBOXES);
    QSignalSpy checks(m_ctrl, &CReportCtrl::checkClicked);
    Click(2, 0); // row 2 selected and focused: a second click on its Name would edit

    const QModelIndex index = m_ctrl->Model()->index(2, 0);
    QStyleOptionViewItem option;
    option.initFrom(m_ctrl->viewport());
    option.rect = m_ctrl->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = m_ctrl->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, m_ctrl);
    m_ctrl->ApplyRowStateFlags(0, RS_SELECTED);
    QTest::mouseClick(m_ctrl->viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(m_ctrl->RowStateFlags(2) & RS_CHECKED);
    EXPECT_EQ(SelectedRows(), QList<int>{2});
    EXPECT_TRUE(m_ctrl->RowStateFlags(2) & RS_FOCUSED);
    EXPECT_EQ(EditedCell(), kNoCell);

    // A click beside the box toggles nothing and reports nothing.
    Click(3, 1);
    EXPECT_EQ(checks.count(), 1);
}

TEST_F(ReportCellEditorTest, ReviewPictureOfAnOpenEditor)
{
    Build(kNames);
    // As in the file list: an icon before each name; the editor starts right of it.
    m_ctrl->SetSmallImages({QApplication::style()->standardIcon(QStyle::SP_FileIcon)});
    for (int row = 0; row < m_ctrl->RowCount(); ++row)
        m_ctrl->PutCellImage(row, 0, 0);
    ASSERT_TRUE(m_ctrl->BeginCellEdit(1, 0));
    EXPECT_GE(Editor()->geometry().left(), m_ctrl->visualRect(m_ctrl->Model()->index(1, 0)).left() + 16);
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(m_window.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/report-cell-editor.png")));
}

} // namespace
