#include "CliConverter.h"
#include "CliSignals.h"
#include "engine/FileNameCodec.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // First, before any thread exists: every thread inherits the blocked signals.
    if (!BlockCliSignals())
        std::fputs("quillvane-cli: cannot take signals: an interrupt would leave a partial MP3 behind\n", stderr);
    // The arguments' own bytes: QCoreApplication::arguments() loses those that are not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << DecodeFileName(argv[i]);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLVANE_VERSION));
    return RunCliConverter(arguments);
}
