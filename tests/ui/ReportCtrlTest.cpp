// CReportCtrl: row-state filters and bulk state changes, row moves and removals, cell and stripe
// colours as the view reads them, numbers in the C locale, header images and clicks, and the
// model's consistency through all of it.

#include "engine/FileNameCodec.h"
#include "reportctrl/ReportCtrl.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A control with `columns` columns and one row per text, each text in column 0.
class ReportCtrlTest : public ::testing::Test {
protected:
    // Columns are added before rows because InsertRow on a control without columns returns -1 and
    // adds nothing. Appending at RowCount keeps the rows in the order of rowTexts.
    void Build(const QStringList& rowTexts, int columns = 3)
    {
        for (int c = 0; c < columns; ++c)
            m_ctrl.AddColumn(c, QStringLiteral("C%1").arg(c), Qt::AlignLeft, 60);
        for (const QString& text : rowTexts)
            m_ctrl.InsertRow(m_ctrl.RowCount(), text);
    }

    // Reads column 0 of every row from top to bottom. The tests compare this list to check the
    // order after moves and removals.
    QStringList Column0() const
    {
        QStringList texts;
        for (int row = 0; row < m_ctrl.RowCount(); ++row)
            texts << m_ctrl.CellText(row, 0);
        return texts;
    }

    // Gives the ascending indexes of rows whose RowStateFlags share a bit with flag. Called with
    // one flag, it means the rows that have that flag.
    std::vector<int> RowsWith(int flag) const
    {
        std::vector<int> rows;
        for (int row = 0; row < m_ctrl.RowCount(); ++row) {
            if (m_ctrl.RowStateFlags(row) & flag)
                rows.push_back(row);
        }
        return rows;
    }

    // Reads straight from the model instead of through CReportCtrl's accessors, so the tests see
    // the values the view paints from.
    QVariant Role(int row, int column, int role) const
    {
        return m_ctrl.Model()->data(m_ctrl.Model()->index(row, column), role);
    }

    // The cell's colour for a colour role, or an invalid colour when it has none (palette).
    QColor ColourOf(int row, int column, int role) const
    {
        const QVariant value = Role(row, column, role);
        // An invalid QColor never equals a valid one, so a cell that should have no colour fails
        // any comparison with a real colour.
        return value.isValid() ? value.value<QBrush>().color() : QColor();
    }

    void Select(std::initializer_list<int> rows)
    {
        // Each row is selected on its own call. The selection grows instead of being replaced:
        // Select({1, 2, 4}) leaves three rows selected.
        for (const int row : rows)
            ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(row, RS_SELECTED));
    }

    CReportCtrl m_ctrl;
};

// Six one-letter rows let row orders be written and compared as short strings.
const QStringList kSixRows = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};

TEST_F(ReportCtrlTest, RowStateFiltersMatchTheReportedFlags)
{
    // A filter of several flags matches a row only when the row has all of them. RS_SELECTED |
    // RS_CHECKED gives {2}, the only row that is both selected and checked.
    Build(kSixRows);
    // Check boxes must be on before the RS_CHECKED calls below, because checking fails without
    // them.
    m_ctrl.SetListExStyle(LES_CHECKBOXES);
    Select({1, 2, 4});
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(2, RS_CHECKED));
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(3, RS_CHECKED));
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(4, RS_FOCUSED));

    // Each row reports exactly one flag of each pair.
    for (int row = 0; row < m_ctrl.RowCount(); ++row) {
        const int flags = m_ctrl.RowStateFlags(row);
        EXPECT_EQ(bool(flags & RS_SELECTED), !(flags & RS_UNSELECTED)) << row;
        EXPECT_EQ(bool(flags & RS_CHECKED), !(flags & RS_UNCHECKED)) << row;
        EXPECT_EQ(bool(flags & RS_FOCUSED), !(flags & RS_UNFOCUSED)) << row;
        // RS_ANY is only a filter bit and never appears in a row's reported flags.
        EXPECT_FALSE(flags & RS_ANY) << row;
    }
    // Row 6 is past the last row, and its flags read as 0.
    EXPECT_EQ(m_ctrl.RowStateFlags(6), 0);

    // RS_ANY beats any flag given with it. A filter of 0, a contradictory pair and 0x80 match no
    // row. Example: the unselected rows are 0, 3 and 5, and the unchecked rows are 0, 1, 4 and 5;
    // their intersection is {0, 5}.
    const struct {
        int filter;
        std::vector<int> rows;
    } cases[] = {
        {0, {}},
        {RS_ANY, {0, 1, 2, 3, 4, 5}},
        {RS_ANY | RS_SELECTED, {0, 1, 2, 3, 4, 5}},
        {RS_SELECTED, {1, 2, 4}},
        {RS_UNSELECTED, {0, 3, 5}},
        {RS_SELECTED | RS_CHECKED, {2}},
        {RS_UNSELECTED | RS_UNCHECKED, {0, 5}},
        {RS_FOCUSED, {4}},
        {RS_UNFOCUSED | RS_CHECKED, {2, 3}},
        {RS_SELECTED | RS_UNSELECTED, {}},
        {0x80, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(m_ctrl.CountMatchingRows(c.filter), int(c.rows.size()));
        std::vector<int> found;
        // NextMatchingRow returns the first match after the given row, or -1 when none is left.
        // Starting from -1 therefore scans from row 0.
        for (int row = m_ctrl.NextMatchingRow(c.filter, -1); row != -1; row = m_ctrl.NextMatchingRow(c.filter, row))
            found.push_back(row);
        EXPECT_EQ(found, c.rows);
        // Any negative start acts like -1 and scans from row 0.
        EXPECT_EQ(m_ctrl.NextMatchingRow(c.filter, -7), c.rows.empty() ? -1 : c.rows.front());
    }

    // The selection as the user changes it in the view counts at once.
    m_ctrl.selectionModel()->select(m_ctrl.Model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Selecting row 0 through the selection model adds to rows 1, 2 and 4 and gives 4. This shows
    // the control reads the view's own selection and keeps no copy of it.
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_SELECTED), 4);
    m_ctrl.clearSelection();
    EXPECT_EQ(m_ctrl.NextMatchingRow(RS_SELECTED, -1), -1);
}

