// The progress window driving real batches of generated files through the real runner.

#include "ConvProgFixture.h"
#include "Mp3Reader.h"
#include "ScopedDataHome.h"
#include "platform/AppIcons.h"
#include "platform/PostedEvents.h"
#include "platform/WinColor.h"

#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QProgressBar>
#include <QRegularExpression>
#include <QUrl>

namespace {

using ConvProgTest = ConvProgFixture;

// Saves a grab of the window as progress-<name>.png in the folder the build names in
// QV_SCREENSHOT_DIR. The result of save is not checked, so a picture that fails to write never
// fails a test.
void Screenshot(CConvProg& window, const char* name)
{
    // mkpath also creates any missing parent folders and succeeds when the folder already exists,
    // so every test may call this again.
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    window.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/progress-%1.png").arg(QLatin1String(name)));
}

// Takes the place of the desktop's handler for file: URLs while it lives.
class FileUrlCatcher : public QObject {
    Q_OBJECT

public:
    // While this object lives, QDesktopServices::openUrl hands each file: URL to the slot named
    // "Open" instead of the desktop's handler. The string must match the slot's name below.
    FileUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Unsetting in the destructor gives the file scheme back to the desktop, so each catcher in a
    // loop sees only the clicks made while it exists.
    ~FileUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Every URL the window asked to open, in the order asked.
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl& url) { opened << url; }
};

TEST_F(ConvProgTest, FinishedBatch)
{
    // Two half-second files, one job at a time, written into the test folder's "out".
    auto window = Window({0.5, 0.5});
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return Finished(*window); }));
    Screenshot(*window, "finished");

    EXPECT_EQ(Text(*window, CConvProg::kCurrentDoneId), QStringLiteral("100.00%"));
    EXPECT_EQ(Text(*window, CConvProg::kOverallDoneId), QStringLiteral("100.00%"));
    // Both bars read 100 at the end, matching the two 100.00% labels.
    EXPECT_EQ(Control<QProgressBar>(*window, CConvProg::kCurrentBarId)->value(), 100);
    EXPECT_EQ(Control<QProgressBar>(*window, CConvProg::kOverallBarId)->value(), 100);
    EXPECT_EQ(Text(*window, CConvProg::kCurrentEtaId), QStringLiteral("00:00:00"));
    // A batch this short ends before the first update of the speeds: the end shows them anyway.
    EXPECT_NE(Text(*window, CConvProg::kOverallSpeedId).trimmed(), QStringLiteral("0.00x"));
    EXPECT_NE(Text(*window, CConvProg::kCurrentSpeedId).trimmed(), QStringLiteral("0.00x"));
    // At the end the Pause button turns into Open Dir and Cancel into Finish. Open Dir is enabled
    // because the files went into a folder of their own.
    EXPECT_EQ(Control<QPushButton>(*window, CConvProg::kPauseId)->text(), QStringLiteral("Open Dir"));
    EXPECT_TRUE(Control<QPushButton>(*window, CConvProg::kPauseId)->isEnabled());
    EXPECT_EQ(Control<QPushButton>(*window, CConvProg::kCancelId)->text(), QStringLiteral("Finish"));
    EXPECT_EQ(LogTexts(*window).last(), QStringLiteral("Finished converting, all done ^_^"));
    EXPECT_FALSE(Control<QTreeWidget>(*window, CConvProg::kFailedFilesId)->isVisible());
    // Column 3 of the log holds the message text, as LogTexts reads it. Each converted file leaves
    // its own status line.
    EXPECT_TRUE(LogTexts(*window).contains(QStringLiteral("Converting status: OK.")));
    EXPECT_EQ(Mp3s().size(), 2);

    // Colours: information in blue, odd rows tinted.
    const QTreeWidgetItem* first = Log(*window)->topLevelItem(0);
    const QTreeWidgetItem* second = Log(*window)->topLevelItem(1);
    // The first row is white and the second carries the tint.
    EXPECT_EQ(first->foreground(3).color(), QColor(Qt::blue));
    EXPECT_EQ(first->background(3).color(), QColor(Qt::white));
    // FromWinColor turns the Windows-style colour value into a QColor.
    EXPECT_EQ(second->background(3).color(), FromWinColor(0xFCF5F3));

    // Escape and Enter do nothing; Finish closes.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The keys went to the window itself, and it is still visible, so neither key closed it.
    EXPECT_TRUE(window->isVisible());
    Click(*window, CConvProg::kCancelId);
    // Closing may wait for the batch's threads to end, hence the wait of up to five seconds rather
    // than an immediate check.
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(5)));
}

