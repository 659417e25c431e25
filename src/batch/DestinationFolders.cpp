/*
 * Creates each destination folder the first time a job asks for it and caches the outcome, so
 * later jobs bound for the same folder get the stored result without touching the file system or
 * logging again.
 */
#include "DestinationFolders.h"

#include "engine/DestinationFile.h"
#include "engine/ReservedDestination.h"
#include "engine/SystemFiles.h"

#include <cerrno>

QString DestinationFolders::Prepare(const QString& folder, JobLog& log)
{
    // The lock is held across creation and logging, so two jobs for a new folder cannot both
    // create it and report it.
    const std::lock_guard lock(m_mutex);
    if (const auto known = m_folders.constFind(folder); known != m_folders.constEnd())
        return *known;
    QString failure;
    if (!CreateFolderTree(folder)) {
        failure = QStringLiteral("Fail to create folder %1 ! (%2)").arg(folder, SystemErrorText(errno));
        log.Add(failure, LOG_ERROR);
    } else if (const int removed = RemoveAbandonedTemporaryFiles(folder); removed > 0) {
        log.Add(removed == 1
                    ? QStringLiteral("Removed a temporary file that an interrupted conversion left in %1.").arg(folder)
                    : QStringLiteral("Removed %1 temporary files that interrupted conversions left in %2.")
                          .arg(removed)
                          .arg(folder),
                LOG_INFO);
    }
    // Failures are cached too, so a folder that could not be created is not retried while this
    // object lives.
    m_folders.insert(folder, failure);
    return failure;
}