TEST_F(ReportCtrlTest, ApplyToMatchingRowsChangesExactlyTheMatchedRows)
{
    Build(kSixRows);
    Select({0, 3});

    QSignalSpy selectionChanges(m_ctrl.selectionModel(), &QItemSelectionModel::selectionChanged);
    // The rows matched are the unselected 1, 2, 4 and 5, and the return value is that count. Only
    // one row can hold the focus, so it ends on the last matched row.
    EXPECT_EQ(m_ctrl.ApplyToMatchingRows(RS_UNSELECTED, RS_SELECTED | RS_FOCUSED), 4);
    // The whole bulk change is made as a single selection change, not as one change per row.
    EXPECT_EQ(selectionChanges.count(), 1) << "one selection change for the whole operation";
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(RowsWith(RS_FOCUSED), (std::vector<int>{5})) << "the last matched row keeps the focus";

    // Nothing for a filter or flags of 0.
    EXPECT_EQ(m_ctrl.ApplyToMatchingRows(0, RS_UNSELECTED), 0);
    EXPECT_EQ(m_ctrl.ApplyToMatchingRows(RS_ANY, 0), 0);
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_SELECTED), 6);

    // A flag given with its opposite ends in the opposite, in bulk and for one row.
    EXPECT_EQ(m_ctrl.ApplyToMatchingRows(RS_ANY, RS_UNSELECTED | RS_SELECTED | RS_FOCUSED | RS_UNFOCUSED), 6);
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_SELECTED), 0);
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_FOCUSED), 0);
    EXPECT_TRUE(m_ctrl.ApplyRowStateFlags(2, RS_SELECTED | RS_UNSELECTED));
    EXPECT_EQ(m_ctrl.RowStateFlags(2) & RS_SELECTED, 0);

    // Removing the focus from rows that do not hold it leaves it where it is.
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(1, RS_FOCUSED));
    // The five rows without the focus all match and are counted, but unfocusing them does not move
    // the focus off row 1.
    EXPECT_EQ(m_ctrl.ApplyToMatchingRows(RS_UNFOCUSED, RS_UNFOCUSED), 5);
    EXPECT_EQ(RowsWith(RS_FOCUSED), (std::vector<int>{1}));

    // Failures: no flags, an invalid row, a check without check boxes.
    EXPECT_FALSE(m_ctrl.ApplyRowStateFlags(0, 0));
    EXPECT_FALSE(m_ctrl.ApplyRowStateFlags(6, RS_SELECTED));
    EXPECT_FALSE(m_ctrl.ApplyRowStateFlags(-1, RS_SELECTED));
    // The call fails because the check cannot be set without check boxes. The next line still
    // finds row 0 selected and unchecked, so the selection part takes effect anyway.
    EXPECT_FALSE(m_ctrl.ApplyRowStateFlags(0, RS_CHECKED | RS_SELECTED));
    EXPECT_EQ(m_ctrl.RowStateFlags(0) & (RS_CHECKED | RS_SELECTED), RS_SELECTED);
    // Clearing a check succeeds even without check boxes.
    EXPECT_TRUE(m_ctrl.ApplyRowStateFlags(0, RS_UNCHECKED));
}

