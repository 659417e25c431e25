#include "ConvProg.h"

#include "FailedFilesList.h"
#include "engine/DestinationFile.h"
#include "engine/Elapsed.h"
#include "engine/FileNameCodec.h"
#include "engine/NumberText.h"
#include "platform/AppIcons.h"
#include "platform/DialogUnits.h"
#include "platform/PostedEvents.h"
#include "platform/ShellOperations.h"
#include "platform/WinColor.h"
#include "widgets/ControlName.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageBoxes.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

struct LogLine {
    QString text;
    LogCode code;
};
struct Paths {
    QString source;
    QString destination;
    Clock::time_point at;
};

constexpr std::uint32_t kOddRowBack = 0xFCF5F3;
constexpr std::uint32_t kInfoText = 0xFF0000;  // blue
constexpr std::uint32_t kErrorText = 0x0000FF; // red
const char kPlacementEntry[] = "{104A7F6F-FFA3-4293-B808-9578D46FEC55}";
constexpr int kLogNumberRole = Qt::UserRole + 1; // the row's number, as column 1 shows it
constexpr int kLogMinimumRows = 4;
constexpr int kFailedMinimumRows = 2;

// Numbering of log rows and counting of progress messages, for every batch of the process.
// GUI thread only.
int g_logCounter = 0;
unsigned g_progressMessages = 0;

QString Percent(float value)
{
    return QString::asprintf("%5.2f%%", double(value));
}

QString Speed(double audioSeconds, double elapsed)
{
    return QString::asprintf(" %5.2fx", ConversionSpeed(audioSeconds, elapsed));
}

} // namespace

QString CConvProg::FormatHms(double seconds)
{
    constexpr long long kLongest = 359999999; // 99999:59:59
    return HmsText(seconds, HmsRounding::Truncate, kLongest);
}

