// CReportCtrl sorting: the order of each kind of the file list's columns, columns sorted by the
// owner's values, the sort keys a header click leaves, secondary keys in the primary key's
// direction, the sorted notice, and rows keeping their record, texts, colours, images, marks,
// selection and focus through a sort.

#include "FileListHeadings.h"
#include "reportctrl/ReportCtrl.h"
#include "reportctrl/ReportSort.h"

#include "filelist/AudioFileInfo.h"
#include "filelist/FileListRows.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

// Read once for the whole file. The fixture makes one column per heading in this order, so the
// column numbers used below (4, 7, 8, 12 to 17) only mean what the cases say while this list keeps
// its order.
const QStringList kHeadings = FileListHeadings();

// The file list's 18 columns and rules; each row has a label in column 0 and, when given, a
// record.
class ReportSortTest : public ::testing::Test {
protected:
    // Every test starts with the file list's full set of columns, 60 pixels wide each, and with
    // rows only where a test adds them.
    ReportSortTest()
    {
        for (int c = 0; c < kHeadings.size(); ++c)
            m_ctrl.AddColumn(c, kHeadings.at(c), Qt::AlignLeft, 60);
        // Gives the columns the file list's sort rules. EachColumnSortsByItsOwnRule checks these
        // rules one column at a time.
        ApplyFileListRules(m_ctrl);
        m_ctrl.SetHeaderClickable(true);
        // Column 0 ascending is the only starting key. HeaderClicksKeepUpToSixKeys counts on it
        // trailing each key list until a seventh clicked column pushes it out.
        m_ctrl.SetSortKeys({{0, 1}});
    }

    // Appends at RowCount(), so row i of a case table is also its label "i" before the sort. A
    // column of 0 would overwrite that label with the text.
    int AddRow(const QString& label, int column, const QString& text, const AudioFileInfo* info = nullptr)
    {
        // The label goes into column 0, which Labels() reads back after a sort.
        const int row = m_ctrl.InsertRow(m_ctrl.RowCount(), label);
        m_ctrl.PutCellText(row, column, text);
        if (info)
            m_ctrl.AttachRowData(row, *info);
        return row;
    }

    // The labels in row order, joined by spaces (readable in failure messages).
    std::string Labels() const
    {
        QStringList labels;
        for (int row = 0; row < m_ctrl.RowCount(); ++row)
            labels << m_ctrl.CellText(row, 0);
        return labels.join(u' ').toStdString();
    }

    // Sorts the whole list, first row to last, by the given keys. With no rows the range is 0 to
    // -1.
    void Sort(const QList<ColumnSortInfo>& keys)
    {
        m_ctrl.SetSortKeys(keys);
        m_ctrl.SortRows(0, m_ctrl.RowCount() - 1, false);
    }

    CReportCtrl m_ctrl;
};

// Both values are narrowed to std::uint8_t, so numbers above 255 would wrap. The cases stay well
// below that.
AudioFileInfo Track(int number, int total)
{
    AudioFileInfo info;
    info.trackNumber = std::uint8_t(number);
    info.trackTotal = std::uint8_t(total);
    return info;
}