TEST_F(ReportCtrlTest, InvertRowsFlipsSelectionOrChecks)
{
    Build(kSixRows);
    Select({0, 2});

    // Inverting {0, 2} out of six rows gives {1, 3, 4, 5}.
    m_ctrl.InvertRows(INVERT_SELECTION);
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{1, 3, 4, 5}));
    m_ctrl.InvertRows(INVERT_CHECKS); // no check boxes: nothing to invert
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_CHECKED), 0);
    // A value of 7 leaves the selection as it was.
    m_ctrl.InvertRows(7);
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{1, 3, 4, 5}));

    m_ctrl.SetListExStyle(LES_CHECKBOXES);
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(4, RS_CHECKED));
    // Only row 4 was checked, so inverting checks every row except row 4.
    m_ctrl.InvertRows(INVERT_CHECKS);
    EXPECT_EQ(RowsWith(RS_CHECKED), (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{1, 3, 4, 5})) << "the selection is left alone";
    // The model reports each check through CheckStateRole, which is what the view draws.
    EXPECT_EQ(Role(0, 0, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(Role(4, 0, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

    // Turning the check boxes off clears the marks.
    m_ctrl.SetListExStyle(0);
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_UNCHECKED), 6);
    EXPECT_FALSE(Role(0, 0, Qt::CheckStateRole).isValid());
}

TEST_F(ReportCtrlTest, RelocateRowClampsTheTarget)
{
    const QStringList rows = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                              QStringLiteral("e")};
    // RelocateRow returns the row's final index and clamps the target to 0 through RowCount() - 1.
    // ShiftRow(row, delta) aims at row + delta. Even INT_MAX and INT_MIN deltas from row 3 land at
    // the ends. A source row that does not exist returns -1 and leaves the order unchanged.
    const struct {
        const char* name;
        int (*move)(CReportCtrl&);
        int result;
        const char* order;
    } cases[] = {
        {"first row to top", [](CReportCtrl& c) { return c.RowToTop(0); }, 0, "abcde"},
        {"last row to bottom", [](CReportCtrl& c) { return c.RowToBottom(4); }, 4, "abcde"},
        {"onto itself", [](CReportCtrl& c) { return c.RelocateRow(2, 2); }, 2, "abcde"},
        {"down", [](CReportCtrl& c) { return c.RelocateRow(1, 3); }, 3, "acdbe"},
        {"up", [](CReportCtrl& c) { return c.RelocateRow(3, 0); }, 0, "dabce"},
        {"before the first", [](CReportCtrl& c) { return c.RelocateRow(2, -100); }, 0, "cabde"},
        {"past the last", [](CReportCtrl& c) { return c.RelocateRow(2, 100); }, 4, "abdec"},
        {"middle to top", [](CReportCtrl& c) { return c.RowToTop(3); }, 0, "dabce"},
        {"middle to bottom", [](CReportCtrl& c) { return c.RowToBottom(1); }, 4, "acdeb"},
        {"shift down", [](CReportCtrl& c) { return c.ShiftRow(1, 1); }, 2, "acbde"},
        {"shift up", [](CReportCtrl& c) { return c.ShiftRow(1, -1); }, 0, "bacde"},
        {"shift by INT_MAX", [](CReportCtrl& c) { return c.ShiftRow(3, INT_MAX); }, 4, "abced"},
        {"shift by INT_MIN", [](CReportCtrl& c) { return c.ShiftRow(3, INT_MIN); }, 0, "dabce"},
        {"row past the end", [](CReportCtrl& c) { return c.RelocateRow(5, 0); }, -1, "abcde"},
        {"negative row", [](CReportCtrl& c) { return c.RowToBottom(-1); }, -1, "abcde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh "abcde" control, so the moves never add up across cases.
        CReportCtrl ctrl;
        ctrl.AddColumn(0, QStringLiteral("Name"));
        for (const QString& text : rows)
            ctrl.InsertRow(ctrl.RowCount(), text);
        EXPECT_EQ(c.move(ctrl), c.result);
        QString order;
        for (int row = 0; row < ctrl.RowCount(); ++row)
            order += ctrl.CellText(row, 0);
        EXPECT_EQ(order.toStdString(), c.order);
    }
}

TEST_F(ReportCtrlTest, RelocatedRowTakesItsRecordAndStatesAlong)
{
    Build(kSixRows);
    m_ctrl.SetListExStyle(LES_CHECKBOXES);
    m_ctrl.AttachRowData(1, QStringLiteral("b's record"));
    m_ctrl.PutCellText(1, 2, QStringLiteral("tail"));
    m_ctrl.PutCellImage(1, 0, 3);
    m_ctrl.PaintCellText(1, 2, 0x0000FF, false);
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(1, RS_SELECTED | RS_CHECKED | RS_FOCUSED));
    Select({4});

    // Row b carries its record, its cell texts, image and colour, and all its flags to row 4.
    EXPECT_EQ(m_ctrl.RelocateRow(1, 4), 4);

    EXPECT_EQ(Column0(), (QStringList{"a", "c", "d", "e", "b", "f"}));
    ASSERT_NE(m_ctrl.RowData<QString>(4), nullptr);
    EXPECT_EQ(*m_ctrl.RowData<QString>(4), QStringLiteral("b's record"));
    // Row 1 is now "c", which never had a record.
    EXPECT_EQ(m_ctrl.RowData<QString>(1), nullptr);
    EXPECT_EQ(m_ctrl.CellText(4, 2), QStringLiteral("tail"));
    EXPECT_EQ(m_ctrl.CellImage(4, 0), 3);
    EXPECT_EQ(ColourOf(4, 2, Qt::ForegroundRole), QColor(255, 0, 0));
    EXPECT_EQ(m_ctrl.RowStateFlags(4), RS_SELECTED | RS_CHECKED | RS_FOCUSED);
    // The selection follows the rows it was on: row e moves from 4 up to 3 and stays selected.
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{3, 4})) << "row e, selected before, now at 3";
    EXPECT_EQ(RowsWith(RS_CHECKED), (std::vector<int>{4}));
}

TEST_F(ReportCtrlTest, RelocateRowLeavesTheOtherRowsStates)
{
    // Ten rows, all selected but "f"; the moved row keeps its own state, the others theirs, also
    // when it lands inside a selected run.
    const struct {
        // Example for the case {2, 7}: c lands at 7 and the unselected f shifts from 5 to 4, which
        // gives "ssss.sssss". In {5, 8}, f itself is the moved row and takes its unselected state
        // to 8.
        int row, target;
        const char* order;
        const char* selected; // per row after the move: 's' selected
    } cases[] = {
        {2, 7, "abdefghcij", "ssss.sssss"},
        {5, 8, "abcdeghifj", "ssssssss.s"},
        {5, 0, "fabcdeghij", ".sssssssss"},
        {9, 3, "abcjdefghi", "ssssss.sss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " to " << c.target);
        CReportCtrl ctrl;
        ctrl.AddColumn(0, QStringLiteral("Name"));
        ctrl.AddColumn(1, QStringLiteral("Path"));
        for (const char name : std::string("abcdefghij"))
            ctrl.InsertRow(ctrl.RowCount(), QString(QChar::fromLatin1(name)));
        ctrl.ApplyToMatchingRows(RS_ANY, RS_SELECTED);
        // Every row is selected and then f is unselected, so the selection splits into two runs
        // around row 5.
        ctrl.ApplyRowStateFlags(5, RS_UNSELECTED);
        // The focus is put on the moved row so the check at the end can confirm it follows the row
        // to its target.
        ctrl.ApplyRowStateFlags(c.row, RS_FOCUSED);

        EXPECT_EQ(ctrl.RelocateRow(c.row, c.target), c.target);
        std::string order;
        std::string selected;
        for (int row = 0; row < ctrl.RowCount(); ++row) {
            order += ctrl.CellText(row, 0).toStdString();
            selected += (ctrl.RowStateFlags(row) & RS_SELECTED) ? 's' : '.';
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(ctrl.NextMatchingRow(RS_FOCUSED, -1), c.target);
    }

    // Moving a row while many rows of the file list's 18 columns are selected in more than one
    // run stays cheap. (Qt's selection model answers a model's row move with a persistent index
    // per selected cell, whose hashes collide beyond 16 columns: seconds here, minutes with
    // thousands of rows.)
    Build({}, 18);
    QList<QStringList> rows;
    for (int row = 0; row < 500; ++row)
        rows.append({QString::number(row)});
    // Each row gives text only for column 0, and its other 17 cells stay empty.
    m_ctrl.InsertRows(0, rows);
    m_ctrl.ApplyToMatchingRows(RS_ANY, RS_SELECTED);
    // Unselecting row 10 splits the selection into two runs, which is the case the timing covers.
    m_ctrl.ApplyRowStateFlags(10, RS_UNSELECTED);
    QElapsedTimer timer;
    timer.start();
    m_ctrl.ShiftRow(0, 1);
    // This moves the first selected row to the bottom, across the whole second run.
    m_ctrl.RowToBottom(m_ctrl.NextMatchingRow(RS_SELECTED, -1));
    EXPECT_LT(timer.elapsed(), 2000);
    // Moves never change how many rows are selected: 500 rows minus row 10 gives 499.
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_SELECTED), 499);
}

