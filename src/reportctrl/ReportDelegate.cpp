#include "ReportDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

void ReportDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = ColumnElideMode(index.column());
}

QSize ReportDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height of a cell with an image of the view's icon size and a line of text.
    QStyleOptionViewItem full = option;
    initStyleOption(&full, index);
    full.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    full.text = QStringLiteral("Xg");
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        full.decorationSize = view->iconSize();
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int height = style->sizeFromContents(QStyle::CT_ItemViewItem, &full, QSize(), widget).height();
    size.setHeight(std::max(size.height(), height));
    return size;
}

QRect ReportDelegate::TextRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
}

bool ReportDelegate::IsTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.text.isEmpty())
        return false;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The room the style gives the text: the cell less its image and check box, less the text
    // margin on either side (as QCommonStyle draws item texts).
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return cell.fontMetrics.horizontalAdvance(cell.text) > textRect.width() - 2 * margin;
}

bool ReportDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !m_infoTips || !index.isValid() || !view || !IsTextCut(option, index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Shown over the cell, and hidden as soon as the pointer leaves it.
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(), option.rect);
    return true;
}