TEST_F(ReportSortTest, EachColumnSortsByItsOwnRule)
{
    // A column's text paired with the record whose field that column's numeric rule reads.
    struct Cell {
        QString text;
        AudioFileInfo info;
    };
    // Each helper sets one field of an otherwise default record, so only the field under test can
    // decide the order.
    const auto sized = [](double mb) {
        AudioFileInfo i;
        i.sizeMB = mb;
        return i;
    };
    const auto rate = [](unsigned hz) {
        AudioFileInfo i;
        i.sampleRate = hz;
        return i;
    };
    const auto channels = [](unsigned n) {
        AudioFileInfo i;
        i.channels = n;
        return i;
    };
    const auto kbps = [](int n) {
        AudioFileInfo i;
        i.bitrateKbps = n;
        return i;
    };
    const auto seconds = [](double s) {
        AudioFileInfo i;
        i.durationSeconds = s;
        return i;
    };
    // A default record for the columns that sort by text, where the record must not matter.
    const AudioFileInfo none;
    // The texts of the numeric columns are chosen so that a text order would differ.
    const struct {
        const char* what;
        int column;
        bool ascending;
        std::vector<Cell> cells; // row i is labelled "i"
        const char* expected;    // labels in sorted order
    } cases[] = {
        {"track number, total breaks ties",
         7,
         true,
         {{"10/12", Track(10, 12)}, {"2/12", Track(2, 12)}, {"2/3", Track(2, 3)}, {"1", Track(1, 0)}},
         "3 2 1 0"},
        {"track descending",
         7,
         false,
         {{"10/12", Track(10, 12)}, {"2/12", Track(2, 12)}, {"2/3", Track(2, 3)}, {"1", Track(1, 0)}},
         "0 1 2 3"},
        {"size", 12, true, {{"10.5", sized(10.5)}, {"9.25", sized(9.25)}, {"100", sized(100)}}, "1 0 2"},
        {"frequency", 15, true, {{"44100", rate(44100)}, {"8000", rate(8000)}, {"22050", rate(22050)}}, "1 2 0"},
        {"channel", 16, true, {{"10", channels(10)}, {"2", channels(2)}, {"1", channels(1)}}, "2 1 0"},
        {"bitrate", 17, true, {{"96", kbps(96)}, {"320", kbps(320)}, {"128", kbps(128)}}, "0 2 1"},
        {"duration by text",
         14,
         true,
         {{"9:59", seconds(599)}, {"10:00", seconds(600)}, {"1:00:00", seconds(3600)}},
         "1 2 0"},
        {"last modified by text", 13, true, {{"9/1/2024", none}, {"10/1/2024", none}, {"1/2/2025", none}}, "2 1 0"},
        {"capitals before small letters",
         4,
         true,
         {{"beta", none}, {"Zeta", none}, {"alpha", none}, {"Alpha", none}},
         "3 1 2 0"},
        {"shorter prefix first", 8, true, {{"Abc", none}, {"Ab", none}, {"Abcd", none}, {"A", none}}, "3 1 0 2"},
        {"UTF-8 byte order beyond ASCII",
         8,
         true,
         {{QString::fromUtf8("\U0001F600"), none},
          {QString::fromUtf8("\uFF21"), none},
          {QString::fromUtf8("\u00E9"), none},
          {"z", none}},
         "3 2 1 0"},
    };
    // The track case shows the rule. By number the order is 1, 2/3, 2/12, 10/12, giving "3 2 1 0",
    // because total 3 beats 12 when the numbers tie. A text order would have put "10/12" second.
    // In the last case the UTF-8 lead bytes of z, é, the fullwidth A and the emoji rise in that
    // order, whereas UTF-16 code units would rank the emoji's surrogate before the fullwidth A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears every row between cases, so each case starts from an empty list with labels from
        // 0.
        m_ctrl.RemoveRowsMatching(RS_ANY);
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            AddRow(QString::number(i), c.column, c.cells[i].text, &c.cells[i].info);
        // ColumnSortInfo takes the direction as 1 for ascending and 0 for descending.
        Sort({{c.column, c.ascending ? 1 : 0}});
        EXPECT_EQ(Labels(), c.expected);
    }
}

TEST(ReportSortCompare, RowsWithoutRecordComeFirstInNumericColumns)
{
    AudioFileInfo info;
    info.sampleRate = 8000;
    const ColumnSortNumbers numbers = FileListSortNumbers();
    // The first member holds the record; the frequency row has one and the other is left empty.
    // The cells are sized to the file list's 18 columns.
    RowRecord with{info, std::vector<ReportCell>(18), {}, false};
    RowRecord without{{}, std::vector<ReportCell>(18), {}, false};
    // Column 15 is the frequency. A row with no record ranks below a row with any number, and two
    // rows without records tie at 0.
    EXPECT_EQ(CompareRowsByColumn(without, with, 15, numbers), -1);
    EXPECT_EQ(CompareRowsByColumn(with, without, 15, numbers), 1);
    EXPECT_EQ(CompareRowsByColumn(without, without, 15, numbers), 0);
}