TEST_F(ReportCtrlTest, RemoveRowsMatchingByState)
{
    Build(kSixRows);
    // Each row owns its value: watched here through weak references.
    std::vector<std::weak_ptr<int>> values;
    // After the move, the control holds the only strong reference to each value. The weak
    // references in values expire exactly when the control destroys a value.
    for (int row = 0; row < 6; ++row) {
        auto value = std::make_shared<int>(row);
        values.push_back(value);
        m_ctrl.AttachRowData(row, std::move(value));
    }
    // Gives one character per original row, 'v' while its value is alive and '.' once it is gone.
    const auto alive = [&values] {
        std::string flags;
        for (const std::weak_ptr<int>& value : values)
            flags += value.expired() ? '.' : 'v';
        return flags;
    };
    Select({1, 2, 5});
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(3, RS_FOCUSED));

    // A filter of 0 matches nothing and removes nothing.
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(0), 0);
    EXPECT_EQ(m_ctrl.RowCount(), 6);

    // Rows b, c and f are removed, and the rows below close up.
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(RS_SELECTED), 3);
    EXPECT_EQ(Column0(), (QStringList{"a", "d", "e"}));
    ASSERT_NE(m_ctrl.RowData<std::shared_ptr<int>>(1), nullptr);
    EXPECT_EQ(**m_ctrl.RowData<std::shared_ptr<int>>(1), 3) << "records stay with their rows";
    EXPECT_EQ(alive(), "v..vv.") << "a removed row's value goes with it";
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_SELECTED), 0);
    // The focus was on d at row 3 and follows it to row 1.
    EXPECT_EQ(m_ctrl.NextMatchingRow(RS_FOCUSED, -1), 1);

    // Of a, d and e, only d holds the focus, so a and e are removed.
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(RS_UNFOCUSED | RS_UNSELECTED), 2);
    EXPECT_EQ(Column0(), (QStringList{"d"}));

    m_ctrl.InsertRow(0, QStringLiteral("x"));
    // RS_ANY overrides RS_SELECTED, so both the new x and d are removed.
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(RS_ANY | RS_SELECTED), 2) << "RS_ANY removes every row";
    EXPECT_EQ(m_ctrl.RowCount(), 0);
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(RS_ANY), 0);
    EXPECT_EQ(alive(), "......");

    // Replacing a row's value destroys the old one; RemoveRow takes it along too.
    m_ctrl.InsertRow(0, QStringLiteral("y"));
    auto first = std::make_shared<int>(1);
    const std::weak_ptr<int> firstWatch = first;
    m_ctrl.AttachRowData(0, std::move(first));
    m_ctrl.AttachRowData(0, std::make_shared<int>(2));
    EXPECT_TRUE(firstWatch.expired());
    // The weak reference is taken from the stored shared_ptr itself, so it expires only when the
    // control drops that value.
    const std::weak_ptr<int> secondWatch = *m_ctrl.RowData<std::shared_ptr<int>>(0);
    EXPECT_TRUE(m_ctrl.RemoveRow(0, false));
    EXPECT_TRUE(secondWatch.expired());
}

TEST_F(ReportCtrlTest, RemoveRowSelectsTheFollowingRowWhenAsked)
{
    Build(kSixRows);
    // With true, the row that moves up into the removed index is selected: c, now at row 1.
    EXPECT_TRUE(m_ctrl.RemoveRow(1, true));
    EXPECT_EQ(Column0(), (QStringList{"a", "c", "d", "e", "f"}));
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{1}));

    // With no following row, the call still succeeds and only removes the row. c stays selected
    // and moves to row 0 on the next removal.
    EXPECT_TRUE(m_ctrl.RemoveRow(4, true)); // the last row has no follower
    EXPECT_TRUE(m_ctrl.RemoveRow(0, false));
    EXPECT_EQ(Column0(), (QStringList{"c", "d", "e"}));
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{0}));
    // Row 3 does not exist among three rows, so the call fails even when asked to select.
    EXPECT_FALSE(m_ctrl.RemoveRow(3, true));
    EXPECT_FALSE(m_ctrl.RemoveRow(-1, false));
    EXPECT_EQ(m_ctrl.RowCount(), 3);
}

