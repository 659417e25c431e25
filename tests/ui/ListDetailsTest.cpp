// Details of the file list's look: one row height whatever columns are in view, default column
// widths that fit their headings and usual values, the Path column elided in the middle, and
// every sort key shown in the header.

#include "FileListFixture.h"
#include "reportctrl/ReportDelegate.h"
#include "reportctrl/ReportHeader.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

using qvtest::FileListHarness;

namespace {

std::vector<ProbedRow> Rows(const QString& folder, int count)
{
    std::vector<ProbedRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(ProbedRow{folder + QStringLiteral("/%1.ogg").arg(i), AudioFileInfo{}, {}});
    return rows;
}

} // namespace

// Rows added while the list is scrolled right, away from the Name column and its images, are as
// high as rows added with it in view, and an image fits them.
TEST(ListDetailsTest, OneRowHeightWhateverIsInView)
{
    FileListHarness h;
    h.Window().resize(400, 300);
    h.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.Window()));
    h.fileList->Rows().AddRows(Rows(QStringLiteral("/music"), 3));
    const int height = h.list->visualRect(h.list->model()->index(0, 0)).height();
    EXPECT_GE(height, h.list->iconSize().height() + 2);

    h.fileList->Rows().Clear();
    h.list->horizontalScrollBar()->setValue(h.list->horizontalScrollBar()->maximum());
    ASSERT_GT(h.list->horizontalScrollBar()->value(), h.list->header()->sectionSize(FLC_NAME));
    h.fileList->Rows().AddRows(Rows(QStringLiteral("/music"), 3));
    QCoreApplication::processEvents();
    const QModelIndex inView = h.list->model()->index(0, FLC_BITRATE);
    EXPECT_EQ(h.list->visualRect(inView).height(), height);
}

// Without a saved layout each column is as wide as its heading (with the sort image and a key's
// place) and its usual values need.
TEST(ListDetailsTest, DefaultWidthsFitHeadingsAndValues)
{
    FileListHarness h;
    const QFontMetrics metrics(h.list->font());
    const int icon = h.list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, h.list);
    const struct {
        int column;
        const char* value;
    } cases[] = {{FLC_TAG, "Vorbis Comment"},
                 {FLC_LAST_MODIFIED, "2024/12/31 23:59:59"},
                 {FLC_CHANNEL, "2 (Stereo)"},
                 {FLC_ALBUM_ARTIST, ""},
                 {FLC_FREQUENCY, "48000 Hz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const int width = h.list->header()->sectionSize(c.column);
        const QString heading = h.list->model()->headerData(c.column, Qt::Horizontal).toString();
        EXPECT_GT(width, metrics.horizontalAdvance(heading) + icon);
        EXPECT_GT(width, metrics.horizontalAdvance(QString::fromLatin1(c.value)));
    }
}

// A Path too long for its column keeps its start and its end: it is elided in the middle; the
// other columns at the right.
TEST(ListDetailsTest, PathElidesInTheMiddle)
{
    FileListHarness h;
    h.fileList->Rows().AddRows(Rows(QStringLiteral("/home/someone/Music/a long collection/Disc 2"), 1));
    auto* delegate = dynamic_cast<ReportDelegate*>(h.list->itemDelegate());
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->ColumnElideMode(FLC_PATH), Qt::ElideMiddle);
    EXPECT_EQ(delegate->ColumnElideMode(FLC_NAME), Qt::ElideRight);
}

// The header shows every sort key: the first by its direction's image (the owner's), the others
// by their place among the keys, which follows the header clicks.
TEST(ListDetailsTest, TheHeaderShowsEverySortKey)
{
    FileListHarness h;
    auto* header = dynamic_cast<ReportHeader*>(h.list->header());
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isSortIndicatorShown());
    h.list->SetSortKeys({{FLC_ARTIST, 1}, {FLC_ALBUM, 0}, {FLC_TRACK, 1}});
    EXPECT_EQ(header->SortRank(FLC_ARTIST), 1);
    EXPECT_EQ(header->SortRank(FLC_ALBUM), 2);
    EXPECT_EQ(header->SortRank(FLC_TRACK), 3);
    EXPECT_EQ(header->SortRank(FLC_NAME), 0);
    h.list->ClickColumn(FLC_NAME);
    EXPECT_EQ(header->SortRank(FLC_NAME), 1);
    EXPECT_EQ(header->SortRank(FLC_ARTIST), 2);
    EXPECT_EQ(header->SortRank(FLC_TRACK), 4);

    h.Window().resize(1400, 300);
    h.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.Window()));
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(h.list->header()->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/filelist-header-keys.png")));
}
