/*
 * Shared helpers for the fuzz targets: a per-process scratch folder, files written into it, and
 * the check behind FUZZ_CHECK. Every failure prints one line to stderr and aborts, so the fuzzer
 * counts it as a crash and keeps the input.
 */
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

const QString& FuzzScratch()
{
    // Made once, on the first call; at exit the unique_ptr destroys the QTemporaryDir, which
    // removes the folder.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qv-fuzz-XXXXXX"));
        if (!dir->isValid()) {
            std::fprintf(stderr, "fuzz: cannot make a scratch folder in %s\n", qPrintable(QDir::tempPath()));
            std::abort();
        }
        return dir;
    }();
    static const QString path = folder->path();
    return path;
}

QString WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzScratch() + u'/' + QLatin1String(name);
    QFile file(path);
    // Truncate keeps a shorter input from leaving bytes of the previous one behind; a short write
    // aborts too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void FuzzCheck(bool condition, const char* what, const char* file, int line)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
}