// Any owner's values: a numeric column sorts by the numbers of the rows' values, rows without a
// value (or with a value of another type) first; a column without numbers sorts by its texts.
TEST(ReportSortValues, NumericColumnsSortByTheOwnersNumbers)
{
    CReportCtrl list;
    list.AddColumn(0, QStringLiteral("Label"));
    list.AddColumn(1, QStringLiteral("Count"));
    // Column 1 takes its number from an int value. The std::any holding nothing and the one
    // holding a QString both give no number.
    list.SetColumnSortNumber<int>(1, [](int count) { return count; });
    list.SetHeaderClickable(true);
    const struct {
        const char* label;
        const char* text;
        std::any value;
    } rows[] = {
        {"ten", "10", 10}, {"nine", "9", 9}, {"none", "x", {}}, {"other", "s", QStringLiteral("text")}, {"two", "2", 2},
    };
    for (const auto& r : rows) {
        const int row = list.InsertRow(list.RowCount(), QLatin1String(r.label));
        list.PutCellText(row, 1, QLatin1String(r.text));
        list.AttachRowData(row, r.value);
    }
    const auto labels = [&list] {
        QStringList texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts << list.CellText(row, 0);
        return texts.join(u' ').toStdString();
    };
    // "none" and "other" have no number: first, in the order of their texts ("s" before "x").
    list.ClickColumn(1);
    EXPECT_EQ(labels(), "other none two nine ten");
    // The second click reverses the whole order, so the rows without numbers move to the end.
    list.ClickColumn(1);
    EXPECT_EQ(labels(), "ten nine two none other");
    // A default RowSortNumber takes column 1's numbers away. The same ascending key then compares
    // every row by text, including the rows that hold ints.
    list.SetColumnSortNumber(1, RowSortNumber());
    list.SetSortKeys({{1, 1}});
    list.SortRows(0, list.RowCount() - 1, false);
    EXPECT_EQ(labels(), "ten two nine other none"); // "10" "2" "9" "s" "x"
}

TEST_F(ReportSortTest, HeaderClicksKeepUpToSixKeys)
{
    // Three rows with "0", "1" and "2" in column 4 give the real header click something to
    // reorder.
    for (int i = 0; i < 3; ++i)
        AddRow(QString::number(i), 4, QString::number(i));
    using Keys = QList<ColumnSortInfo>;
    // Renders keys as "4+ 0+ " so a failure shows the whole key list, not just the first
    // difference.
    const auto toString = [](const Keys& keys) {
        std::string s;
        for (const ColumnSortInfo& k : keys)
            s += std::to_string(k.column) + (k.ascending ? "+ " : "- ");
        return s;
    };
    const struct {
        int click;
        Keys expected;
    } steps[] = {
        {4, {{4, 1}, {0, 1}}}, // a new column starts ascending
        {4, {{4, 0}, {0, 1}}}, // the primary column reverses
        {6, {{6, 1}, {4, 0}, {0, 1}}},
        {6, {{6, 0}, {4, 0}, {0, 1}}},
        {4, {{4, 0}, {6, 0}, {0, 1}}}, // a remembered column keeps its direction
        {8, {{8, 1}, {4, 0}, {6, 0}, {0, 1}}},
        {9, {{9, 1}, {8, 1}, {4, 0}, {6, 0}, {0, 1}}},
        {10, {{10, 1}, {9, 1}, {8, 1}, {4, 0}, {6, 0}, {0, 1}}},
        {11, {{11, 1}, {10, 1}, {9, 1}, {8, 1}, {4, 0}, {6, 0}}}, // seventh column: 0 dropped
        {0, {{0, 1}, {11, 1}, {10, 1}, {9, 1}, {8, 1}, {4, 0}}},  // forgotten: new again
    };
    for (const auto& step : steps) {
        m_ctrl.ClickColumn(step.click);
        EXPECT_EQ(toString(m_ctrl.SortKeys()), toString(step.expected)) << "after clicking " << step.click;
    }

    // A real click on the header sorts by the clicked column and reports it, after returning.
    m_ctrl.resize(800, 300);
    m_ctrl.show();
    QHeaderView* header = m_ctrl.header();
    // Delivers the notices queued by the ClickColumn calls above, so the spy created next sees
    // only the real click's notice.
    QCoreApplication::processEvents(); // deliver the notices of the clicks above
    QSignalSpy sorted(&m_ctrl, &CReportCtrl::sorted);
    // Clicks 5 pixels inside section 4, halfway down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
    // Before the click the keys end with column 4 descending. Because column 4 is not the primary
    // column, it moves to the front with that direction instead of reversing, which sorts "2 1 0".
    EXPECT_EQ(m_ctrl.SortKeys().front().column, 4);
    EXPECT_EQ(m_ctrl.SortKeys().front().ascending, 0); // its remembered direction
    EXPECT_EQ(Labels(), "2 1 0");
    EXPECT_EQ(header->sortIndicatorSection(), 4);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The notice is queued, so nothing has arrived when the click returns; the wait then delivers
    // it.
    EXPECT_EQ(sorted.count(), 0);
    ASSERT_TRUE(sorted.wait(1000));
    // The notice carries the column and whether it sorted ascending.
    EXPECT_EQ(sorted.at(0).at(0).toInt(), 4);
    EXPECT_FALSE(sorted.at(0).at(1).toBool());
}

