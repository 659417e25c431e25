#pragma once
// ReportHeader: the report list's header. It draws a column's image right of its heading when
// the column asks for that (ReportModel::HeaderIconRightRole); Qt's own header only draws images
// on the left, which it still does for the other columns.
//
// Threads: GUI thread only.

#include <QHeaderView>

class ReportHeader final : public QHeaderView {
public:
    explicit ReportHeader(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QIcon RightIcon(int logicalIndex) const;
};
