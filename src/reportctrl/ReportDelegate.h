#pragma once
// ReportDelegate: paints the report list's cells as Qt's default delegate does, and gives the
// info tips: while they are on, pointing at a cell whose text is cut off (shown elided because
// its column is too narrow, the Path column of a deep folder being the common case) shows the
// whole text as a tool tip. A cell whose text fits shows none.
//
// Threads: GUI thread only.

#include <QStyledItemDelegate>

class ReportDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetInfoTips(bool on) { m_infoTips = on; }
    bool InfoTips() const { return m_infoTips; }

    // True when the cell's text does not fit the room its cell gives it (`option` as the view
    // paints the cell).
    bool IsTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The part of the cell that the style gives its text: the cell less its image and check box.
    QRect TextRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    bool m_infoTips = false;
};
