#include "ConvertCommand.h"

#include "ConversionTaskBuilder.h"
#include "engine/DestinationFile.h"
#include "engine/SystemFiles.h"
#include "filelist/FileList.h"

std::vector<CConversionTask> CollectConversionTasks(CFileList& fileList, const ConversionSettings& settings,
                                                    bool selectedOnly)
{
    if (fileList.IsBusy())
        return {};
    fileList.Commands().RemoveDead();
    const CReportCtrl& list = *fileList.List();
    if (list.RowCount() == 0)
        return {};
    if (!settings.sameAsSource && !settings.outputFolder.isEmpty() &&
        StatPath(settings.outputFolder).kind != FileKind::Folder)
        CreateFolderTree(settings.outputFolder);

    std::vector<ProbedFile> files;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (selectedOnly && !(list.RowStateFlags(row) & RS_SELECTED))
            continue;
        if (const AudioFileInfo* info = fileList.Rows().Record(row))
            files.push_back({fileList.Commands().FullPath(row), *info});
    }
    return BuildConversionTasks(files, settings, nullptr);
}
