#pragma once
// The folders a batch writes into: each is created when its first job needs it and cleared of
// the temporary MP3 files that a killed writer left there, once per batch. A folder that cannot
// be created is reported once, with the system's reason; every job bound for it stays
// unstarted.
//
// Threads: shared by the job threads of one batch; guards itself.

#include "engine/JobLog.h"

#include <QHash>
#include <QString>
#include <mutex>

class DestinationFolders {
public:
    // Makes `folder` ready for a job: an empty string when it is, else the line that says why it
    // cannot be ("Fail to create folder <folder> ! (<reason>)"). The first time, that line, or
    // the number of leftovers removed, goes to `log`.
    QString Prepare(const QString& folder, JobLog& log);

private:
    std::mutex m_mutex;
    QHash<QString, QString> m_folders; // folder -> empty when ready, else its failure line
};
