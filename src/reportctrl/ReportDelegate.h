#pragma once
// ReportDelegate: paints the report list's cells as Qt's default delegate does, and gives the
// info tips: while they are on, pointing at a cell whose text is cut off (shown elided because
// its column is too narrow, the Path column of a deep folder being the common case) shows the
// whole text as a tool tip. A cell whose text fits shows none.
//
// Every row is as high as a row with an image and a line of text, whichever columns are in view
// (a row measured while the image column is scrolled away would clip the images). A column may
// elide its texts otherwise than at the right (the Path column in the middle).
//
// Threads: GUI thread only.

#include <QHash>
#include <QStyledItemDelegate>

class ReportDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void SetColumnElideMode(int column, Qt::TextElideMode mode) { m_elideModes.insert(column, mode); }
    Qt::TextElideMode ColumnElideMode(int column) const { return m_elideModes.value(column, Qt::ElideRight); }

    void SetInfoTips(bool on) { m_infoTips = on; }
    bool InfoTips() const { return m_infoTips; }

    // True when the cell's text does not fit the room its cell gives it (`option` as the view
    // paints the cell).
    bool IsTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The part of the cell that the style gives its text: the cell less its image and check box.
    QRect TextRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_infoTips = false;
    QHash<int, Qt::TextElideMode> m_elideModes;
};