CConvProg::CConvProg(std::vector<CConversionTask> tasks, const ConversionSettings& settings, QWidget* parent)
    : CResizeDlg(parent), m_settings(settings), m_run(std::move(tasks), *this, BatchOptionsFor(settings, true))
{
    // Every job of a batch writes into the same folder unless it writes beside its source.
    if (!m_run.Tasks().empty())
        m_destinationFolder = FolderOfPath(m_run.Tasks().front().destinationPath);
    askCancel = [](QWidget* window) {
        return ShowMessageBox(window, QMessageBox::Question, tr("Do You Want to Cancel?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowIcon(AppIcon());
    BuildControls();
    m_placementEntry = QLatin1String(kPlacementEntry); // saved by the base when the window closes
    RestorePlacement();
    m_taskbar.SetState(TaskbarProgress::Normal);
    ShowProgress(ProgressReport{});
}

CConvProg::~CConvProg()
{
    // A window destroyed without closing (its parent went away) still waits for its threads.
    m_run.RequestStop();
    m_run.Wait();
    m_taskbar.SetState(TaskbarProgress::None);
}

void CConvProg::BuildControls()
{
    const DialogUnits du(font());
    resize(du.X(367), du.Y(273));

    auto place = [&](QWidget* w, int id, int x, int y, int width, int height) {
        w->setObjectName(ControlName(id));
        w->setGeometry(du.ToPixels(x, y, width, height));
        return w;
    };
    auto label = [&](int id, const QString& text, int x, int y, int width, int height,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, this);
        l->setAlignment(align);
        place(l, id, x, y, width, height);
        // The table's widths fit the original font; never cut a name in a wider one.
        if (!text.isEmpty() && l->width() < l->sizeHint().width())
            l->resize(l->sizeHint().width(), l->height());
        return l;
    };
    auto group = [&](int id, const QString& title, int x, int y, int width, int height) {
        auto* g = new QGroupBox(title, this);
        place(g, id, x, y, width, height);
        AnchorControl(g, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_KEEP, ANCHOR_KEEP);
        return g;
    };
    auto bar = [&](int id, int x, int y, int width, int height) {
        auto* b = new QProgressBar(this);
        b->setRange(0, 100);
        b->setValue(0);
        b->setTextVisible(false);
        place(b, id, x, y, width, height);
        AnchorControl(b, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_KEEP, ANCHOR_KEEP);
        return b;
    };
    // A progress group's "name: value" pairs, spread over its width by a layout. Each value keeps
    // room for its longest text, so that nothing moves as the figures change, and the window's
    // minimum width keeps every pair apart.
    struct Field {
        int labelId;
        QString name;
        int valueId;
        QString initial;
        QString longest;
        QLabel** value;
    };
    auto fields = [&](int y, std::initializer_list<Field> row) {
        auto* strip = new QWidget(this);
        strip->setGeometry(du.ToPixels(14, y, 339, 11));
        AnchorControl(strip, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_KEEP, ANCHOR_KEEP);
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(du.X(10), 0, du.X(10), 0);
        layout->setSpacing(du.X(3));
        for (const Field& field : row) {
            if (&field != row.begin()) {
                layout->addSpacing(du.X(8)); // the pairs further apart than a name and its figure
                layout->addStretch(1);
            }
            auto* caption = new QLabel(field.name, strip);
            caption->setObjectName(ControlName(field.labelId));
            auto* value = new QLabel(field.initial, strip);
            value->setObjectName(ControlName(field.valueId));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(field.longest));
            caption->setBuddy(value); // a screen reader reads the figure with its name
            layout->addWidget(caption);
            layout->addWidget(value);
            *field.value = value;
        }
        return strip;
    };
    const QString percent = QStringLiteral("0.00%"), speed = QStringLiteral("0.00x"), time = QStringLiteral("00:00:00");
    const QString longestPercent = QStringLiteral("100.00%"), longestSpeed = QStringLiteral("999.99x");

    group(kCurrentGroupId, tr("Current Progress"), 7, 4, 354, 48);
    m_currentBar = bar(kCurrentBarId, 14, 20, 339, 10);
    QWidget* figures = fields(
        36, {{kCurrentDoneLabelId, tr("Done:"), kCurrentDoneId, percent, longestPercent, &m_currentDoneValue},
             {kCurrentSpeedLabelId, tr("Speed:"), kCurrentSpeedId, speed, longestSpeed, &m_currentSpeedValue},
             {kCurrentElapsedLabelId, tr("Elapsed:"), kCurrentElapsedId, time, time, &m_currentElapsedValue},
             {kCurrentEtaLabelId, tr("ETA:"), kCurrentEtaId, time, time, &m_currentEtaValue}});

    group(kOverallGroupId, tr("Overall Progress"), 7, 56, 354, 48);
    m_overallBar = bar(kOverallBarId, 13, 72, 339, 10);
    fields(88, {{kOverallDoneLabelId, tr("Done:"), kOverallDoneId, percent, longestPercent, &m_overallDoneValue},
                {kOverallSpeedLabelId, tr("Speed:"), kOverallSpeedId, speed, longestSpeed, &m_overallSpeedValue},
                {kOverallElapsedLabelId, tr("Elapsed:"), kOverallElapsedId, time, time, &m_overallElapsedValue},
                {kOverallEtaLabelId, tr("ETA:"), kOverallEtaId, time, time, &m_overallEtaValue}});
    m_currentBar->setAccessibleName(tr("Current progress"));
    m_overallBar->setAccessibleName(tr("Overall progress"));

    QLabel* sourceLabel = label(kSourceLabelId, tr("Source:"), 9, 110, 34, 10);
    QLabel* destinationLabel = label(kDestinationLabelId, tr("Destination:"), 9, 127, 43, 10);
    m_sourcePath = label(kSourceId, QString(), 62, 110, 298, 10);
    m_destinationPath = label(kDestinationId, QString(), 62, 127, 298, 10);
    sourceLabel->setBuddy(m_sourcePath); // a screen reader reads the path with its caption
    destinationLabel->setBuddy(m_destinationPath);
    for (QLabel* path : {m_sourcePath, m_destinationPath}) {
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        AnchorControl(path, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_KEEP, ANCHOR_KEEP);
    }

    // The log and, once a batch with failures has ended, the failed files below it share the
    // space through a splitter; neither can be squeezed below a few rows.
    m_logSplitter = new QSplitter(Qt::Vertical, this);
    m_logSplitter->setChildrenCollapsible(false);
    place(m_logSplitter, kLogSplitterId, 3, 144, 362, 105);
    AnchorControl(m_logSplitter, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH);
    m_log = new QTreeWidget(m_logSplitter);
    m_log->setObjectName(ControlName(kLogId));
    m_log->setAccessibleName(tr("Log"));
    m_log->setColumnCount(4);
    m_log->setHeaderLabels({QString(), QStringLiteral("#"), tr("Time"), tr("Description")});
    m_log->setRootIsDecorated(false);
    m_log->setUniformRowHeights(true);
    m_log->setSelectionMode(QAbstractItemView::SingleSelection);
    m_log->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_log->setAllColumnsShowFocus(true);
    m_log->header()->setSectionsClickable(false);
    m_log->header()->setSectionsMovable(true);
    m_log->header()->setStretchLastSection(false);
    m_log->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    m_log->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    m_log->setColumnWidth(0, 0);
    m_log->setColumnHidden(0, true); // carries only the row's severity
    m_log->setColumnWidth(1, 55);
    m_log->setColumnWidth(2, 63);
    m_log->setColumnWidth(3, 500);
    m_log->setMinimumHeight(RowsHeight(*m_log, kLogMinimumRows));
    m_log->viewport()->installEventFilter(this); // the description column follows its width

    // A button shows the first of its texts; it is made wide enough for the longest of them
    // (a translation may not fit the table's width), about the same centre.
    auto button = [&](int id, const QStringList& texts, int x) {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        place(b, id, x, 255, 48, 13);
        int width = b->width();
        for (const QString& text : texts) {
            b->setText(text);
            width = std::max(width, b->sizeHint().width());
        }
        b->setText(texts.front());
        const QRect table = b->geometry();
        b->setGeometry(table.center().x() - width / 2, table.y(), width, table.height());
        AnchorControl(b, ANCHOR_CENTRE, ANCHOR_CENTRE, ANCHOR_MOVE, ANCHOR_MOVE);
        return b;
    };
    m_clearButton = button(kClearId, {tr("Clear")}, 75);
    m_pauseButton = button(kPauseId, {tr("Pause"), tr("Resume"), tr("Open Dir")}, 159);
    m_cancelButton = button(kCancelId, {tr("Cancel"), tr("Finish")}, 243);
    connect(m_clearButton, &QPushButton::clicked, m_log, &QTreeWidget::clear);
    connect(m_pauseButton, &QPushButton::clicked, this, &CConvProg::OnPauseButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &CConvProg::OnCancelButton);

    m_failedFiles = new FailedFilesList(m_logSplitter);
    m_failedFiles->setObjectName(ControlName(kFailedFilesId));
    m_failedFiles->setAccessibleName(tr("Failed files"));
    m_failedFiles->setAccessibleDescription(tr("Choose a file to select its lines in the log"));
    m_failedFiles->setMinimumHeight(RowsHeight(*m_failedFiles, kFailedMinimumRows));
    m_failedFiles->hide();
    m_logSplitter->setStretchFactor(0, 2);
    m_logSplitter->setStretchFactor(1, 1);
    connect(m_failedFiles, &FailedFilesList::blockChosen, this, &CConvProg::SelectLogRows);
    setTabOrder(m_log, m_failedFiles); // the lists one after the other, then the buttons below them

    m_logColumnTimer = new QTimer(this);
    m_logColumnTimer->setInterval(1000);
    connect(m_logColumnTimer, &QTimer::timeout, this, [this] {
        if (Converting())
            FitDescriptionColumn();
        else
            m_logColumnTimer->stop();
    });

    // Small enough for a small screen, large enough that the log keeps several rows.
    const QSize full = size();
    QSize minimum(std::max(full.width() * 3 / 4, full.width() - figures->width() + figures->minimumSizeHint().width()),
                  full.height() - m_logSplitter->height() + m_log->minimumHeight());
    if (const QScreen* screen = this->screen())
        minimum = minimum.boundedTo(screen->availableGeometry().size());
    setMinimumSize(minimum);
}

int CConvProg::RowsHeight(const QTreeWidget& list, int rows)
{
    const int header = list.header()->sizeHint().height();
    const int row = list.fontMetrics().height() + 4;
    return header + rows * row + 2 * list.frameWidth();
}

void CConvProg::FitDescriptionColumn()
{
    // As wide as its longest line, and never narrower than the log: the header spans it.
    m_log->resizeColumnToContents(3);
    const int rest = m_log->viewport()->width() - m_log->columnWidth(1) - m_log->columnWidth(2);
    if (m_log->columnWidth(3) < rest)
        m_log->setColumnWidth(3, rest);
}

bool CConvProg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_log->viewport() && event->type() == QEvent::Resize) {
        const int rest = m_log->viewport()->width() - m_log->columnWidth(1) - m_log->columnWidth(2);
        if (m_log->columnWidth(3) < rest)
            m_log->setColumnWidth(3, rest);
    }
    return CResizeDlg::eventFilter(watched, event);
}