TEST_F(ReportSortTest, SecondaryKeysFollowThePrimaryDirection)
{
    const char* rows[][2] = {{"A", "x"}, {"B", "y"}, {"A", "y"}, {"B", "x"}};
    for (const auto& r : rows) {
        // The label joins both letters, such as "Ay". Column 4 gets the first letter and column 6
        // the second.
        const int row = AddRow(QStringLiteral("%1%2").arg(QLatin1String(r[0]), QLatin1String(r[1])), 4,
                               QLatin1String(r[0]));
        m_ctrl.PutCellText(row, 6, QLatin1String(r[1]));
    }
    // The secondary key's own direction is ignored. With 4 descending and 6 marked ascending, the
    // x and y rows still come out descending inside each letter. With 6 ascending first, the
    // letters come out ascending even though column 4 is marked 0.
    const struct {
        QList<ColumnSortInfo> keys;
        const char* expected;
    } cases[] = {
        {{{4, 0}, {6, 1}}, "By Bx Ay Ax"},
        {{{4, 1}, {6, 0}}, "Ax Ay Bx By"},
        {{{6, 1}, {4, 0}}, "Ax Bx Ay By"},
    };
    for (const auto& c : cases) {
        Sort(c.keys);
        EXPECT_EQ(Labels(), c.expected) << c.keys.front().column;
    }
}

