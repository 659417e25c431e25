#pragma once
// CFileListStatus: the status line's texts for the file list: pane 0 the list's totals, pane 1
// the selection's totals, pane 2 the settings summary, each with its tip. The main window shows
// them; this object works them out and announces every change.
//
// Pane 1 follows the list's selection, except while it is muted: during a load, during a sort
// (the list's ListBusy) and while a list command that changes many rows runs (a Mute guard), so that a
// command updates the pane once at its end instead of once per row.
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>

#include <array>

class CFileListRows;
class CReportCtrl;
struct ConversionSettings;

// Pane 0: "<n> file(s)   <MB> MB   <hh:mm:ss>", or "No file" for none.
QString FileTotalsText(int files, double sizeMB, double seconds);
// Pane 1: "<n> file(s) selected, <MB> MB   <hh:mm:ss>", or "No file selected" for none.
QString SelectionTotalsText(int files, double sizeMB, double seconds);

class CFileListStatus final : public QObject {
    Q_OBJECT

public:
    enum Pane { kFilesPane = 0, kSelectionPane = 1, kSettingsPane = 2, kPaneCount = 3 };

    CFileListStatus(CReportCtrl& list, const CFileListRows& rows, QObject* parent = nullptr);

    const QString& Text(int pane) const;
    const QString& Tip(int pane) const;

    // Pane 0 and its tip from the totals; the rows' stripes repainted (rows went or moved);
    // then UpdateSelectionStatus.
    void UpdateFileStatus();
    // Pane 1 from the selected rows (its tip stays as it is).
    void UpdateSelectionStatus();
    // Pane 2 and its tip: two spaces, then SettingsSummary(settings).
    void UpdateSettingsStatus(const ConversionSettings& settings);
    // The end of a load: pane 0 and its tip from the totals, pane 1 " No file selected" with
    // the tip "No file selected".
    void ShowLoadFinished();
    // The list was emptied for a new load: pane 0 (and tip) "No file".
    void ShowListCleared();

    // While a load runs, selection changes leave pane 1 alone.
    void SetLoading(bool loading) { m_loading = loading; }

    // While one of these lives, selection changes leave pane 1 alone.
    class Mute {
    public:
        explicit Mute(CFileListStatus& status) : m_status(status) { ++m_status.m_muted; }
        ~Mute() { --m_status.m_muted; }
        Mute(const Mute&) = delete;
        Mute& operator=(const Mute&) = delete;

    private:
        CFileListStatus& m_status;
    };
    bool IsMuted() const { return m_muted > 0; }

Q_SIGNALS:
    void paneTextChanged(int pane, const QString& text);
    void paneTipChanged(int pane, const QString& tip);

private:
    void SetText(int pane, const QString& text);
    void SetTip(int pane, const QString& tip);
    void OnSelectionChanged();

    CReportCtrl& m_list;
    const CFileListRows& m_rows;
    std::array<QString, kPaneCount> m_texts;
    std::array<QString, kPaneCount> m_tips;
    int m_muted = 0;
    bool m_loading = false;
};
