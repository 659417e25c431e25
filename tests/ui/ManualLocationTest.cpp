// Finding the HTML manual from the program's folder: installed, in the build tree (a link to
// the source copy), and not there at all.

#include "platform/ManualLocation.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates any missing parent folders, then writes one line so the file exists and is not empty. A
// failed ASSERT here returns only from this helper, so the calling test goes on and fails at its
// own checks.
void MakeFile(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html>\n");
}

// The install rules' layout (QV_TEST_BINDIR, QV_TEST_MANUAL_DIR) under a temporary prefix.
TEST(ManualLocation, FoundWhereTheInstallRulesPutItAndNowhereElse)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // QV_TEST_BINDIR and QV_TEST_MANUAL_DIR are relative paths supplied at build time, joined to
    // the temporary prefix so the layout exists only for this test.
    const QString bin = prefix.filePath(QStringLiteral(QV_TEST_BINDIR));
    const QString manual = prefix.filePath(QStringLiteral(QV_TEST_MANUAL_DIR));
    ASSERT_TRUE(QDir().mkpath(bin));

    // The three states are checked in order (no folder, then a folder without index.html, then the
    // index), and only the last one yields a path.
    EXPECT_EQ(ManualIndexPath(bin), QString()) << "no manual installed";
    ASSERT_TRUE(QDir().mkpath(manual));
    EXPECT_EQ(ManualIndexPath(bin), QString()) << "a manual folder without its index";

    MakeFile(manual + QStringLiteral("/index.html"));
    // The expected value is passed through cleanPath, so ManualIndexPath must return the path in
    // that normalised form.
    EXPECT_EQ(ManualIndexPath(bin), QDir::cleanPath(manual + QStringLiteral("/index.html")));
    // The same tree seen from the prefix rather than the program folder must not match, so the
    // lookup is relative to the folder it is given.
    EXPECT_EQ(ManualIndexPath(prefix.path()), QString()) << "found only from the programs' folder";
    EXPECT_EQ(ManualIndexPath(QString()), QString());
}

TEST(ManualLocation, FoundThroughTheBuildTreesLink)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString source = work.filePath(QStringLiteral("source/res/manual"));
    MakeFile(source + QStringLiteral("/index.html"));
    const QString build = work.filePath(QStringLiteral("build/src"));
    // QV_TEST_MANUAL_FROM_BINDIR is joined to "/" by string-literal concatenation, so it must be a
    // literal. cleanPath resolves any ".." it contains to the place the lookup will search.
    const QString link = QDir::cleanPath(build + QStringLiteral("/" QV_TEST_MANUAL_FROM_BINDIR));
    ASSERT_TRUE(QDir().mkpath(build));
    // QFile::link does not create folders, so the link's parent must exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    ASSERT_TRUE(QFile::link(source, link));

    // The result is the path through the link, not the source folder the link points to.
    EXPECT_EQ(ManualIndexPath(build), link + QStringLiteral("/index.html"));
}

} // namespace