TEST_F(ReportCtrlTest, PaintCellColoursOnValidAndInvalidIndexes)
{
    // 3 x 3 cells; which cells each (row, column) pair paints.
    const struct {
        // A row or column of -1, or one past the end, covers that whole axis. Example: (1, 3)
        // paints all of row 1, (3, 0) paints all of column 0, and (5, 9) paints every cell.
        int row, column;
        const char* painted; // 9 characters, row by row: 'x' painted
    } cases[] = {
        {1, 1, "....x...."},  {0, 2, "..x......"}, {1, -1, "...xxx..."},  {1, 3, "...xxx..."},
        {-1, 2, "..x..x..x"}, {3, 0, "x..x..x.."}, {-1, -1, "xxxxxxxxx"}, {5, 9, "xxxxxxxxx"},
    };
    const QColor red(255, 0, 0);  // 0x0000FF
    const QColor blue(0, 0, 255); // 0xFF0000
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        CReportCtrl ctrl;
        for (int column = 0; column < 3; ++column)
            ctrl.AddColumn(column, QString());
        // The spy is made after the three empty rows are inserted, so it counts only the paint
        // calls.
        ctrl.InsertRows(0, {{}, {}, {}});
        QSignalSpy changes(ctrl.Model(), &QAbstractItemModel::dataChanged);

        ctrl.PaintCellText(c.row, c.column, 0x0000FF, false);
        ctrl.PaintCellBack(c.row, c.column, 0xFF0000, true);

        // Painting nine cells still sends a single dataChanged per call.
        EXPECT_EQ(changes.count(), 2) << "one notification per call";
        for (int cell = 0; cell < 9; ++cell) {
            // The cell index walks the grid row by row: cell 5 is row 1, column 2.
            const QModelIndex index = ctrl.Model()->index(cell / 3, cell % 3);
            const QVariant text = index.data(Qt::ForegroundRole);
            const QVariant back = index.data(Qt::BackgroundRole);
            if (c.painted[cell] == 'x') {
                EXPECT_EQ(text.value<QBrush>().color(), red) << cell;
                EXPECT_EQ(back.value<QBrush>().color(), blue) << cell;
            } else {
                EXPECT_FALSE(text.isValid()) << cell;
                EXPECT_FALSE(back.isValid()) << cell;
            }
        }
        // -1 returns the cells to the palette's colours.
        ctrl.PaintCellBack(-1, -1, kSystemColour, false);
        EXPECT_FALSE(ctrl.Model()->index(1, 1).data(Qt::BackgroundRole).isValid());
    }

    // On a list without rows nothing happens.
    CReportCtrl empty;
    empty.AddColumn(0, QString());
    QSignalSpy changes(empty.Model(), &QAbstractItemModel::dataChanged);
    // A list without rows has no cells to paint, so no dataChanged is sent.
    empty.PaintCellBack(-1, -1, 0xFF0000, true);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ReportCtrlTest, StripesAndTints)
{
    Build(
        {QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r4")});
    // The owner's tint: pink rows for values that say so (as the file list tints unreadable files).
    m_ctrl.SetRowTint<bool>([](bool unreadable) -> std::optional<std::uint32_t> {
        if (unreadable)
            return 0xF1E1FF;
        return std::nullopt;
    });
    m_ctrl.AttachRowData(1, false);
    m_ctrl.AttachRowData(2, true);
    // Row 4's data is a QString, so it gets no tint. Being an even row, it stays white.
    m_ctrl.AttachRowData(4, QStringLiteral("another type: no tint"));
    // The first sort key names column 1, and that is the column that highlighting tints.
    m_ctrl.SetSortKeys({{1, 1}, {0, 0}});

    const QColor white(255, 255, 255);    // 0xFFFFFF
    const QColor stripe(243, 245, 252);   // 0xFCF5F3
    const QColor evenTint(247, 248, 253); // 0xFDF8F7
    const QColor oddTint(235, 238, 250);  // 0xFAEEEB
    const QColor pink(255, 225, 241);     // 0xF1E1FF
    const struct {
        bool highlight;
        std::vector<std::vector<QColor>> rows;
    } cases[] = {
        {false,
         {{white, white, white},
          {stripe, stripe, stripe},
          {pink, pink, pink},
          {stripe, stripe, stripe},
          {white, white, white}}},
        {true,
         {{white, evenTint, white},
          {stripe, oddTint, stripe},
          {pink, pink, pink},
          {stripe, oddTint, stripe},
          {white, evenTint, white}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highlight);
        QSignalSpy changes(m_ctrl.Model(), &QAbstractItemModel::dataChanged);
        // Even rows are white and odd rows striped. With highlight on, the sort column takes its
        // own even or odd tint. A tinted row stays pink across all its cells either way. All the
        // cells change in one dataChanged.
        EXPECT_TRUE(m_ctrl.RepaintStripes(c.highlight));
        EXPECT_EQ(changes.count(), 1);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(ColourOf(row, column, Qt::BackgroundRole), c.rows[std::size_t(row)][std::size_t(column)])
                    << row << "," << column;
        }
    }

    // Without sort keys there is no column to tint.
    m_ctrl.SetSortKeys({});
    m_ctrl.RepaintStripes(true);
    EXPECT_EQ(ColourOf(0, 1, Qt::BackgroundRole), white);
    EXPECT_EQ(ColourOf(2, 0, Qt::BackgroundRole), pink);

    // The tint follows the file, not the position: moved to row 3, still pink across.
    m_ctrl.RelocateRow(2, 3);
    m_ctrl.RepaintStripes(false);
    // Row 2 now holds r3, which has no tint and is even, so it is white.
    EXPECT_EQ(ColourOf(2, 0, Qt::BackgroundRole), white);
    EXPECT_EQ(ColourOf(3, 2, Qt::BackgroundRole), pink);

    // The palette's text colour stays on the stripes unless a dark theme's light text would be
    // unreadable there; an explicit colour always stays.
    EXPECT_FALSE(Role(1, 2, Qt::ForegroundRole).isValid());
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QGuiApplication::setPalette(dark);
    // With the light palette text of (230, 230, 230), a stripe row's unpainted cell reports black
    // text in place of the palette colour.
    EXPECT_EQ(ColourOf(1, 2, Qt::ForegroundRole), QColor(Qt::black));
    m_ctrl.PaintCellText(1, 2, 0x0000FF, false);
    EXPECT_EQ(ColourOf(1, 2, Qt::ForegroundRole), QColor(255, 0, 0));
    QGuiApplication::setPalette(saved);
    // kSystemColour removes the explicit colour, so the later checks start from the palette again.
    m_ctrl.PaintCellText(1, 2, kSystemColour, false);

    // And the view paints what the model says: the stripe and the red text reach the screen.
    m_ctrl.PutCellText(1, 1, QStringLiteral("WWWWWWWW"));
    m_ctrl.PaintCellText(1, 1, 0x0000FF, true);
    m_ctrl.resize(400, 300);
    m_ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_ctrl));
    const QImage image = m_ctrl.viewport()->grab().toImage();
    const QRect stripeCell = m_ctrl.visualRect(m_ctrl.Model()->index(1, 2));
    // Cell (1, 2) is empty, so its centre pixel shows the stripe colour.
    EXPECT_EQ(image.pixelColor(stripeCell.center()), stripe);
    EXPECT_EQ(image.pixelColor(m_ctrl.visualRect(m_ctrl.Model()->index(3, 2)).center()), pink);
    const QRect textCell = m_ctrl.visualRect(m_ctrl.Model()->index(1, 1));
    bool redFound = false;
    // Any strongly red pixel counts, because antialiasing blends the edges of the glyphs with the
    // background.
    for (int x = textCell.left(); x <= textCell.right() && !redFound; ++x) {
        for (int y = textCell.top(); y <= textCell.bottom() && !redFound; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            redFound = pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
        }
    }
    EXPECT_TRUE(redFound) << "the red text colour is painted";
}

