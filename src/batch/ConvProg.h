#pragma once
// The conversion progress window: runs a batch (BatchRun) and shows its progress, speed,
// times, paths and a coloured log; offers Pause/Resume, Cancel and Clear while it runs, and
// Open Dir and Finish once it has ended, whether it ran to its end or a failure stopped it (the
// title says which). The batch's account ends the log; when files failed, the ended window
// lists them, and a click on one selects its lines.
//
// With several files at once, Current Progress shows the files in flight together, Source and
// Destination the file that started last, the title counts the files that have ended, and each
// file's lines come as one block when it ends. With one file at a time none of that changes.

#include "BatchDesktopServices.h"
#include "BatchRun.h"
#include "engine/BatchOutlet.h"
#include "engine/ConversionSettings.h"
#include "platform/TaskbarProgress.h"
#include "widgets/ResizeDlg.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class FailedFilesList;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTimer;
class QTreeWidget;

// Threads: the widget side runs on the GUI thread, and so does every member declared here
// (askCancel and startDelay included: the runner gets a copy of the delay when it starts). The
// batch runner and the stage threads call only the outlets, which post events to this window
// and return at once. The window does not close while the runner thread is alive (Cancel and
// Finish only ask for it), and its destructor stops and joins the batch, so no event or thread
// can outlive it.
class CConvProg final : public CResizeDlg, public BatchOutlet {
    Q_OBJECT

public:
    // The window's control ids, also the widgets' object names (ControlName).
    enum ControlId : int {
        kCancelId = 2,
        kLogId = 1003,
        kCurrentGroupId = 1071,
        kOverallGroupId = 1072,
        kCurrentBarId = 1073,
        kOverallBarId = 1074,
        kPauseId = 1075,
        kCurrentDoneLabelId = 1076,
        kOverallDoneLabelId = 1077,
        kCurrentSpeedLabelId = 1078,
        kOverallSpeedLabelId = 1079,
        kCurrentDoneId = 1080,
        kOverallDoneId = 1081,
        kCurrentSpeedId = 1082,
        kOverallSpeedId = 1083,
        kOverallElapsedLabelId = 1084,
        kCurrentElapsedLabelId = 1085,
        kOverallElapsedId = 1086,
        kCurrentElapsedId = 1087,
        kCurrentEtaId = 1088,
        kOverallEtaLabelId = 1089,
        kCurrentEtaLabelId = 1090,
        kOverallEtaId = 1091,
        kSourceId = 1092,
        kDestinationId = 1093,
        kSourceLabelId = 1094,
        kDestinationLabelId = 1095,
        kClearId = 1096,
        kFailedFilesId = 1097,
        kLogSplitterId = 1098,
    };

    CConvProg(std::vector<CConversionTask> tasks, const ConversionSettings& settings, QWidget* parent = nullptr);
    ~CConvProg() override;

    // Asks whether to cancel; true for Yes. A message box unless a test puts another answer in.
    std::function<bool(QWidget*)> askCancel;
    // Time between opening and the first job (lets the window show itself).
    std::chrono::milliseconds startDelay{500};

    // The batch this window shows. The owner may ask it whether it runs, and stop it.
    BatchRun& Batch() { return m_run; }
    const TaskbarProgress& Taskbar() const { return m_taskbar; }
    // The sleep inhibitor and the notification at the end (a test may give them a bus of its own
    // before the window is shown).
    BatchDesktopServices& DesktopServices() { return m_desktop; }
    // Stops the batch without asking (the program is ending): its unfinished file is removed and
    // the window closes once the runner has ended. After a finished batch it just closes.
    void Abort();

    // The batch outlets (any thread).
    void OnLogLine(const QString& text, LogCode code) override;
    void OnProgress(const ProgressReport& report) override;
    void OnErrorBox(const QString& text) override;
    void OnBatchStarted() override;
    void OnTitle(const QString& title) override;
    void OnPaths(const QString& source, const QString& destination) override;
    void OnJobEnded(const JobOutcome& outcome) override;
    void OnSummary(const BatchSummary& summary) override;
    void OnFinished() override;
    void OnRunnerEnded() override;

    // "hh:mm:ss" of whole seconds, as the time fields show them.
    static QString FormatHms(double seconds);

public Q_SLOTS:
    void reject() override; // Escape and the window's close do not simply hide the window

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The height of a list's header, `rows` rows and its frame.
    static int RowsHeight(const QTreeWidget& list, int rows);
    // The log's description column: as wide as its contents, at least as wide as the log.
    void FitDescriptionColumn();
    void BuildControls();
    void StartBatch();
    // While the batch converts: it has not ended (after a failure that stops it, the files in
    // flight still convert, and can still be paused or cancelled).
    bool Converting() const { return !m_ended; }
    void AppendLogLine(const QString& text, LogCode code);
    void ShowProgress(const ProgressReport& report);
    void JobEnded(const JobOutcome& outcome);
    // The batch ran to its end.
    void Finish();
    // A failure stopped the batch before all of its files had started.
    void ShowStopped();
    // The times, speeds and time left of a batch that ran to its end.
    void ShowLastFigures();
    // The ended state: the buttons Open Dir and Finish, `title`, and `line` at the end of the
    // log, then the failed files.
    void ShowEnded(const QString& title, const QString& line, LogCode code);
    // Shows the failed files below the log.
    void ShowFailedFiles();
    // Selects the log rows numbered `firstRow` to `lastRow` (those still there).
    void SelectLogRows(int firstRow, int lastRow);
    void RunnerEnded();
    void OnPauseButton();
    void OnCancelButton();
    void CloseWhenRunnerEnds();

    QProgressBar* m_currentBar = nullptr;
    QProgressBar* m_overallBar = nullptr;
    QLabel* m_currentDoneValue = nullptr;
    QLabel* m_overallDoneValue = nullptr;
    QLabel* m_currentSpeedValue = nullptr;
    QLabel* m_overallSpeedValue = nullptr;
    QLabel* m_currentElapsedValue = nullptr;
    QLabel* m_overallElapsedValue = nullptr;
    QLabel* m_currentEtaValue = nullptr;
    QLabel* m_overallEtaValue = nullptr;
    QLabel* m_sourcePath = nullptr;
    QLabel* m_destinationPath = nullptr;
    QSplitter* m_logSplitter = nullptr; // the log above, the failed files below
    QTreeWidget* m_log = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTimer* m_logColumnTimer = nullptr;
    FailedFilesList* m_failedFiles = nullptr; // hidden until a finished batch has failed files

    const ConversionSettings m_settings;
    TaskbarProgress m_taskbar;
    BatchDesktopServices m_desktop;
    ProgressReport m_lastReport;         // the latest, for the speeds shown at the end
    ProgressReport m_lastInFlightReport; // the latest with files in flight
    BatchSummary m_summary;              // the batch's account, once it has come
    bool m_started = false;
    bool m_ended = false; // finished, or stopped by a failure
    bool m_closeRequested = false;
    // Unknown until the runner has said when the batch and the current file started.
    std::optional<std::chrono::steady_clock::time_point> m_batchStart;
    std::optional<std::chrono::steady_clock::time_point> m_fileStart;
    QString m_destinationFolder; // where the batch writes: Open Dir shows it
    int m_blockFirstRow = 1;     // the number of the first log row of the job that ends next
    int m_failedCount = 0;
    // Last: destroyed first, so that the batch has ended before anything it reports to.
    BatchRun m_run;
};