TEST_F(ReportSortTest, EmptyListAndSingleRowStillReportTheSort)
{
    AudioFileInfo info;
    // Runs once with no rows, then once with the single row added on the second pass.
    for (int rows = 0; rows < 2; ++rows) {
        SCOPED_TRACE(rows);
        if (rows == 1)
            AddRow(QStringLiteral("only"), 4, QStringLiteral("x"), &info);
        m_ctrl.SetSortKeys({{4, 0}});
        // Sampled on each dataChanged, which the sort emits while repainting. This shows whether
        // ListBusy() is set during the sort and cleared once SortRows returns.
        bool busyWhileRepainting = false;
        bool otherListBusy = false; // the flag is the sorted list's own
        const CReportCtrl other;
        const QMetaObject::Connection watch = QObject::connect(m_ctrl.Model(), &QAbstractItemModel::dataChanged, [&] {
            busyWhileRepainting = m_ctrl.ListBusy();
            otherListBusy = otherListBusy || other.ListBusy();
        });
        QSignalSpy sorted(&m_ctrl, &CReportCtrl::sorted);
        // Even with zero rows, SortRows returns true, sets the header's indicator and queues the
        // notice.
        EXPECT_TRUE(m_ctrl.SortRows(0, m_ctrl.RowCount() - 1, true));
        QObject::disconnect(watch);
        EXPECT_FALSE(m_ctrl.ListBusy());
        EXPECT_EQ(busyWhileRepainting, rows == 1); // an empty list has nothing to repaint
        EXPECT_FALSE(otherListBusy);
        EXPECT_EQ(sorted.count(), 0); // queued
        ASSERT_TRUE(sorted.wait(1000));
        EXPECT_EQ(sorted.at(0).at(0).toInt(), 4);
        EXPECT_FALSE(sorted.at(0).at(1).toBool());
        EXPECT_EQ(m_ctrl.header()->sortIndicatorSection(), 4);
        EXPECT_EQ(m_ctrl.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
}

TEST_F(ReportSortTest, RowsKeepTheirRecordTextsColoursMarksSelectionAndFocus)
{
    // Fatal mode makes any broken model rule during the sort abort the test at once.
    QAbstractItemModelTester tester(m_ctrl.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Turns the check marks on, so RS_CHECKED can be applied and read back per row.
    m_ctrl.SetListExStyle(LES_CHECKBOXES);
    const QStringList artists = {"d", "b", "e", "a", "c"};
    for (int i = 0; i < artists.size(); ++i) {
        AudioFileInfo info;
        info.tags.artist = artists.at(i);
        const int row = AddRow(artists.at(i), 4, artists.at(i), &info);
        m_ctrl.PutCellText(row, 8, QStringLiteral("title ") + artists.at(i));
        // Each row gets its own colour from its starting index: 0x10 for row 0 up to 0x50 for row
        // 4.
        m_ctrl.PaintCellText(row, 8, 0x000010u * std::uint32_t(i + 1), false);
        m_ctrl.PutCellImage(row, 2, i);
    }
    // Marks on b and c, selection on d, a and c (rows 0, 3, 4), focus on e.
    m_ctrl.ApplyRowStateFlags(1, RS_CHECKED);
    m_ctrl.ApplyRowStateFlags(4, RS_CHECKED);
    for (int row : {0, 3, 4})
        m_ctrl.ApplyRowStateFlags(row, RS_SELECTED);
    // Row 2 holds "e".
    m_ctrl.ApplyRowStateFlags(2, RS_FOCUSED);

    Sort({{4, 1}});
    ASSERT_EQ(Labels(), "a b c d e");
    for (int row = 0; row < m_ctrl.RowCount(); ++row) {
        const QString label = m_ctrl.CellText(row, 0);
        SCOPED_TRACE(label.toStdString());
        // The artists are all different, so the label finds the row's starting index, which the
        // image and colour were derived from.
        const int original = int(artists.indexOf(label));
        ASSERT_NE(m_ctrl.RowData<AudioFileInfo>(row), nullptr);
        EXPECT_EQ(m_ctrl.RowData<AudioFileInfo>(row)->tags.artist, label);
        EXPECT_EQ(m_ctrl.CellText(row, 8), QStringLiteral("title ") + label);
        EXPECT_EQ(m_ctrl.CellImage(row, 2), original);
        EXPECT_EQ(m_ctrl.Model()->Row(row)->cells[8].textColour, 0x000010u * std::uint32_t(original + 1));
        const int flags = m_ctrl.RowStateFlags(row);
        EXPECT_EQ((flags & RS_CHECKED) != 0, label == "b" || label == "c");
        EXPECT_EQ((flags & RS_SELECTED) != 0, label == "a" || label == "c" || label == "d");
        EXPECT_EQ((flags & RS_FOCUSED) != 0, label == "e");
    }
    // The sort moves the selection with the rows and neither adds nor drops any.
    EXPECT_EQ(m_ctrl.CountMatchingRows(RS_SELECTED), 3);
}

// Ten thousand rows with half of them selected: sorted by a text and by a numeric column, the
// order is right and the selection still covers the same rows. Timings are in the bench.
TEST_F(ReportSortTest, LargeListSortsWithItsSelection)
{
    constexpr int kRows = 10000;
    QList<QStringList> texts;
    for (int i = 0; i < kRows; ++i) {
        // Eighteen empty texts, one per column; only columns 0 and 8 are filled.
        QStringList row(18);
        row[0] = QString::number(i);
        // 7919 shares no factor with 10000, so the titles are a reordering of 0 to 9999. For
        // example, row 1 is "Title 7919" and row 2 is "Title 5838". The text order then differs
        // from the row order.
        row[8] = QStringLiteral("Title %1").arg((i * 7919) % kRows);
        texts << row;
    }
    m_ctrl.InsertRows(0, texts);
    for (int i = 0; i < kRows; ++i) {
        AudioFileInfo info;
        // The largest product, 9999 × 104729, still fits in int. Since 104729 is odd and does not
        // end in 5, the rates for rows 0 to 9999 are all different.
        info.sampleRate = std::uint32_t((i * 104729) % 50000);
        m_ctrl.AttachRowData(i, info);
        if (i % 2 == 0)
            m_ctrl.ApplyRowStateFlags(i, RS_SELECTED);
    }
    const ColumnSortNumbers numbers = FileListSortNumbers();
    for (const int column : {8, 15}) {
        SCOPED_TRACE(column);
        Sort({{column, 1}});
        // Checks each neighbouring pair with the comparator used for that column. Equal rows may
        // stay in either order, hence at most 0.
        for (int row = 1; row < kRows; ++row) {
            const RowRecord& before = *m_ctrl.Model()->Row(row - 1);
            const RowRecord& here = *m_ctrl.Model()->Row(row);
            ASSERT_LE(CompareRowsByColumn(before, here, column, numbers), 0) << row;
        }
        int selectedEven = 0;
        for (int row = 0; row < kRows; ++row) {
            // The label still holds the starting row number, and only even rows were selected.
            const bool even = m_ctrl.CellText(row, 0).toInt() % 2 == 0;
            const bool selected = (m_ctrl.RowStateFlags(row) & RS_SELECTED) != 0;
            ASSERT_EQ(selected, even) << row;
            selectedEven += selected ? 1 : 0;
        }
        EXPECT_EQ(selectedEven, kRows / 2);
    }
}

} // namespace