TEST_F(ConvProgTest, OpenDirIsDisabledBesideTheSources)
{
    // besideSource sets sameAsSource to 1, so song1.mp3 lands next to song1.ogg in the test
    // folder, as the check below shows.
    auto window = Window({0.2}, true);
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return Finished(*window); }));
    EXPECT_FALSE(Control<QPushButton>(*window, CConvProg::kPauseId)->isEnabled());
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("song1.mp3"))));
}

TEST_F(ConvProgTest, OpenDirOpensTheFolderTheFilesWentTo)
{
    // An empty output folder setting means the default one: the music folder of a home of our own.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    // The Music folder must exist beforehand, because the "empty setting" case expects the output
    // in home + "/Music".
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Music")));
    // ScopedDataHome redirects the home and data folders to these paths for this test only.
    const ScopedDataHome scopedHome(home, home + QStringLiteral("/.local/share"));
    const struct {
        const char* name;
        QString outputFolder, expected;
    } cases[] = {
        {"chosen folder", m_dir.filePath(QStringLiteral("out")), m_dir.filePath(QStringLiteral("out"))},
        {"empty setting", QString(), home + QStringLiteral("/Music")},
    };
    // Each case starts from default ConversionSettings and changes only outputFolder, so jobs and
    // sameAsSource keep their defaults here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionSettings settings;
        settings.outputFolder = c.outputFolder;
        auto window = Window({0.2}, settings);
        window->show();
        ASSERT_TRUE(WaitUntil([&] { return Finished(*window); }));
        ASSERT_TRUE(QFile::exists(c.expected + QStringLiteral("/song1.mp3")));

        // The catcher is made only after the batch has finished, so only the Open Dir click below
        // can reach it.
        const FileUrlCatcher catcher;
        Click(*window, CConvProg::kPauseId);
        // A single click opens exactly one folder.
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(c.expected)) << catcher.opened[0].toString().toStdString();
        // Finish closes this window before the next case builds its own.
        Click(*window, CConvProg::kCancelId);
    }
}

