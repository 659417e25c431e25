// quillvane-cli and file names: names that are not UTF-8, names at the file system's limit,
// and which files a folder scan or a named file brings in.

#include "CliFixture.h"
#include "Mp3Reader.h"

#include <QFile>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>

namespace {

// The names in a folder as the system stores them (bytes), sorted.
QList<QByteArray> NamesIn(const QString& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CliNames : public Cli {
protected:
    // QTemporaryDir cannot reach names that are not UTF-8: remove the folder's content by bytes.
    ~CliNames() override
    {
        ::nftw(
            QFile::encodeName(m_dir.path()).constData(),
            [](const char* path, const struct stat*, int, FTW* ftw) { return ftw->level > 0 ? ::remove(path) : 0; }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    // Writes a short Ogg Vorbis file under a name given as bytes; returns its path's bytes.
    QByteArray WriteOggBytes(const QByteArray& relative)
    {
        const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + relative;
        qvtest::OggFixtureSpec recipe;
        recipe.frames = 4410;
        recipe.comments = {{"TITLE", "Song"}};
        EXPECT_EQ(qvtest::WriteOggFixture(path.toStdString(), recipe), "");
        return path;
    }

    QByteArray Bytes(const QString& name) const { return QFile::encodeName(Path(name)); }
};

TEST_F(CliNames, NamesThatAreNotUtf8AreConvertedWithTheirBytes)
{
    // Latin-1 names: one named on the command line, one found in a folder (as ".OGA").
    QDir().mkpath(Path(QStringLiteral("music")));
    const QByteArray named = WriteOggBytes("caf\xe9.ogg");
    const QByteArray scanned = WriteOggBytes("music/\xe9t\xe9.OGA");
    const QByteArray out = Bytes(QStringLiteral("out"));

    const CliResult plan = RunCliBytes({"-n", "-o", out, named, Bytes(QStringLiteral("music"))});
    EXPECT_EQ(plan.exitCode, 0) << plan.rawErr.toStdString();
    EXPECT_EQ(plan.rawOut, named + " -> " + out + "/caf\xe9.mp3\n" + scanned + " -> " + out + "/\xe9t\xe9.mp3\n");

    const CliResult run = RunCliBytes({"-o", out, named, Bytes(QStringLiteral("music"))});
    EXPECT_EQ(run.exitCode, 0) << run.rawErr.toStdString();
    EXPECT_TRUE(run.rawOut.contains("Source:  " + named + ".\n")) << run.rawOut.toStdString();
    EXPECT_TRUE(run.rawOut.contains("Destination: " + out + "/\xe9t\xe9.mp3.\n")) << run.rawOut.toStdString();
    EXPECT_EQ(NamesIn(Path(QStringLiteral("out"))), (QList<QByteArray>{"caf\xe9.mp3", "\xe9t\xe9.mp3"}));
    struct stat st {};
    EXPECT_EQ(::stat((out + "/caf\xe9.mp3").constData(), &st), 0);
    EXPECT_GT(st.st_size, 2000);
}

TEST_F(CliNames, NameAtTheLimitGetsItsNumberInsideIt)
{
    // 251 bytes of stem ("é" takes two) and ".ogg": the longest name a file can have.
    QString stem = QStringLiteral("a");
    while (stem.toUtf8().size() < 251)
        stem += QStringLiteral("\u00e9");
    ASSERT_EQ(stem.toUtf8().size(), 251);
    const QString source = WriteOgg(stem + QStringLiteral(".ogg"));
    const QString out = Path(QStringLiteral("out"));
    ASSERT_EQ(RunCli({QStringLiteral("-q"), QStringLiteral("-o"), out, source}).exitCode, 0);
    ASSERT_TRUE(QFile::exists(out + u'/' + stem + QStringLiteral(".mp3")));

    // The second conversion needs " (2)": the stem gives way, by whole characters, and the
    // dry run promises exactly the name the real run then takes.
    const CliResult plan = RunCli({QStringLiteral("-n"), QStringLiteral("-o"), out, source});
    ASSERT_EQ(plan.exitCode, 0) << plan.err.toStdString();
    const QString promised = plan.out.trimmed().section(QStringLiteral(" -> "), 1);
    const CliResult run = RunCli({QStringLiteral("-o"), out, source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Destination: %1.").arg(promised))) << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(promised));
    const QString name = promised.section(u'/', -1);
    EXPECT_TRUE(name.endsWith(QStringLiteral(" (2).mp3"))) << name.toStdString();
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_GE(name.toUtf8().size(), 254); // shortened by whole two-byte characters only
    EXPECT_TRUE(stem.startsWith(name.chopped(8)));
}

TEST_F(CliNames, NameNearThePathLimitIsShortenedToFitOrRefusedBeforeWriting)
{
    // A folder path of `bytes` bytes below the test folder's "out".
    const auto deepFolder = [this](const QString& name, int bytes) {
        QString folder = Path(name);
        while (folder.toUtf8().size() < bytes - 201)
            folder += u'/' + QString(200, u'd');
        folder += u'/' + QString(bytes - folder.toUtf8().size() - 1, u'e');
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    };
    // 3990 bytes of folder leave 104 for a name in the 4095 bytes of a path: a 150-byte stem
    // gives way, by the same rule as at the file system's name limit, " (2)" included.
    const QString out = deepFolder(QStringLiteral("out"), 3990);
    const QString source = WriteOgg(QString(150, u's') + QStringLiteral(".ogg"));
    for (const QString& expected :
         {QString(100, u's') + QStringLiteral(".mp3"), QString(96, u's') + QStringLiteral(" (2).mp3")}) {
        const CliResult plan = RunCli({QStringLiteral("-n"), QStringLiteral("-o"), out, source});
        EXPECT_EQ(plan.out.trimmed().section(u'/', -1), expected) << plan.err.toStdString();
        const CliResult run = RunCli({QStringLiteral("-q"), QStringLiteral("-o"), out, source});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(QFile::exists(out + u'/' + expected));
    }
    // So deep that not even the hidden file the MP3 is written under fits: refused with the
    // reason before anything is written.
    const QString deeper = deepFolder(QStringLiteral("deeper"), 4080);
    const CliResult refused = RunCli({QStringLiteral("-o"), deeper, source});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral(": File name too long\n"))) << refused.err.toStdString();
    EXPECT_TRUE(QDir(deeper).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CliNames, ControlCharactersInNamesAreEscapedOnTheTerminalAndKeptOnDisk)
{
    const QString source = WriteOgg(QStringLiteral("bell\a and \x1b[2Jclear\nnext.ogg"));
    const CliResult run = RunCli({QStringLiteral("-o"), Path(QStringLiteral("out")), source});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("bell\\x07 and \\x1b[2Jclear\\nnext.ogg."))) << run.out.toStdString();
    EXPECT_FALSE(run.rawOut.contains('\x1b'));
    EXPECT_FALSE(run.rawOut.contains('\a'));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/bell\a and \x1b[2Jclear\nnext.mp3"))));
    const CliResult missing = RunCli({Path(QStringLiteral("no\x1b[31mne.ogg"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no\\x1b[31mne.ogg"))) << missing.err.toStdString();
}

TEST_F(CliNames, NamedFilesConvertWhateverTheirNameFoldersTakeOggAndOga)
{
    QDir().mkpath(Path(QStringLiteral("sounds")));
    const QString login = WriteOgg(QStringLiteral("desktop-login.oga"));
    const QString bare = WriteOgg(QStringLiteral("no-extension"));
    const QString odd = WriteOgg(QStringLiteral("sound.vorbis"));
    WriteOgg(QStringLiteral("sounds/bell.oga"));
    WriteOgg(QStringLiteral("sounds/door.OGA"));
    WriteOgg(QStringLiteral("sounds/step.ogg"));
    WriteOgg(QStringLiteral("sounds/skipped.vorbis")); // a folder takes only .ogg and .oga
    const CliResult r = RunCli(
        {QStringLiteral("-o"), Path(QStringLiteral("out")), login, bare, odd, Path(QStringLiteral("sounds"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(
        Mp3sIn(QStringLiteral("out")),
        (QStringList{QStringLiteral("bell.mp3"), QStringLiteral("desktop-login.mp3"), QStringLiteral("door.mp3"),
                     QStringLiteral("no-extension.mp3"), QStringLiteral("sound.mp3"), QStringLiteral("step.mp3")}));
    EXPECT_TRUE(ReadMp3Properties(Path(QStringLiteral("out/desktop-login.mp3"))).ok);

    // A named file that is no Ogg Vorbis stream is skipped with its reason.
    QFile text(Path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not audio");
    text.close();
    const CliResult mixed = RunCli({QStringLiteral("-o"), Path(QStringLiteral("out2")), login, text.fileName()});
    EXPECT_EQ(mixed.exitCode, 0);
    EXPECT_TRUE(mixed.out.contains(
        QStringLiteral("Source:  %1.\nSkipped: not Ogg Vorbis: not an Ogg file.\n").arg(text.fileName())))
        << mixed.out.toStdString();
    EXPECT_TRUE(mixed.out.contains(QStringLiteral("1 converted, 1 skipped, 0 failed in "))) << mixed.out.toStdString();

    // Nothing that converts: each file is named with its reason, and the run is a usage error.
    const CliResult none = RunCli({QStringLiteral("-o"), Path(QStringLiteral("out3")), text.fileName()});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.err, QStringLiteral("quillvane-cli: skipping %1: not Ogg Vorbis: not an Ogg file\n"
                                       "quillvane-cli: nothing to convert\n")
                            .arg(text.fileName()));
    EXPECT_EQ(Mp3sIn(QStringLiteral("out2")), QStringList{QStringLiteral("desktop-login.mp3")});
}

} // namespace
