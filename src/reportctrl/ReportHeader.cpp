/*
 * Paints the report list's header sections and adds two things the base QHeaderView lacks: a
 * column image at the right edge, read from the model's HeaderIconRightRole, and the rank digit of
 * every sort key after the first. paintSection and sectionSizeFromContents reserve the same room
 * for the image and the digit, so a section sized by its contents fits what is painted.
 * SetSortKeys replaces the keys and repaints the viewport. SortRank and RightIcon are read again
 * on every paint.
 */
#include "ReportHeader.h"

#include "ReportModel.h"

#include <QPainter>
#include <QStyleOptionHeaderV2>

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Qt's sort arrow stays off, because sort order is shown through ranks and the owner's image.
    setSortIndicatorShown(false);
}

void ReportHeader::SetSortKeys(const QList<ColumnSortInfo>& keys)
{
    m_keys = keys;
    viewport()->update();
}

int ReportHeader::SortRank(int logicalIndex) const
{
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].column == logicalIndex)
            return int(i) + 1;
    return 0;
}

int ReportHeader::RankWidth() const
{
    // Sized for one digit: the advance of '8' plus the header margin.
    return fontMetrics().horizontalAdvance(QLatin1Char('8')) +
           style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

void ReportHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QIcon icon = RightIcon(logicalIndex);
    const int rank = SortRank(logicalIndex);
    // With no right image and a rank of 0 or 1, the base class paints the section unchanged. Rank
    // 1 shows no digit.
    if ((icon.isNull() && rank < 2) || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);

    painter->save();
    painter->setClipRect(rect);
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // These amounts match what sectionSizeFromContents adds, so a section sized by its contents
    // leaves the label its full width.
    const int iconRoom = icon.isNull() ? 0 : extent + margin;
    const int rankRoom = rank >= 2 ? RankWidth() : 0;
    // The label is drawn with no icon and is narrowed from the right by the reserved room. A label
    // left with no width is skipped.
    QStyleOptionHeaderV2 label = option;
    label.icon = QIcon();
    label.rect =
        style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).adjusted(0, 0, -(iconRoom + rankRoom), 0);
    if (label.rect.width() > 0)
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    if (!icon.isNull()) {
        // The image sits inside the right margin, centred vertically. With rect.right() 199,
        // margin 4 and extent 16 it covers x 180..195.
        const QRect iconRect(rect.right() - margin - extent + 1, rect.top() + (rect.height() - extent) / 2, extent,
                             extent);
        icon.paint(painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (rankRoom > 0) {
        // The digit sits just left of the image's room. With rankRoom 12 and iconRoom 20 (same
        // rect and margin) it covers x 164..175.
        const QRect rankRect(rect.right() - margin - iconRoom - rankRoom + 1, rect.top(), rankRoom, rect.height());
        painter->setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter->drawText(rankRect, Qt::AlignCenter, QString::number(rank));
    }
    painter->restore();
}

QSize ReportHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!RightIcon(logicalIndex).isNull())
        size.rwidth() += style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) +
                         style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    if (SortRank(logicalIndex) >= 2)
        size.rwidth() += RankWidth();
    return size;
}

QIcon ReportHeader::RightIcon(int logicalIndex) const
{
    // Without a model there is no image to read.
    if (!model())
        return {};
    return model()->headerData(logicalIndex, orientation(), ReportModel::HeaderIconRightRole).value<QIcon>();
}