TEST_F(ConvProgTest, ProgressFieldsAndTheirFormats)
{
    // 3725.9 s is 1 h, 2 min and 5.9 s. The fraction is dropped, not rounded, giving 01:02:05. A
    // negative time shows as zero.
    EXPECT_EQ(CConvProg::FormatHms(3725.9), QStringLiteral("01:02:05"));
    EXPECT_EQ(CConvProg::FormatHms(-5), QStringLiteral("00:00:00"));

    // Twenty seconds of audio keeps the single job running through every check below.
    auto window = Window({20});
    window->show();
    // Paused through its button before the first job, so the encoder holds from its start and
    // the batch stays running.
    QPushButton* pause = Control<QPushButton>(*window, CConvProg::kPauseId);
    QTest::mouseClick(pause, Qt::LeftButton);
    ASSERT_EQ(pause->text(), QStringLiteral("Resume"));
    // The source label fills once the first job has started, so the runner has reached the file
    // while the window is paused.
    ASSERT_TRUE(WaitUntil([&] { return !Text(*window, CConvProg::kSourceId).isEmpty(); }));
    // From here on, every tenth report updates the time fields and the taskbar value.
    ASSERT_TRUE(WaitForTimeFields(*window, 0.0f));

    // A current percentage above 100 is capped at 100.00% and a full bar, while the overall 42 is
    // shown as given.
    Report(*window, 103.7f, 42.0f);
    EXPECT_EQ(Text(*window, CConvProg::kCurrentDoneId), QStringLiteral("100.00%"));
    EXPECT_EQ(Control<QProgressBar>(*window, CConvProg::kCurrentBarId)->value(), 100);
    EXPECT_EQ(Text(*window, CConvProg::kOverallDoneId), QStringLiteral("42.00%"));
    Screenshot(*window, "paused");

    // The elapsed, ETA and speed fields change on every tenth message only.
    QLabel* elapsed = Control<QLabel>(*window, CConvProg::kCurrentElapsedId);
    // Holds the loop indices at which the elapsed field was rewritten. Twenty reports with an
    // update on every tenth give exactly two changes ten apart, whatever the process count was
    // before the loop.
    std::vector<int> changedAt;
    for (int i = 0; i < 20; ++i) {
        // The window only writes time strings here, so an "x" that has gone means this report
        // rewrote the field.
        elapsed->setText(QStringLiteral("x"));
        Report(*window, 10.0f, 10.0f);
        if (elapsed->text() != QStringLiteral("x"))
            changedAt.push_back(i);
    }
    ASSERT_EQ(changedAt.size(), 2u);
    EXPECT_EQ(changedAt[1] - changedAt[0], 10);
    EXPECT_EQ(Text(*window, CConvProg::kCurrentEtaId).size(), 8) << "ETA as hh:mm:ss";

    // Pause, then Cancel, then No: still paused, still "Resume".
    EXPECT_EQ(pause->text(), QStringLiteral("Resume"));
    // The taskbar follows the pause button into its Paused state.
    EXPECT_EQ(window->Taskbar().CurrentState(), TaskbarProgress::Paused);
    // askCancel is what the window calls to confirm a cancel. Returning false answers No.
    window->askCancel = [](QWidget*) { return false; };
    Click(*window, CConvProg::kCancelId);
    // Answering No leaves the batch paused exactly as before.
    EXPECT_TRUE(window->Batch().IsPaused());
    EXPECT_EQ(pause->text(), QStringLiteral("Resume"));
    EXPECT_TRUE(window->isVisible());

    // Cancel, Yes: aborts without blocking and closes once the threads have ended.
    window->askCancel = [](QWidget*) { return true; };
    Click(*window, CConvProg::kCancelId);
    // The title changes at once, before the threads end, so the click does not block the GUI.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aborting, Please Wait..."));
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(3)));
    EXPECT_FALSE(window->Batch().IsRunning());
    // No mp3 is left in "out" after the abort, not even from the file that was paused half-way.
    EXPECT_TRUE(Mp3s().isEmpty()) << Mp3s().join(u' ').toStdString();
}

TEST_F(ConvProgTest, TimeFieldsWaitForTheFirstFile)
{
    // Before the runner has said when the batch and its first file started, no report may
    // fill the time fields, whichever report is a tenth one (the count is the process's).
    auto window = Window({0.2});
    // Ten reports make sure that one of them falls on a tenth count, whatever the process count
    // is. The window is never shown, so no start time is known.
    Report(*window, 50.0f, 50.0f, 10);
    for (const int id : {CConvProg::kCurrentElapsedId, CConvProg::kCurrentEtaId, CConvProg::kOverallElapsedId,
                         CConvProg::kOverallEtaId})
        EXPECT_EQ(Text(*window, id), QStringLiteral("00:00:00")) << id;
    for (const int id : {CConvProg::kCurrentSpeedId, CConvProg::kOverallSpeedId})
        EXPECT_EQ(Text(*window, id), QStringLiteral("0.00x")) << id;
    // The percentage still follows the report, even though the time fields stay at zero.
    EXPECT_EQ(Text(*window, CConvProg::kOverallDoneId), QStringLiteral("50.00%"));
}

TEST_F(ConvProgTest, CancelDuringALongFileClosesPromptly)
{
    // A 60-second file cannot finish within the three-second wait below, so the window can only
    // close through the cancel.
    auto window = Window({60});
    window->askCancel = [](QWidget*) { return true; };
    window->show();
    // The first progress report comes a tenth of a second into the encoding.
    ASSERT_TRUE(WaitUntil([&] { return Control<QProgressBar>(*window, CConvProg::kCurrentBarId)->value() > 0; }));
    // Hold the encoder for the picture, so that the file cannot end before Cancel.
    window->Batch().SetPaused(true);
    QTest::qWait(150);
    Screenshot(*window, "running");
    window->Batch().SetPaused(false);
    // askCancel returns true, so no question blocks the cancel.
    Click(*window, CConvProg::kCancelId);
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(3)));
    // An encoding cut short leaves no mp3 behind.
    EXPECT_TRUE(Mp3s().isEmpty()) << Mp3s().join(u' ').toStdString();
}

