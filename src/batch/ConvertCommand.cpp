/*
 * Copies the file list's rows, all of them or only the selected ones, into probed files and hands
 * them to BuildConversionTasks. When the resulting jobs convert nothing, it explains why in a
 * message box. Rows are read by index, and dead rows are removed only after the copy.
 */
#include "ConvertCommand.h"

#include "ConversionTaskBuilder.h"
#include "engine/FileNameCodec.h"
#include "filelist/FileList.h"
#include "filelist/UnconvertibleReason.h"
#include "widgets/MessageBoxes.h"

#include <QCoreApplication>

std::vector<CConversionTask> CollectConversionTasks(CFileList& fileList, const ConversionSettings& settings,
                                                    bool selectedOnly)
{
    // A busy list gives no jobs at all, the same result as an empty list.
    if (fileList.IsBusy())
        return {};
    const CReportCtrl& list = *fileList.List();
    // Rows whose files have gone still become jobs, which fail and say so; the rows go.
    std::vector<ProbedFile> files;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (selectedOnly && !(list.RowStateFlags(row) & RS_SELECTED))
            continue;
        // Rows without a record are left out of the jobs.
        if (const AudioFileInfo* info = fileList.Rows().Record(row))
            files.push_back({fileList.Commands().FullPath(row), *info});
    }
    // This runs after the loop, because removing rows earlier would shift the row numbers the loop
    // reads; the dead rows' paths are already copied.
    fileList.Commands().RemoveDead();
    // The GUI path asks for no overall total.
    return BuildConversionTasks(files, settings, nullptr);
}

bool ExplainNothingToConvert(QWidget* parent, const std::vector<CConversionTask>& tasks)
{
    // When at least one job converts, nothing is shown and the caller goes on.
    if (tasks.empty() || AnyConvertible(tasks))
        return false;
    constexpr std::size_t kNamed = 5;
    QStringList lines;
    // At most kNamed files are listed: with 8 tasks, 5 lines are followed by "and 3 more."
    for (std::size_t i = 0; i < tasks.size() && i < kNamed; ++i) {
        const QString& path = tasks[i].sourcePath;
        // Only the text after the last "/" is shown, and the reason is looked up from the full
        // path.
        lines << QStringLiteral("%1: %2").arg(DisplayFileName(path.mid(path.lastIndexOf(u'/') + 1)),
                                              UnconvertibleReason(path));
    }
    if (tasks.size() > kNamed)
        lines << QCoreApplication::translate("ConvertCommand", "and %1 more.").arg(tasks.size() - kNamed);
    const QString text = tasks.size() == 1
                             ? QCoreApplication::translate("ConvertCommand",
                                                           "Nothing to convert: this file cannot be converted.")
                             : QCoreApplication::translate("ConvertCommand",
                                                           "Nothing to convert: none of these %1 files can be "
                                                           "converted.")
                                   .arg(tasks.size());
    ShowMessageBox(parent, QMessageBox::Information, text + QStringLiteral("\n\n") + lines.join(u'\n'));
    return true;
}