void CConvProg::showEvent(QShowEvent* event)
{
    CResizeDlg::showEvent(event);
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &CConvProg::StartBatch);
    }
}

void CConvProg::StartBatch()
{
    if (!m_closeRequested) // a Cancel before the first turn of the event loop
        m_run.Start(startDelay);
}

// Outlets: called on the runner and stage threads; they only post.

void CConvProg::OnLogLine(const QString& text, LogCode code)
{
    // Names that are not valid UTF-8 show their odd bytes as U+FFFD, as file managers do.
    PostPayload(this, QvEvent::ConvLog, LogLine{DisplayFileName(text), code});
}

void CConvProg::OnProgress(const ProgressReport& report)
{
    PostPayload(this, QvEvent::ConvProgress, report);
}

void CConvProg::OnErrorBox(const QString& text)
{
    PostPayload(this, QvEvent::ConvErrorBox, text);
}

void CConvProg::OnBatchStarted()
{
    PostPayload(this, QvEvent::ConvBatchStarted, Clock::now());
}

void CConvProg::OnTitle(const QString& title)
{
    PostPayload(this, QvEvent::ConvTitle, title);
}

void CConvProg::OnPaths(const QString& source, const QString& destination)
{
    PostPayload(this, QvEvent::ConvPaths, Paths{source, destination, Clock::now()});
}

