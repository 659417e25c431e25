/*
 * Finds the manual's index.html from a program folder by a relative path set at build time, and
 * returns it only when a regular file is there.
 */
#include "ManualLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef QV_MANUAL_FROM_BINDIR
#error "QV_MANUAL_FROM_BINDIR: the manual's folder relative to the program's, set by the build"
#endif

QString ManualIndexPath(const QString& executableFolder)
{
    if (executableFolder.isEmpty())
        return {};
    // The macro must be a string literal, since it is joined with "/index.html" at compile time.
    const QFileInfo index(QDir(executableFolder).filePath(QStringLiteral(QV_MANUAL_FROM_BINDIR "/index.html")));
    return index.isFile() ? QDir::cleanPath(index.absoluteFilePath()) : QString();
}

QString ManualIndexPath()
{
    return ManualIndexPath(QCoreApplication::applicationDirPath());
}
