#pragma once
// CFileListRows: the file list's rows on a CReportCtrl, and what belongs to them: the
// AudioFileInfo record of every row, the small icons by MIME type, the list totals, and what the
// generic report list is told about the file list (which columns sort by the records, the tint of
// unreadable files, the column menu's layout).
//
// Each row owns its record: it is the row's value in the control (CReportCtrl::AttachRowData),
// created with the row and destroyed with it, however the row goes; no record outlives its row
// and no row points at a freed record. Moving and sorting rows on the control directly is fine
// (records travel with their rows).
//
// Threads: GUI thread only. A loader's worker probes files into ProbedRow values and hands
// them over (moved, queued) to the GUI thread, which passes them to AddRows; the worker never
// touches this object, the control or the records. m_fileCount, m_totalSizeMB and
// m_totalSeconds are written and read on the GUI thread alone.
//
// Rows are added and removed through this object, so that the totals stay in step with the
// rows. The control's small image list is this object's: it holds the icons looked up so far.

#include "filelist/FileListColumns.h"
#include "reportctrl/ReportSort.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CReportCtrl;
class QMimeDatabase;
class QWidget;

// Background of the rows of unreadable files, across every column (0x00BBGGRR).
inline constexpr std::uint32_t kUnreadableTint = 0xF1E1FF;

// The numeric columns of the file list: a column whose FileListColumns() entry names a record
// field sorts by that field of the rows' AudioFileInfo values, as a double (Track by trackNumber,
// then trackTotal: trackNumber * 256 + trackTotal); the other columns sort by their texts.
ColumnSortNumbers FileListSortNumbers();

// Tells `list` what the file list's columns and records mean to it: FileListSortNumbers(),
// rows of unreadable files tinted kUnreadableTint, and a column menu that keeps Name and Path
// shown, with separators before Tag and Size(MB).
void ApplyFileListRules(CReportCtrl& list);

// A column's width when no saved layout gives one: its heading (with room for the sort image
// and a key's place) and its usual values fit, in `list`'s font; never below the column's
// default.
int DefaultColumnWidth(const QWidget& list, int column);

class CFileListRows {
public:
    // Works on `list`. Either may be destroyed first: the records belong to the rows.
    explicit CFileListRows(CReportCtrl* list);
    ~CFileListRows();
    CFileListRows(const CFileListRows&) = delete;
    CFileListRows& operator=(const CFileListRows&) = delete;

    // Inserts the eighteen columns (FileListColumns) with their headings, alignments and
    // default widths, and applies the file list's rules (ApplyFileListRules). Call once, on a
    // control without columns.
    void SetUpColumns();

    // Appends one row per probed file in one go: texts, records, icons, the red "Unknown" of
    // unreadable files, and the stripes (unreadable rows tinted). Updates the totals. Returns
    // the first new row, or -1 when nothing was added (no rows, no columns).
    int AddRows(std::vector<ProbedRow> rows);

    // Removes a row with its record; the totals follow. With `selectFollowing` the row after it
    // is selected first (CReportCtrl::RemoveRow). False for an invalid row.
    bool RemoveRow(int row, bool selectFollowing = false);
    // Removes the given rows (any order; invalid and repeated ones are ignored) with their records;
    // returns how many went.
    int RemoveRows(std::vector<int> rows);
    // Removes the rows matching `filter` (RowState flags, as CReportCtrl::RemoveRowsMatching)
    // with their records; returns how many went.
    int RemoveRowsMatching(int filter);
    // Removes every row.
    void Clear();

    int FileCount() const { return m_fileCount; }
    double TotalSizeMB() const { return m_totalSizeMB; }
    double TotalSeconds() const { return m_totalSeconds; }
    // The file of a row: its Path text followed by its Name text.
    QString FullPath(int row) const;
    // The record of a row, or null for an invalid row. Valid until the row is removed.
    const AudioFileInfo* Record(int row) const;

private:
    // The index of the small image for a file name, looked up once per MIME type (and cached
    // per file suffix). Adds the icon to m_images when it is new.
    int ImageFor(const QString& fileName);
    // Sums the totals again over the remaining rows (after removals, so no rounding drift
    // builds up from repeated subtraction).
    void RecountTotals();

    QPointer<CReportCtrl> m_list;

    int m_fileCount = 0;
    double m_totalSizeMB = 0;
    double m_totalSeconds = 0;

    std::unique_ptr<QMimeDatabase> m_mimeDatabase;
    QHash<QString, int> m_imageBySuffix;   // complete suffix ("tar.gz", "ogg") -> image
    QHash<QString, int> m_imageByMimeType; // MIME type name -> image
    QList<QIcon> m_images;                 // the control's small images
    bool m_imagesChanged = false;
};