void CConvProg::OnJobEnded(const JobOutcome& outcome)
{
    PostPayload(this, QvEvent::ConvJobEnded, outcome);
}

void CConvProg::OnSummary(const BatchSummary& summary)
{
    PostPayload(this, QvEvent::ConvSummary, summary);
}

void CConvProg::OnFinished()
{
    PostPayload(this, QvEvent::ConvFinished, 0);
}

void CConvProg::OnRunnerEnded()
{
    PostPayload(this, QvEvent::ConvRunnerEnded, 0);
}

bool CConvProg::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QvEvent::ConvFinished) {
        Finish();
    } else if (type == QvEvent::ConvRunnerEnded) {
        RunnerEnded();
    } else if (const auto* line = PayloadOf<LogLine>(event); line && type == QvEvent::ConvLog) {
        AppendLogLine(line->text, line->code);
        // The lines of a file that the user's Cancel interrupts are no error to signal.
        if (line->code != LOG_INFO && !m_closeRequested)
            m_taskbar.SetState(TaskbarProgress::Error);
    } else if (const auto* report = PayloadOf<ProgressReport>(event); report && type == QvEvent::ConvProgress) {
        if (Converting())
            ShowProgress(*report);
    } else if (const auto* at = PayloadOf<Clock::time_point>(event); at && type == QvEvent::ConvBatchStarted) {
        m_batchStart = m_fileStart = *at;
        m_blockFirstRow = g_logCounter + 1;
        m_desktop.BatchStarted();
        m_logColumnTimer->start();
    } else if (const auto* title = PayloadOf<QString>(event); title && type == QvEvent::ConvTitle) {
        if (!m_closeRequested)
            setWindowTitle(*title);
    } else if (const auto* paths = PayloadOf<Paths>(event); paths && type == QvEvent::ConvPaths) {
        // Names that are not valid UTF-8 show their odd bytes as U+FFFD; the folder keeps them.
        m_sourcePath->setText(DisplayFileName(paths->source));
        m_destinationPath->setText(DisplayFileName(paths->destination));
        m_destinationFolder = FolderOfPath(paths->destination);
        m_fileStart = paths->at;
    } else if (const auto* text = PayloadOf<QString>(event); text && type == QvEvent::ConvErrorBox) {
        auto* box = new QMessageBox(QMessageBox::Critical, QString(), *text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    } else if (const auto* outcome = PayloadOf<JobOutcome>(event); outcome && type == QvEvent::ConvJobEnded) {
        JobEnded(*outcome);
    } else if (const auto* summary = PayloadOf<BatchSummary>(event); summary && type == QvEvent::ConvSummary) {
        m_summary = *summary;
        AppendLogLine(SummaryLine(m_summary), m_summary.Clean() ? LOG_INFO : LOG_ERROR);
    } else {
        return CResizeDlg::event(event);
    }
    return true;
}

