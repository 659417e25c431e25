// The tips of the empty report list: shown only while the list has no rows and tips are on,
// centred across the viewport below the header from one line above the middle, wrapped and never
// cut off, centred again after a resize or a horizontal scroll, and chosen by the clock at paint
// time in six-second slots that cycle through the ten tips.

#include "reportctrl/ReportCtrl.h"
#include "reportctrl/ReportTips.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::milliseconds;

// The bounding box of the tip's blue text in a picture of the viewport (empty when none shows).
QRect TipBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - c.red() > 60 && c.blue() - c.green() > 60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class ReportTipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ctrl.AddColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 200);
        m_ctrl.AddColumn(1, QStringLiteral("Path"), Qt::AlignLeft, 200);
        m_ctrl.SetTipClock([this] { return m_now; });
        m_ctrl.SetShowTips(true);
        m_ctrl.resize(460, 300);
        m_ctrl.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_ctrl));
    }

    QImage Viewport() { return m_ctrl.viewport()->grab().toImage(); }

    // Checks that the tip shows centred and whole, starting one line above the middle.
    void ExpectCentredTip()
    {
        const QImage image = Viewport();
        const QRect box = TipBox(image);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.center().x(), image.width() / 2, 3);
        const int lineTop = image.height() / 2 - QFontMetrics(ReportTips::TipFont()).height();
        EXPECT_GE(box.top(), lineTop);
        EXPECT_LT(box.top(), lineTop + QFontMetrics(ReportTips::TipFont()).height() / 2);
        EXPECT_GT(box.left(), 0);
        EXPECT_LT(box.right(), image.width() - 1);
        EXPECT_LT(box.bottom(), image.height() - 1);
    }

    milliseconds m_now{0};
    CReportCtrl m_ctrl;
};

TEST_F(ReportTipsTest, ShownOnlyInAnEmptyListCentredAndWhole)
{
    ExpectCentredTip();
    // Below the header: the viewport starts under it.
    EXPECT_GE(m_ctrl.viewport()->geometry().top(), m_ctrl.header()->geometry().bottom());

    // The longest tip wraps in a narrow list and stays whole; a resize centres it again.
    m_now = milliseconds(4 * 6000);
    m_ctrl.resize(300, 300);
    QCoreApplication::processEvents();
    ExpectCentredTip();
    EXPECT_GT(TipBox(Viewport()).height(), 2 * QFontMetrics(ReportTips::TipFont()).height());

    // For review: the empty list with that tip.
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(m_ctrl.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/report-empty-tip.png")));

    // Scrolled sideways (the columns are wider than the list) the tip stays in the middle of what
    // shows.
    ASSERT_GT(m_ctrl.horizontalScrollBar()->maximum(), 0);
    m_ctrl.horizontalScrollBar()->setValue(m_ctrl.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ExpectCentredTip();

    // No tip with a row, or with tips off.
    m_ctrl.InsertRow(0, QStringLiteral("a.ogg"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(TipBox(Viewport()).isEmpty());
    m_ctrl.RemoveRowsMatching(RS_ANY);
    QCoreApplication::processEvents();
    EXPECT_FALSE(TipBox(Viewport()).isEmpty());
    m_ctrl.SetShowTips(false);
    EXPECT_TRUE(TipBox(Viewport()).isEmpty());
}

TEST_F(ReportTipsTest, TheClockAtPaintTimePicksTheTip)
{
    // What tip `index` looks like in this viewport.
    const auto expected = [this](int index) {
        QImage image(m_ctrl.viewport()->size() * m_ctrl.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(m_ctrl.devicePixelRatio());
        image.fill(m_ctrl.viewport()->palette().color(QPalette::Base));
        QPainter painter(&image);
        ReportTips::PaintTip(painter, m_ctrl.viewport()->rect(), index);
        painter.end();
        return image;
    };
    const struct {
        qint64 ms;
        int tip;
    } cases[] = {
        {0, 0}, {5999, 0}, {6000, 1}, {12000, 2}, {54000, 9}, {59999, 9}, {60000, 0}, {13 * 6000 + 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        m_now = milliseconds(c.ms);
        EXPECT_EQ(ReportTips::TipIndexAt(m_now), c.tip);
        EXPECT_EQ(Viewport().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected(c.tip));
    }
}

} // namespace
