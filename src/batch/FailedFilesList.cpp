/*
 * Lists a batch's failed files in two columns and stores each row's log-row range on its item. A
 * click reads the range back and emits it through blockChosen.
 */
#include "FailedFilesList.h"

#include "engine/FileNameCodec.h"

#include <QHeaderView>

namespace {

// Both bounds are stored on column 0 under separate user roles.
constexpr int kFirstRowRole = Qt::UserRole;
constexpr int kLastRowRole = Qt::UserRole + 1;

} // namespace

FailedFilesList::FailedFilesList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tr("Failed file"), tr("Reason")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    // Every item comes from AddFile, which sets both roles, so the range read here is always
    // present.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        Q_EMIT blockChosen(item->data(0, kFirstRowRole).toInt(), item->data(0, kLastRowRole).toInt());
    });
}

void FailedFilesList::AddFile(const QString& source, const QString& reason, int firstRow, int lastRow)
{
    auto* item = new QTreeWidgetItem;
    // Names that are not valid UTF-8 show their odd bytes as U+FFFD, as in the log.
    item->setText(0, DisplayFileName(source));
    // The reason goes through DisplayFileName as well, so it shows the same way as the name.
    item->setText(1, DisplayFileName(reason));
    item->setToolTip(0, item->text(0));
    item->setToolTip(1, item->text(1));
    item->setData(0, kFirstRowRole, firstRow);
    item->setData(0, kLastRowRole, lastRow);
    addTopLevelItem(item);
    // Column 0 is refitted to its widest name after each add, and the reason column takes the
    // remaining width.
    resizeColumnToContents(0);
}