void CConvProg::AppendLogLine(const QString& text, LogCode code)
{
    ++g_logCounter;
    auto* item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, int(code));
    item->setData(0, kLogNumberRole, g_logCounter);
    item->setText(1, QString::asprintf("%03d ", g_logCounter));
    item->setText(2, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    item->setText(3, text);
    item->setToolTip(3, text);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
    const bool odd = m_log->topLevelItemCount() % 2 == 1;
    for (int column = 0; column < 4; ++column) {
        item->setForeground(column, FromWinColor(code == LOG_INFO ? kInfoText : kErrorText));
        item->setBackground(column, odd ? FromWinColor(kOddRowBack) : QColor(Qt::white));
    }
    m_log->addTopLevelItem(item);
    m_log->scrollToItem(item);
}

void CConvProg::ShowProgress(const ProgressReport& report)
{
    ++g_progressMessages;
    m_lastReport = report;
    if (report.filesInFlight > 0)
        m_lastInFlightReport = report;
    const float p = std::min(report.currentPercent, 100.0f);
    const float o = std::min(report.overallPercent, 100.0f);
    m_currentDoneValue->setText(Percent(p));
    m_overallDoneValue->setText(Percent(o));
    m_currentBar->setValue(int(p));
    m_overallBar->setValue(int(o));
    if (g_progressMessages % 10 != 0 || !m_fileStart || !m_batchStart)
        return;

    const double m = SecondsSince(*m_batchStart);
    if (m_run.Jobs() > 1) {
        // The files in flight together: each goes at its own pace, the batch measured them.
        if (report.filesInFlight == 0 || report.inFlightElapsed <= 0.1f)
            return;
        m_currentElapsedValue->setText(FormatHms(report.inFlightElapsed));
        if (report.inFlightEta >= 0)
            m_currentEtaValue->setText(FormatHms(report.inFlightEta));
        m_currentSpeedValue->setText(QString::asprintf(" %5.2fx", double(report.inFlightSpeed)));
    } else {
        const double h = SecondsSince(*m_fileStart);
        if (h <= 0.1)
            return;
        m_currentElapsedValue->setText(FormatHms(h));
        if (p > 0)
            m_currentEtaValue->setText(FormatHms((100.0 - p) * h / p));
        m_currentSpeedValue->setText(Speed(report.currentSeconds, h));
    }
    m_overallElapsedValue->setText(FormatHms(m));
    if (o > 0)
        m_overallEtaValue->setText(FormatHms((100.0 - o) * m / o));
    m_overallSpeedValue->setText(Speed(report.overallSeconds, m));
    m_taskbar.SetValue(int(o), 100);
}