TEST_F(ConvProgTest, AFailureThatStopsTheBatchShowsHowItEnded)
{
    // One file at a time and two at once: the file beside the broken one runs to its end, the
    // last one never starts, and the window ends in its ended state, saying so.
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        // Emptying "out" makes each pass count only its own mp3s.
        QDir(m_dir.filePath(QStringLiteral("out"))).removeRecursively();
        // The lengths are 1.5 s, 0.5 s and 0.5 s. With two jobs, song1 and song2 start together,
        // song2 fails, song1 runs to its end, and song3 never starts.
        auto window = Window({1.5, 0.5, 0.5}, false, jobs);
        // song2 was probed while it was still valid, so its task exists. Overwriting it with 4000
        // bytes of 'x' makes its decoding fail.
        QFile broken(m_dir.filePath(QStringLiteral("song2.ogg")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(QByteArray(4000, 'x'));
        broken.close();
        window->show();
        // The title is awaited separately, after the batch has stopped running.
        ASSERT_TRUE(WaitUntil([&] { return !window->Batch().IsRunning(); }));
        ASSERT_TRUE(WaitUntil([&] { return window->windowTitle() == QStringLiteral("Stopped After an Error"); }));
        if (jobs == 1)
            Screenshot(*window, "stopped");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Mp3s(), QStringList{QStringLiteral("song1.mp3")});
        const QStringList log = LogTexts(*window);
        EXPECT_EQ(log.count(QStringLiteral("Converting status: OK.")), 1);
        // The summary counts one failed file and one file not started, and it is shown in red.
        EXPECT_EQ(log.last(), QStringLiteral("Stopped converting after an error: 1 file failed, 1 not started."));
        EXPECT_EQ(Log(*window)->topLevelItem(Log(*window)->topLevelItemCount() - 1)->foreground(3).color(),
                  QColor(Qt::red));
        EXPECT_EQ(window->Taskbar().CurrentState(), TaskbarProgress::Error);
        // The finished buttons; the bars keep what was done.
        EXPECT_EQ(Control<QPushButton>(*window, CConvProg::kPauseId)->text(), QStringLiteral("Open Dir"));
        EXPECT_TRUE(Control<QPushButton>(*window, CConvProg::kPauseId)->isEnabled());
        EXPECT_EQ(Control<QPushButton>(*window, CConvProg::kCancelId)->text(), QStringLiteral("Finish"));
        // The overall bar stays below 100 because song3 was never converted.
        EXPECT_LT(Control<QProgressBar>(*window, CConvProg::kOverallBarId)->value(), 100);
        auto* failed = Control<QTreeWidget>(*window, CConvProg::kFailedFilesId);
        EXPECT_TRUE(failed->isVisible());
        ASSERT_EQ(failed->topLevelItemCount(), 1); // the file that never started did not fail
        EXPECT_EQ(QFileInfo(failed->topLevelItem(0)->text(0)).fileName(), QStringLiteral("song2.ogg"));
        Click(*window, CConvProg::kCancelId);
        EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(3)));
    }
}