// Sets the C library's and Qt's default locale to German for the scope: a decimal comma and a
// dot as thousands separator. Without an installed German locale, one is compiled into a
// temporary folder.
class GermanLocale {
public:
    // Keeps Qt's default locale so the destructor can restore it.
    GermanLocale() : m_qtLocale(QLocale())
    {
        // Calling setlocale with nullptr only reads the current LC_NUMERIC name. Copying it into a
        // std::string keeps it valid after the later setlocale calls.
        m_cNumeric = std::setlocale(LC_NUMERIC, nullptr);
        // Qt's default locale turns German whether or not the C library has a German locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_active = Set();
        // Falls back to compiling a locale only when the installed names failed and the temporary
        // folder exists.
        if (!m_active && m_dir.isValid()) {
            QProcess localedef;
            // localedef builds de_DE with UTF-8 into the temporary folder under the name
            // de_DE.UTF-8, the first name Set tries.
            localedef.start(QStringLiteral("localedef"),
                            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                             QStringLiteral("UTF-8"), m_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
            // Waits up to 60 seconds. The environment is changed only when the build succeeded.
            if (localedef.waitForFinished(60000) && localedef.exitCode() == 0) {
                m_oldLocPath = qgetenv("LOCPATH");
                m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
                // The GNU C library looks up compiled locales in LOCPATH, so the retry of Set can
                // find the new one.
                qputenv("LOCPATH", m_dir.path().toLocal8Bit());
                m_setLocPath = true;
                m_active = Set();
            }
        }
    }
    // The C and Qt locales go back first. LOCPATH is touched only when this object set it. The
    // temporary folder is removed after the body runs, when the members are destroyed.
    ~GermanLocale()
    {
        std::setlocale(LC_NUMERIC, m_cNumeric.c_str());
        QLocale::setDefault(m_qtLocale);
        if (m_setLocPath) {
            if (m_hadLocPath)
                qputenv("LOCPATH", m_oldLocPath);
            else
                qunsetenv("LOCPATH");
        }
    }
    // A copy would restore the locales and LOCPATH a second time.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // True when the C library formats numbers the German way.
    bool CActive() const { return m_active; }

private:
    // Tries the usual spellings of the German locale name and stops at the first one setlocale
    // accepts.
    static bool Set()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name))
                return true;
        }
        return false;
    }

    QLocale m_qtLocale;
    std::string m_cNumeric;
    // Lives as long as the object, so the compiled locale stays on disk while LOCPATH points to
    // it.
    QTemporaryDir m_dir;
    QByteArray m_oldLocPath;
    bool m_hadLocPath = false;
    // Tells the destructor whether LOCPATH is this object's to restore.
    bool m_setLocPath = false;
    bool m_active = false;
};

TEST_F(ReportCtrlTest, PutCellNumberIgnoresTheUserLocale)
{
    // One row and three columns, so (0, 1) is a valid cell and row 1 and column 3 are not.
    Build({QStringLiteral("row")});
    const GermanLocale german;
    if (german.CActive()) {
        // The fixture really switches printf to a decimal comma.
        char buffer[32];
        // When the C locale really switched, printf itself writes a decimal comma. The dots
        // expected below therefore come from the control, not from the locale.
        std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
        ASSERT_STREQ(buffer, "1,50");
    }
    ASSERT_EQ(QLocale().toString(1.5, 'f', 2), QStringLiteral("1,50"));

    // A negative decimals value prints up to six decimals and drops trailing zeros and a bare
    // point. For example 0.1234567 gives 0.123457 and 1234567.0 gives 1234567, with no exponent. A
    // value of -5 acts like -1.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, -1, "12.5"},
        {3.0, -1, "3"},
        {100.0, -1, "100"},
        {0.0, -1, "0"},
        {0.1234567, -1, "0.123457"},
        {-2.25, -1, "-2.25"},
        {1234567.0, -1, "1234567"},
        {1.5, 2, "1.50"},
        {1234.567, 2, "1234.57"},
        {3.0, 3, "3.000"},
        {10.0, -5, "10"},
        // Exact ties round to even, as printf does.
        {2.5, 0, "2"},
        {1.125, 2, "1.12"},
        {0.375, 2, "0.38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_TRUE(m_ctrl.PutCellNumber(0, 1, c.value, c.decimals));
        EXPECT_EQ(m_ctrl.CellText(0, 1).toStdString(), c.text);
    }
    // Row 1 does not exist, and in the next line column 3 does not exist; both calls return false.
    EXPECT_FALSE(m_ctrl.PutCellNumber(1, 0, 1.0, 2));
    EXPECT_FALSE(m_ctrl.PutCellNumber(0, 3, 1.0, 2));
    // The skip comes last so that every check above still runs against Qt's German default.
    if (!german.CActive())
        GTEST_SKIP() << "no German C locale (localedef failed): only Qt's default locale was German";
}