void CConvProg::JobEnded(const JobOutcome& outcome)
{
    // The job's lines are the rows since the previous job ended: they came as one block.
    const int firstRow = m_blockFirstRow;
    m_blockFirstRow = g_logCounter + 1;
    if (outcome.status != JobStatus::Failed)
        return;
    ++m_failedCount;
    m_failedFiles->AddFile(outcome.source, outcome.reason, firstRow, g_logCounter);
}

void CConvProg::ShowFailedFiles()
{
    // The list takes a third of the log's place, the splitter between them lets the user move
    // that; the window grows when the log would keep fewer rows than it needs.
    const int needed = m_log->minimumHeight() + m_failedFiles->minimumHeight() + m_logSplitter->handleWidth();
    if (m_logSplitter->height() < needed) {
        QSize grown = size() + QSize(0, needed - m_logSplitter->height());
        if (const QScreen* screen = this->screen())
            grown = grown.boundedTo(screen->availableGeometry().size());
        resize(grown);
    }
    int minimum = minimumHeight() + m_failedFiles->minimumHeight() + m_logSplitter->handleWidth();
    if (const QScreen* screen = this->screen())
        minimum = std::min(minimum, screen->availableGeometry().height());
    setMinimumHeight(minimum);
    m_failedFiles->show();
    const int total = m_logSplitter->height();
    m_logSplitter->setSizes({total - total / 3, total / 3});
    m_log->scrollToBottom(); // the end of the batch stays in sight in the smaller log
}

void CConvProg::SelectLogRows(int firstRow, int lastRow)
{
    m_log->clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_log->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_log->topLevelItem(i);
        const int number = item->data(0, kLogNumberRole).toInt();
        if (number < firstRow || number > lastRow)
            continue;
        item->setSelected(true);
        if (!first)
            first = item;
    }
    if (first)
        m_log->scrollToItem(first, QAbstractItemView::PositionAtTop);
}

void CConvProg::Finish()
{
    m_currentDoneValue->setText(Percent(100));
    m_currentBar->setValue(100);
    m_overallDoneValue->setText(Percent(100));
    m_overallBar->setValue(100);
    QString line = QStringLiteral("Finished converting, all done ^_^");
    if (m_failedCount > 0)
        line = m_failedCount == 1 ? QStringLiteral("Finished converting, 1 file failed.")
                                  : QStringLiteral("Finished converting, %1 files failed.").arg(m_failedCount);
    ShowLastFigures();
    ShowEnded(tr("Finished Converting"), line, m_failedCount == 0 ? LOG_INFO : LOG_ERROR);
    m_taskbar.SetValue(100, 100);
}

void CConvProg::ShowStopped()
{
    // The bars keep what was done: the files that never started are not.
    const auto count = [](int n, const char* one, const char* many) {
        return n == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(n);
    };
    QStringList parts;
    if (m_summary.failed > 0)
        parts << count(m_summary.failed, "1 file failed", "%1 files failed");
    parts << count(m_summary.notStarted, "1 not started", "%1 not started");
    // The current file's figures stay those of the file that ended last; the batch's take its
    // whole time.
    if (m_batchStart) {
        const double m = SecondsSince(*m_batchStart);
        m_overallElapsedValue->setText(FormatHms(m));
        m_overallSpeedValue->setText(Speed(m_lastReport.overallSeconds, m));
    }
    m_overallEtaValue->setText(FormatHms(0));
    ShowEnded(tr("Stopped After an Error"),
              QStringLiteral("Stopped converting after an error: %1.").arg(parts.join(QStringLiteral(", "))),
              LOG_ERROR);
    m_taskbar.SetState(TaskbarProgress::Error);
}

