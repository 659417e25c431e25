#pragma once
// ReportHeader: the report list's header. It draws a column's image right of its heading when
// the column asks for that (ReportModel::HeaderIconRightRole); Qt's own header only draws images
// on the left, which it still does for the other columns. Every sort key after the first shows
// its place among the keys (2, 3, ...) right of its heading; the first key's direction is the
// owner's image. Qt's own sort arrow is never drawn.
//
// Threads: GUI thread only.

#include <QHeaderView>

#include "ReportSort.h"

#include <QList>

class ReportHeader final : public QHeaderView {
public:
    explicit ReportHeader(QWidget* parent);

    // The sort keys, most significant first.
    void SetSortKeys(const QList<ColumnSortInfo>& keys);
    // A column's place among the sort keys, 1 for the first; 0 when it is none.
    int SortRank(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QIcon RightIcon(int logicalIndex) const;
    // The room the rank's digit takes.
    int RankWidth() const;

    QList<ColumnSortInfo> m_keys;
};
