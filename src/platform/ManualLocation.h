#pragma once
// Where the HTML manual is, for Help Content. An installed program finds it at
// <prefix>/share/quillvane/manual/index.html from its own folder (<prefix>/bin) by a relative
// path fixed at build time; the build tree links the same relative place beside the program to
// the source copy (res/manual), so that F1 works there too. No absolute path is compiled in.
//
// Threads: reentrant; the form without a folder needs the QCoreApplication.

#include <QString>

// The manual's index.html as reached from a program in executableFolder; empty when it is not
// there (Help Content then does nothing).
QString ManualIndexPath(const QString& executableFolder);

// The same from the running program's folder.
QString ManualIndexPath();