void CConvProg::ShowLastFigures()
{
    m_currentEtaValue->setText(FormatHms(0));
    m_overallEtaValue->setText(FormatHms(0));
    // The times and speeds as they ended: a short batch may end before the first update of them.
    if (m_fileStart && m_batchStart) {
        const double h = SecondsSince(*m_fileStart);
        const double m = SecondsSince(*m_batchStart);
        if (m_run.Jobs() == 1) {
            m_currentElapsedValue->setText(FormatHms(h));
            m_currentSpeedValue->setText(Speed(m_lastReport.currentSeconds, h));
        } else if (m_lastInFlightReport.filesInFlight > 0) {
            // The files that were in flight last, as the batch measured them.
            m_currentElapsedValue->setText(FormatHms(m_lastInFlightReport.inFlightElapsed));
            m_currentSpeedValue->setText(QString::asprintf(" %5.2fx", double(m_lastInFlightReport.inFlightSpeed)));
        }
        m_overallElapsedValue->setText(FormatHms(m));
        m_overallSpeedValue->setText(Speed(m_lastReport.overallSeconds, m));
    }
}

void CConvProg::ShowEnded(const QString& title, const QString& line, LogCode code)
{
    m_ended = true;
    m_pauseButton->setEnabled(!m_settings.sameAsSource);
    m_pauseButton->setText(tr("Open Dir"));
    m_cancelButton->setText(tr("Finish"));
    setWindowTitle(title);
    AppendLogLine(line, code);
    if (m_failedCount > 0)
        ShowFailedFiles();
}

void CConvProg::RunnerEnded()
{
    m_run.Wait(); // it has posted its last event and is returning
    if (!m_ended && !m_closeRequested)
        ShowStopped();
    BatchEndFacts facts;
    facts.total = int(m_run.Tasks().size());
    for (const JobOutcome& outcome : m_run.Outcomes()) {
        if (outcome.status == JobStatus::Converted)
            ++facts.converted;
        if (outcome.status == JobStatus::Failed && !facts.failed) {
            facts.failed = true;
            facts.failedFile = outcome.source;
        }
    }
    facts.interrupted = m_run.State().m_interrupted.load() != 0;
    facts.seconds = m_batchStart ? SecondsSince(*m_batchStart) : 0;
    m_desktop.BatchEnded(facts, isActiveWindow());
    if (m_closeRequested && isVisible())
        done(QDialog::Rejected);
}

void CConvProg::OnPauseButton()
{
    if (Converting()) {
        const bool paused = !m_run.IsPaused();
        m_run.SetPaused(paused);
        m_pauseButton->setText(paused ? tr("Resume") : tr("Pause"));
        m_taskbar.SetState(paused ? TaskbarProgress::Paused : TaskbarProgress::Normal);
    } else if (!m_settings.sameAsSource) {
        // The folder the files went to: the output folder, or the default one when that is empty.
        OpenPathOrTell(this, m_destinationFolder);
    }
}

void CConvProg::OnCancelButton()
{
    if (!Converting()) {
        CloseWhenRunnerEnds();
        return;
    }
    // Hold the encoder while the question is open; the batch may end meanwhile.
    const bool wasPaused = m_run.IsPaused();
    m_run.SetPaused(true);
    const bool yes = askCancel(this);
    if (!yes) {
        m_run.SetPaused(wasPaused);
        return;
    }
    if (!Converting()) { // the batch ended while the question was open
        CloseWhenRunnerEnds();
        return;
    }
    Abort();
}

void CConvProg::Abort()
{
    if (!Converting()) {
        CloseWhenRunnerEnds();
        return;
    }
    m_taskbar.SetState(TaskbarProgress::Indeterminate);
    m_run.RequestStop();
    m_pauseButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    setWindowTitle(tr("Aborting, Please Wait..."));
    CloseWhenRunnerEnds();
}

void CConvProg::CloseWhenRunnerEnds()
{
    m_closeRequested = true;
    if (!m_run.IsRunning()) {
        m_run.Wait();
        done(QDialog::Rejected);
    }
}

void CConvProg::reject()
{
    // Escape does nothing; closing goes through the Cancel button's rules.
}

void CConvProg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!m_closeRequested)
        OnCancelButton();
}

void CConvProg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: CResizeDlg::keyPressEvent(event);
    }
}
