#pragma once
// The files of a batch that failed while the batch went on, listed in the progress window's
// finished state: each row names the source and the reason and stands for the job's block of
// log rows (their numbers); a click on a row asks for that block.
//
// Threads: GUI thread only.

#include <QTreeWidget>

class FailedFilesList final : public QTreeWidget {
    Q_OBJECT

public:
    explicit FailedFilesList(QWidget* parent = nullptr);

    // Adds a failed file whose log rows are numbered `firstRow` to `lastRow`.
    void AddFile(const QString& source, const QString& reason, int firstRow, int lastRow);

Q_SIGNALS:
    // The user chose the file whose log rows are numbered `firstRow` to `lastRow`.
    void blockChosen(int firstRow, int lastRow);
};
