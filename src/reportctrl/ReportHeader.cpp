#include "ReportHeader.h"

#include "ReportModel.h"

#include <QPainter>
#include <QStyleOptionHeaderV2>

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
}

void ReportHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QIcon icon = RightIcon(logicalIndex);
    if (icon.isNull() || !rect.isValid()) {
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
    QStyleOptionHeaderV2 label = option;
    label.icon = QIcon();
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).adjusted(0, 0, -(extent + margin), 0);
    if (label.rect.width() > 0)
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    const QRect iconRect(rect.right() - margin - extent + 1, rect.top() + (rect.height() - extent) / 2, extent, extent);
    icon.paint(painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter->restore();
}

QSize ReportHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!RightIcon(logicalIndex).isNull())
        size.rwidth() += style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) +
                         style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return size;
}

QIcon ReportHeader::RightIcon(int logicalIndex) const
{
    if (!model())
        return {};
    return model()->headerData(logicalIndex, orientation(), ReportModel::HeaderIconRightRole).value<QIcon>();
}