TEST_F(ConvProgTest, SeveralJobsGoOnAfterFailuresAndListTheFailedFiles)
{
    ConversionSettings settings;
    settings.outputFolder = m_dir.filePath(QStringLiteral("out"));
    settings.jobs = 2;
    // stopOnError 0 lets the batch go on past failures. With five files and two broken, three
    // should convert.
    settings.stopOnError = 0;
    auto window = Window({0.3, 0.3, 0.3, 0.3, 0.3}, settings);
    for (const char* broken : {"song2.ogg", "song4.ogg"}) {
        QFile file(m_dir.filePath(QLatin1String(broken)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4000, 'x'));
    }
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return Finished(*window); }));

    const QStringList log = LogTexts(*window);
    // The second-to-last log line is the summary: the counts, the elapsed time as hh:mm:ss and the
    // speed with one decimal.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^3 converted, 0 skipped, 2 failed in \\d\\d:\\d\\d:\\d\\d, "
                                                  "\\d+\\.\\dx$"))
                    .match(log[log.size() - 2])
                    .hasMatch())
        << log[log.size() - 2].toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("Finished converting, 2 files failed."));
    EXPECT_EQ(Mp3s().size(), 3);
    // The end keeps the figures of the last files in flight, also when failures ended the batch.
    EXPECT_NE(Text(*window, CConvProg::kCurrentSpeedId).trimmed(), QStringLiteral("0.00x"));

    auto* failed = Control<QTreeWidget>(*window, CConvProg::kFailedFilesId);
    ASSERT_TRUE(failed->isVisible());
    ASSERT_EQ(failed->topLevelItemCount(), 2);
    QStringList sources;
    for (int i = 0; i < 2; ++i) {
        sources << QFileInfo(failed->topLevelItem(i)->text(0)).fileName();
        // Column 1 of the failed list holds the decoder's error text.
        EXPECT_EQ(failed->topLevelItem(i)->text(1), QStringLiteral("Invalid ogg vorbis stream"));
    }
    // With two jobs the failures may be listed in either order, so the names are sorted before
    // comparing.
    sources.sort();
    EXPECT_EQ(sources, (QStringList{QStringLiteral("song2.ogg"), QStringLiteral("song4.ogg")}));
    // The failed-file list sits below the log.
    EXPECT_GE(failed->geometry().top(), Log(*window)->geometry().bottom());
    Screenshot(*window, "failed-files");

    // A click selects the file's block of the log, and only that.
    const QTreeWidgetItem* row = failed->topLevelItem(1);
    // The click lands at the centre of the second failed row, in viewport coordinates.
    QTest::mouseClick(failed->viewport(), Qt::LeftButton, {}, failed->visualItemRect(row).center());
    QStringList selected;
    for (const QTreeWidgetItem* item : Log(*window)->selectedItems())
        selected << item->text(3);
    // A file's block has at least a separator, its source and its status line.
    ASSERT_GE(selected.size(), 3) << selected.join(u'\n').toStdString();
    EXPECT_EQ(selected.first(), QString(99, u'-'));
    EXPECT_TRUE(selected.contains(QStringLiteral("Source:  %1.").arg(row->text(0))));
    EXPECT_EQ(selected.last(), QStringLiteral("Converting status: ERROR."));
    // A single separator among the selected rows shows that only one file's block was selected.
    EXPECT_EQ(selected.count(QString(99, u'-')), 1);
    Screenshot(*window, "failed-file-chosen");
    Click(*window, CConvProg::kCancelId);
}

