// The report list's info tips: pointing at a cell whose text is cut off shows the whole text as a
// tool tip while LES_INFOTIP is on; a cell whose text fits, or any cell with info tips off, shows
// none. A cell fitted to its text is not cut off; an image beside it can make it so.

#include "reportctrl/ReportCtrl.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const QString kDeepFolder = QStringLiteral(
    "/home/user/Music/Some Artist With A Long Name/An Album Title That Goes On/Disc 1/");

// The tool tip shown after pointing at a cell ("" when none is shown).
QString TipOver(CReportCtrl& list, int row, int column)
{
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    const QPoint at = list.visualRect(list.Model()->index(row, column)).center();
    QHelpEvent event(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ReportInfoTips, CutOffCellsShowTheirWholeText)
{
    CReportCtrl list;
    list.AddColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 300);
    list.AddColumn(1, QStringLiteral("Path"), Qt::AlignLeft, 120);
    list.InsertRows(0, {{QStringLiteral("song.ogg"), kDeepFolder}, {QStringLiteral("b.ogg"), QStringLiteral("/a/")}});
    list.resize(600, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // Off by default, as the native list: nothing even for the cut-off path.
    EXPECT_EQ(TipOver(list, 0, 1), QString());

    list.SetListExStyle(LES_INFOTIP);
    const struct {
        const char* what;
        int row, column;
        QString tip;
    } cases[] = {
        {"deep folder, cut off", 0, 1, kDeepFolder},
        {"short folder, fits", 1, 1, QString()},
        {"name in a wide column", 0, 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TipOver(list, c.row, c.column), c.tip) << c.what;

    // For review: the list with the tip over the deep folder (the tip is a window of its own).
    ASSERT_EQ(TipOver(list, 0, 1), kDeepFolder);
    QWidget* tip = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible())
            tip = window;
    }
    ASSERT_NE(tip, nullptr);
    const QRect tipRect(list.mapFromGlobal(tip->pos()), tip->size());
    const QRect area = list.rect().united(tipRect);
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(-area.topLeft(), list.grab());
    painter.drawPixmap(tipRect.topLeft() - area.topLeft(), tip->grab());
    painter.end();
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    EXPECT_TRUE(picture.save(QStringLiteral(QV_SCREENSHOT_DIR "/report-infotip.png")));

    // Fitted to its text the cell is not cut off; an image beside the text then cuts it.
    list.FitColumn(0, false);
    EXPECT_EQ(TipOver(list, 0, 0), QString());
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    list.SetSmallImages({QIcon(icon)});
    list.PutCellImage(0, 0, 0);
    EXPECT_EQ(TipOver(list, 0, 0), QStringLiteral("song.ogg"));

    list.SetListExStyle(0);
    EXPECT_EQ(TipOver(list, 0, 1), QString());
}

} // namespace