TEST_F(ReportCtrlTest, ColumnsAndCellsWithInvalidIndexes)
{
    // With no columns, no row can be inserted.
    EXPECT_EQ(m_ctrl.InsertRow(0, QStringLiteral("no columns")), -1);
    EXPECT_EQ(m_ctrl.AddColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 120), 0);
    // An index past the end appends the column, here at index 1.
    EXPECT_EQ(m_ctrl.AddColumn(5, QStringLiteral("Size"), Qt::AlignRight), 1) << "appended";
    EXPECT_EQ(m_ctrl.AddColumn(-1, QStringLiteral("Bad")), -1);
    ASSERT_EQ(m_ctrl.ColumnCount(), 2);
    EXPECT_EQ(m_ctrl.header()->sectionSize(0), 120);
    const ColumnRecord name = m_ctrl.ColumnRecordAt(0).value();
    EXPECT_TRUE(name.shown);
    EXPECT_EQ(name.width, 120);
    // A column that was never hidden has no remembered position, which reads -1.
    EXPECT_EQ(name.restorePosition, -1);
    // A column added without a width records a width of 0.
    EXPECT_EQ(m_ctrl.ColumnRecordAt(1).value().width, 0);
    EXPECT_FALSE(m_ctrl.ColumnRecordAt(2).has_value());
    EXPECT_FALSE(m_ctrl.IsColumnShown(-1));
    EXPECT_EQ(Role(0, 1, Qt::TextAlignmentRole), QVariant());
    // The header combines the column's right alignment with vertical centring.
    EXPECT_EQ(m_ctrl.Model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // Rows: out-of-range indexes append.
    EXPECT_EQ(m_ctrl.InsertRow(-3, QStringLiteral("b")), 0);
    // The third argument becomes the image of cell 0. Rows inserted without one read -1.
    EXPECT_EQ(m_ctrl.InsertRow(0, QStringLiteral("a"), 2), 0);
    EXPECT_EQ(m_ctrl.InsertRow(99, QStringLiteral("c")), 2);
    EXPECT_EQ(Column0(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(m_ctrl.CellImage(0, 0), 2);
    EXPECT_EQ(m_ctrl.CellImage(1, 0), -1);
    EXPECT_EQ(m_ctrl.CellImage(3, 0), -1);
    // Cells take their column's alignment, with vertical centring added.
    EXPECT_EQ(Role(1, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    EXPECT_FALSE(m_ctrl.PutCellText(3, 0, QStringLiteral("x")));
    EXPECT_FALSE(m_ctrl.PutCellText(0, 2, QStringLiteral("x")));
    EXPECT_FALSE(m_ctrl.PutCellImage(0, -1, 1));
    EXPECT_EQ(m_ctrl.CellText(-1, 0), QString());
    // Row 3 does not exist, so nothing is attached.
    m_ctrl.AttachRowData(3, 1);
    EXPECT_EQ(m_ctrl.RowData(3), nullptr);
    EXPECT_EQ(m_ctrl.RowData(-1), nullptr);
    // Row 0 never had data attached, so the typed read finds none.
    EXPECT_EQ(m_ctrl.RowData<int>(0), nullptr);

    // A column inserted in the middle gives every row a plain cell there and shifts the rest.
    m_ctrl.PutCellText(2, 1, QStringLiteral("size"));
    m_ctrl.PaintCellBack(-1, 1, 0x00FF00, false);
    // The new column at 1 pushes Size to 2. The cell text and green background painted in column 1
    // move with it, and the new cells have neither.
    EXPECT_EQ(m_ctrl.AddColumn(1, QStringLiteral("Path")), 1);
    EXPECT_EQ(m_ctrl.ColumnRecords().size(), 3);
    EXPECT_EQ(m_ctrl.CellText(2, 2), QStringLiteral("size"));
    EXPECT_EQ(m_ctrl.CellText(2, 1), QString());
    EXPECT_EQ(m_ctrl.CellImage(0, 0), 2);
    EXPECT_EQ(m_ctrl.CellImage(0, 1), -1);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(Role(row, 1, Qt::BackgroundRole).isValid()) << row;
        EXPECT_EQ(ColourOf(row, 2, Qt::BackgroundRole), QColor(0, 255, 0)) << row;
    }

    // A selected row stays selected when a column is inserted in front of the others.
    ASSERT_TRUE(m_ctrl.ApplyRowStateFlags(1, RS_SELECTED));
    EXPECT_EQ(m_ctrl.AddColumn(0, QStringLiteral("First")), 0);
    EXPECT_EQ(RowsWith(RS_SELECTED), (std::vector<int>{1}));
}

QIcon SolidIcon(const QColor& colour)
{
    // A solid 16 by 16 pixmap makes its colour easy to find in a screen grab.
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

TEST_F(ReportCtrlTest, HeaderImagesAndClicks)
{
    Build({QStringLiteral("a")});
    const QColor green(0, 200, 0);
    // Image 0 is white and image 1 is green, so a green pixel can only come from image 1.
    m_ctrl.SetSmallImages({SolidIcon(Qt::white), SolidIcon(green)});

    // Without images of its own the header takes the small images.
    EXPECT_TRUE(m_ctrl.SetHeaderIcon(0, 1, false));
    EXPECT_TRUE(m_ctrl.SetHeaderIcon(2, 1, true));
    // Column 3 does not exist among three columns.
    EXPECT_FALSE(m_ctrl.SetHeaderIcon(3, 1, true));
    QAbstractItemModel* model = m_ctrl.Model();
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, ReportModel::HeaderIconRightRole).value<QIcon>().isNull());
    EXPECT_FALSE(model->headerData(2, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());

    // At 120 pixels, each section's two ends are far enough apart to tell the left image from the
    // right one.
    m_ctrl.header()->resizeSection(0, 120);
    m_ctrl.header()->resizeSection(2, 120);
    m_ctrl.resize(500, 200);
    m_ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_ctrl));
    QHeaderView* header = m_ctrl.header();

    // The right-hand image is painted at the right end of its section, the left-hand one at the
    // left end.
    const QImage image = header->viewport()->grab().toImage();
    // Scans one line of pixels at mid height, from `from` to `to` pixels into the section.
    const auto greenIn = [&](int section, int from, int to) {
        const int left = header->sectionViewportPosition(section);
        for (int x = left + from; x < left + to; ++x) {
            if (image.pixelColor(x, image.height() / 2) == green)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(greenIn(0, 90, 120));
    EXPECT_FALSE(greenIn(0, 0, 60));
    EXPECT_TRUE(greenIn(2, 0, 30));
    EXPECT_FALSE(greenIn(2, 60, 120));

    // Clicks reach the owner only while the header is clickable.
    QSignalSpy clicks(&m_ctrl, &CReportCtrl::columnClicked);
    const QPoint inSection1(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inSection1);
    // The header is not clickable by default, so the click gives no signal.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(m_ctrl.SetHeaderClickable(true));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inSection1);
    ASSERT_EQ(clicks.count(), 1);
    // The signal carries the index of the clicked section.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    m_ctrl.setHeaderHidden(true);
    // Once the header is hidden, it cannot be made clickable.
    EXPECT_FALSE(m_ctrl.SetHeaderClickable(true));
}

TEST_F(ReportCtrlTest, ModelStaysConsistentThroughInsertsMovesAndRemovals)
{
    // The tester is attached before any rows exist, so it checks every change below. In Fatal
    // mode, any inconsistency ends the test at once.
    QAbstractItemModelTester tester(m_ctrl.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Build({QStringLiteral("a"), QStringLiteral("b")});
    m_ctrl.SetSmallImages({SolidIcon(Qt::red)});
    m_ctrl.SetListExStyle(LES_CHECKBOXES | LES_HEADERDRAGDROP);

    QList<QStringList> batch;
    for (int i = 0; i < 50; ++i)
        batch.append(
            {QStringLiteral("n%1").arg(i), QStringLiteral("p%1").arg(i), QStringLiteral("t"), QStringLiteral("extra")});
    // InsertRows returns the index of the first new row. An empty batch returns -1.
    EXPECT_EQ(m_ctrl.InsertRows(1, batch), 1);
    EXPECT_EQ(m_ctrl.InsertRows(0, {}), -1);
    EXPECT_EQ(m_ctrl.RowCount(), 52);
    EXPECT_EQ(m_ctrl.CellText(1, 1), QStringLiteral("p0"));
    // The 50 rows go in at 1, which pushes b from 1 to 51.
    EXPECT_EQ(m_ctrl.CellText(51, 0), QStringLiteral("b"));
    m_ctrl.InsertRow(10, QStringLiteral("mid"), 0);
    m_ctrl.AddColumn(1, QStringLiteral("inserted"));

    // A row that stays put shifts with the rows moved across it.
    const QPersistentModelIndex tracked = m_ctrl.Model()->index(20, 0);
    // Moving row 10 down to 40 passes across row 20, so the tracked row shifts up to 19.
    m_ctrl.RelocateRow(10, 40);
    EXPECT_EQ(tracked.row(), 19);
    m_ctrl.RowToTop(40);
    EXPECT_EQ(tracked.row(), 20);
    m_ctrl.RowToBottom(5);
    m_ctrl.ShiftRow(20, -3);
    // mid went to 40 and then to the top. The last two moves never touch row 0.
    EXPECT_EQ(m_ctrl.CellText(0, 0), QStringLiteral("mid"));

    m_ctrl.ApplyToMatchingRows(RS_ANY, RS_CHECKED);
    // Every row is checked and then inverted, so every row ends unchecked.
    m_ctrl.InvertRows(INVERT_CHECKS);
    // The list has 53 rows, so selecting every third row from 0 selects 18 of them.
    for (int row = 0; row < m_ctrl.RowCount(); row += 3)
        m_ctrl.ApplyRowStateFlags(row, RS_SELECTED);
    m_ctrl.RepaintStripes(true);
    m_ctrl.PaintCellText(-1, 0, 0x0000FF, true);
    m_ctrl.SetHeaderIcon(0, 0, false);
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(RS_SELECTED), 18);
    EXPECT_TRUE(m_ctrl.RemoveRow(0, true));
    // Of the 53 rows, 18 selected rows went first and row 0 next, which leaves 34.
    EXPECT_EQ(m_ctrl.RemoveRowsMatching(RS_ANY), 34);
    EXPECT_FALSE(tracked.isValid());
    // The columns remain, so a row can be inserted again after the list was emptied.
    m_ctrl.InsertRow(0, QStringLiteral("again"));
    EXPECT_EQ(m_ctrl.RowCount(), 1);
}

TEST_F(ReportCtrlTest, FitColumnAndSortKeys)
{
    Build({QStringLiteral("a fairly long name that needs room"), QStringLiteral("b")});
    // Narrows column 0 so that the fit must widen it.
    m_ctrl.header()->resizeSection(0, 20);
    EXPECT_TRUE(m_ctrl.FitColumn(0, false));
    EXPECT_GT(m_ctrl.header()->sectionSize(0), 100);
    m_ctrl.header()->hideSection(2);
    // Fitting every column with -1 leaves the hidden column 2 hidden.
    EXPECT_TRUE(m_ctrl.FitColumn(-1, true));
    EXPECT_TRUE(m_ctrl.header()->isSectionHidden(2));
    EXPECT_FALSE(m_ctrl.FitColumn(3, false));
    // Only -1 means every column; -2 fails.
    EXPECT_FALSE(m_ctrl.FitColumn(-2, false));

    // At most six keys and no column twice.
    m_ctrl.SetSortKeys({{3, 1}, {3, 0}, {1, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}});
    QList<int> columns;
    for (const ColumnSortInfo& key : m_ctrl.SortKeys())
        columns << key.column;
    EXPECT_EQ(columns, (QList<int>{3, 1, 4, 5, 6, 7}));
    EXPECT_EQ(m_ctrl.SortKeys().front().ascending, 1);
}

} // namespace

namespace {

TEST(ReportCellText, BytesOfANameThatIsNotUtf8ShowAsReplacementCharactersAndStayInTheCell)
{
    CReportCtrl ctrl;
    ctrl.AddColumn(0, QStringLiteral("Name"));
    // The bytes of this name are not valid UTF-8.
    const QString name = DecodeFileName(QByteArray("caf\xE9.ogg"));
    ASSERT_EQ(ctrl.InsertRow(0, name), 0);
    EXPECT_EQ(ctrl.CellText(0, 0), name); // the path is built from it: its bytes stay
    // The view shows U+FFFD in place of the byte that cannot be decoded, while CellText returns
    // the decoded string unchanged.
    EXPECT_EQ(ctrl.Model()->index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("caf\uFFFD.ogg"));
}

} // namespace