TEST_F(ConvProgTest, TheLogKeepsSeveralRowsInASmallWindow)
{
    ConversionSettings settings;
    settings.outputFolder = m_dir.filePath(QStringLiteral("out"));
    settings.stopOnError = 0;
    auto window = Window({0.2, 0.2, 0.2}, settings);
    QFile broken(m_dir.filePath(QStringLiteral("song2.ogg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(QByteArray(4000, 'x'));
    broken.close();
    // A 120×90 window leaves the layout less room than it asks for.
    window->resize(120, 90); // as a tiny saved placement would
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return Finished(*window); }));
    QCoreApplication::processEvents();
    Screenshot(*window, "small-with-failed-files");

    QTreeWidget* log = Log(*window);
    auto* failed = Control<QTreeWidget>(*window, CConvProg::kFailedFilesId);
    ASSERT_TRUE(failed->isVisible());
    // The height of one log row is the unit for the room checks below.
    const int row = log->visualItemRect(log->topLevelItem(0)).height();
    EXPECT_GE(log->viewport()->height(), 4 * row) << "the log keeps several rows";
    EXPECT_GE(failed->viewport()->height(), row);

    // Every figure stays apart from its name and from the next pair (unless the screen itself is
    // narrower than the window needs for that).
    if (window->minimumWidth() >= window->screen()->availableGeometry().width())
        return;
    // Caption and value IDs in reading order: the current row's four pairs, then the overall row's
    // four.
    const int pairs[][2] = {{CConvProg::kCurrentDoneLabelId, CConvProg::kCurrentDoneId},
                            {CConvProg::kCurrentSpeedLabelId, CConvProg::kCurrentSpeedId},
                            {CConvProg::kCurrentElapsedLabelId, CConvProg::kCurrentElapsedId},
                            {CConvProg::kCurrentEtaLabelId, CConvProg::kCurrentEtaId},
                            {CConvProg::kOverallDoneLabelId, CConvProg::kOverallDoneId},
                            {CConvProg::kOverallSpeedLabelId, CConvProg::kOverallSpeedId},
                            {CConvProg::kOverallElapsedLabelId, CConvProg::kOverallElapsedId},
                            {CConvProg::kOverallEtaLabelId, CConvProg::kOverallEtaId}};
    int previousRight = 0;
    for (const auto& [captionId, valueId] : pairs) {
        const QLabel* caption = Control<QLabel>(*window, captionId);
        const QLabel* value = Control<QLabel>(*window, valueId);
        const int captionLeft = caption->mapTo(window.get(), QPoint()).x();
        const int captionRight = captionLeft + caption->fontMetrics().horizontalAdvance(caption->text());
        // The value's text is measured back from the label's right edge, so valueLeft is where its
        // text starts.
        const int valueRight = value->mapTo(window.get(), QPoint(value->width(), 0)).x();
        const int valueLeft = valueRight - value->fontMetrics().horizontalAdvance(value->text());
        EXPECT_LT(captionRight, valueLeft) << caption->text().toStdString() << " " << value->text().toStdString();
        // The overall row starts a new line, so its first caption is not compared with the right
        // edge of the row above.
        if (captionId != CConvProg::kOverallDoneLabelId) { // a new row begins there
            EXPECT_LT(previousRight, captionLeft) << caption->text().toStdString();
        }
        previousRight = valueRight;
    }
    // The header spans the log, and the window has the program's icon.
    EXPECT_GE(log->header()->length(), log->viewport()->width());
    // Comparing 32-pixel renderings checks the drawing itself, not the identity of the QIcon
    // object.
    EXPECT_EQ(window->windowIcon().pixmap(32).toImage(), AppIcon().pixmap(32).toImage());
    Click(*window, CConvProg::kCancelId);
}

TEST_F(ConvProgTest, LogNumberingContinuesAfterClearAndAcrossBatches)
{
    // Column 1 holds the row number followed by a space, as the pattern below requires, so the
    // text is trimmed before toInt.
    auto number = [](const QTreeWidgetItem* item) { return item->text(1).trimmed().toInt(); };
    auto first = Window({0.2});
    first->show();
    ASSERT_TRUE(WaitUntil([&] { return Finished(*first); }));
    QTreeWidget* log = Log(*first);
    const int last = number(log->topLevelItem(log->topLevelItemCount() - 1));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3,} $")).match(log->topLevelItem(0)->text(1)).hasMatch());
    Click(*first, CConvProg::kClearId);
    // Clear empties the log, but the numbering goes on from where it was.
    EXPECT_EQ(log->topLevelItemCount(), 0);
    Click(*first, CConvProg::kCancelId);

    auto second = Window({0.2});
    second->show();
    ASSERT_TRUE(WaitUntil([&] { return Log(*second)->topLevelItemCount() > 0; }));
    // The second window's first row continues from the first window's last number, so the counter
    // outlives a single window.
    EXPECT_EQ(number(Log(*second)->topLevelItem(0)), last + 1);
    ASSERT_TRUE(WaitUntil([&] { return Finished(*second); }));
}

} // namespace

#include "ConvProgTest.moc"

TEST_F(ConvProgTest, AnEventWhosePayloadIsOfAnotherTypeIsIgnored)
{
    auto window = Window({0.2});
    // The window is never shown, so the runner has added nothing that could change the count
    // during the checks.
    const int rows = Log(*window)->topLevelItemCount();
    PostedEvent<QString> log(QvEvent::ConvLog, QStringLiteral("stray"));
    PostedEvent<int> paths(QvEvent::ConvPaths, 1);
    PostedEvent<int> summary(QvEvent::ConvSummary, 1);
    for (QEvent* event : std::initializer_list<QEvent*>{&log, &paths, &summary})
        QCoreApplication::sendEvent(window.get(), event);
    EXPECT_EQ(Log(*window)->topLevelItemCount(), rows);
    EXPECT_EQ(Text(*window, CConvProg::kSourceId), QString());
}
