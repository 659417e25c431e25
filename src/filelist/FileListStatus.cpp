/*
 * Builds the status line's three pane texts and their tips from the row totals kept by
 * CFileListRows and from the control's current selection. It stores them per pane and emits a
 * signal on each change. The files pane changes only when the owner calls UpdateFileStatus,
 * ShowLoadFinished or ShowListCleared. The selection pane is also refreshed by the control's
 * selectionChanged signal, which is connected in the constructor.
 */
#include "FileListStatus.h"

#include "FileListRows.h"
#include "app/SettingsSummary.h"
#include "engine/NumberText.h"
#include "reportctrl/ReportCtrl.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <cmath>

namespace {

// Whole seconds of the totals, truncated; no list comes near the limit.
QString TotalsClock(double seconds)
{
    return HmsText(seconds, HmsRounding::Truncate, 9'000'000'000'000'000LL);
}

} // namespace

QString FileTotalsText(int files, double sizeMB, double seconds)
{
    // With zero files the text carries no numbers, and the size and seconds are ignored.
    if (files == 0)
        return QCoreApplication::translate("CFileListStatus", "No file");
    // The size and the clock are filled in a single arg call, so a '%' in either text cannot be
    // taken for a later placeholder.
    return QCoreApplication::translate("CFileListStatus", "%1 file(s)   %2 MB   %3")
        .arg(files)
        .arg(FixedText(sizeMB, 2), TotalsClock(seconds));
}

QString SelectionTotalsText(int files, double sizeMB, double seconds)
{
    if (files == 0)
        return QCoreApplication::translate("CFileListStatus", "No file selected");
    return QCoreApplication::translate("CFileListStatus", "%1 file(s) selected, %2 MB   %3")
        .arg(files)
        .arg(FixedText(sizeMB, 2), TotalsClock(seconds));
}

CFileListStatus::CFileListStatus(CReportCtrl& list, const CFileListRows& rows, QObject* parent)
    : QObject(parent), m_list(list), m_rows(rows)
{
    // The panes start as for an empty list. The selection pane's tip stays empty until SetTip sets
    // it.
    m_texts[kFilesPane] = m_tips[kFilesPane] = FileTotalsText(0, 0, 0);
    m_texts[kSelectionPane] = SelectionTotalsText(0, 0, 0);
    // The receiver is this object, so the connection ends when it is destroyed.
    connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, this, &CFileListStatus::OnSelectionChanged);
}

const QString& CFileListStatus::Text(int pane) const
{
    static const QString none;
    // Out-of-range panes get a reference to a static empty string, which stays valid for the
    // caller.
    return pane >= 0 && pane < kPaneCount ? m_texts[std::size_t(pane)] : none;
}

const QString& CFileListStatus::Tip(int pane) const
{
    static const QString none;
    return pane >= 0 && pane < kPaneCount ? m_tips[std::size_t(pane)] : none;
}

void CFileListStatus::SetText(int pane, const QString& text)
{
    m_texts[std::size_t(pane)] = text;
    // The signal is emitted on every call, even when the text is unchanged.
    Q_EMIT paneTextChanged(pane, text);
}

void CFileListStatus::SetTip(int pane, const QString& tip)
{
    m_tips[std::size_t(pane)] = tip;
    Q_EMIT paneTipChanged(pane, tip);
}

void CFileListStatus::UpdateFileStatus()
{
    const QString text = FileTotalsText(m_rows.FileCount(), m_rows.TotalSizeMB(), m_rows.TotalSeconds());
    m_list.RepaintStripes(false);
    SetText(kFilesPane, text);
    SetTip(kFilesPane, text);
    // Removed or moved rows may have been selected, so the selection totals are worked out again.
    UpdateSelectionStatus();
}

void CFileListStatus::UpdateSelectionStatus()
{
    int count = 0;
    double sizeMB = 0;
    double seconds = 0;
    // Starting from -1 finds the first selected row. Each call continues after the previous one,
    // until the result is negative.
    for (int row = m_list.NextMatchingRow(RS_SELECTED, -1); row >= 0; row = m_list.NextMatchingRow(RS_SELECTED, row)) {
        ++count;
        // A selected row without a record is counted but adds nothing to the size or duration.
        if (const AudioFileInfo* record = m_rows.Record(row)) {
            sizeMB += record->sizeMB;
            seconds += record->durationSeconds;
        }
    }
    SetText(kSelectionPane, SelectionTotalsText(count, sizeMB, seconds));
}

void CFileListStatus::UpdateSettingsStatus(const ConversionSettings& settings)
{
    const QString text = QStringLiteral("  ") + SettingsSummary(settings);
    SetText(kSettingsPane, text);
    SetTip(kSettingsPane, text);
}

void CFileListStatus::ShowLoadFinished()
{
    const QString text = FileTotalsText(m_rows.FileCount(), m_rows.TotalSizeMB(), m_rows.TotalSeconds());
    SetText(kFilesPane, text);
    SetTip(kFilesPane, text);
    SetText(kSelectionPane, QCoreApplication::translate("CFileListStatus", " No file selected"));
    SetTip(kSelectionPane, QCoreApplication::translate("CFileListStatus", "No file selected"));
}

void CFileListStatus::ShowListCleared()
{
    const QString text = FileTotalsText(0, 0, 0);
    SetText(kFilesPane, text);
    SetTip(kFilesPane, text);
}

void CFileListStatus::OnSelectionChanged()
{
    // While any of these holds, pane 1 keeps its previous text until an Update call sets it.
    if (m_muted > 0 || m_loading || m_list.ListBusy())
        return;
    UpdateSelectionStatus();
}
