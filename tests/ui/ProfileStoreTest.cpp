// The profile file: written in the dialect QSettings reads and writes (so that a profile of an
// earlier version still reads, and QSettings reads ours), and never left empty or cut by a
// full disk or a read-only file system.

#include "QtPrinters.h"
#include "TmpfsMount.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileStore.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <random>

namespace {

// Every byte value 0 to 255 once, in order, as one value.
QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Values that test the escapes: hex digits after a hex or NUL escape, quotes, separators,
// spaces at the ends, high bytes; then random mixes of those.
QList<QByteArray> TrickyValues()
{
    // The fixed values come first, then the random ones. The explicit lengths keep embedded NULs
    // that a plain literal would cut off.
    QList<QByteArray> values = {AllBytes(),
                                QByteArray(),
                                QByteArray("\0"
                                           "7f",
                                           3),
                                QByteArray("\x01"
                                           "abc\x7f"
                                           "0",
                                           6),
                                "12 3; a,b=c",
                                " lead and trail ",
                                "\"quoted\"",
                                "back\\slash",
                                "@ByteArray(x)",
                                "\xc3\xa9t\xc3\xa9"};
    // The fixed seed makes the random values the same on every run, so a failure can be repeated.
    std::mt19937 random(21);
    static constexpr char kAlphabet[] = "0123456789abcdefABCDEFxX\\\";,= \t\n\r\x7f\x80\xff@()";
    // sizeof - 1 drops the literal's terminating NUL, so the alphabet itself holds no NUL.
    const QByteArray alphabet(kAlphabet, sizeof kAlphabet - 1);
    // A NUL followed by every alphabet character tests each character directly after a NUL escape.
    values.append(QByteArray(1, '\0') + alphabet);
    // pick reaches one past the last alphabet index; that extra value stands for a NUL byte.
    std::uniform_int_distribution<int> length(0, 48), pick(0, int(alphabet.size()));
    for (int i = 0; i < 300; ++i) {
        QByteArray value;
        for (int n = length(random); n > 0; --n) {
            const int k = pick(random);
            // With k equal to the alphabet's size a NUL is appended, so random values can contain
            // NULs too.
            value.append(k == alphabet.size() ? '\0' : alphabet[k]);
        }
        values.append(value);
    }
    return values;
}

// The keys combine unusual section and entry names: braces, a backslash, spaces, percent and
// equals signs, non-ASCII letters and a key three levels deep.
const QString kKeys[] = {
    QStringLiteral("Position/{08498238-9FCE-4F3C-861C-BE77C5E25FD5}"),
    QStringLiteral("splt\\init_v103/VertSplitPos"),
    QStringLiteral("General/odd section"),
    QStringLiteral("sp ace/k%y=z"),
    QStringLiteral("uni\u00e9\u4e2d/deep/key"),
};

// An unopenable or missing file reads as empty, so comparisons before and after treat a missing
// file as empty content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProfileStore, ReadsWhatQSettingsWritesAndWritesWhatItReads)
{
    const QTemporaryDir dir;
    const QList<QByteArray> values = TrickyValues();
    // Every value under every kind of key: a section and entry of its own per value.
    const auto keyOf = [](const QString& key, int i) {
        const qsizetype slash = key.indexOf(u'/');
        return key.left(slash) + QString::number(i) + key.mid(slash);
    };
    const QString byQt = dir.filePath(QStringLiteral("qt.conf"));
    {
        QSettings qt(byQt, QSettings::IniFormat);
        // 311 values under 5 keys each: 1555 entries written by QSettings itself.
        for (int i = 0; i < int(values.size()); ++i)
            for (const QString& key : kKeys)
                qt.setValue(keyOf(key, i), values[i]);
        qt.setValue(QStringLiteral("Ints/n"), -1234);
        qt.setValue(QStringLiteral("Lists/l"), QStringList{QStringLiteral("a, b"), QStringLiteral("c")});
        qt.sync();
        // sync writes the file now and reports errors through status, before the file is parsed.
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }
    ProfileFile read = ProfileFile::Parse(ReadAll(byQt));
    for (int i = 0; i < int(values.size()); ++i)
        for (const QString& key : kKeys)
            EXPECT_EQ(read.Binary(keyOf(key, i)), values[i]) << keyOf(key, i).toStdString() << " " << i;
    EXPECT_EQ(read.Int(QStringLiteral("Ints/n")), -1234);
    // The list entry is not returned as binary data, even though it is present in the file.
    EXPECT_FALSE(read.Binary(QStringLiteral("Lists/l")).has_value());

    // Written back with one value changed and new ones added: QSettings finds everything, the
    // list it wrote untouched.
    read.SetInt(QStringLiteral("Ints/n"), 77);
    for (int i = 0; i < int(values.size()); ++i)
        read.SetBinary(QStringLiteral("Fresh/v%1").arg(i), values[i]);
    const QString byUs = dir.filePath(QStringLiteral("us.conf"));
    QFile out(byUs);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Serialize has to keep the untouched entries too, including the list it does not read as
    // binary.
    out.write(read.Serialize());
    out.close();
    // QSettings reads the file we wrote, and the same bytes are parsed again by ProfileFile, so
    // both readers are checked against one file.
    const QSettings qt(byUs, QSettings::IniFormat);
    const ProfileFile again = ProfileFile::Parse(ReadAll(byUs));
    for (int i = 0; i < int(values.size()); ++i) {
        for (const QString& key : kKeys)
            EXPECT_EQ(qt.value(keyOf(key, i)).toByteArray(), values[i]) << keyOf(key, i).toStdString() << " " << i;
        EXPECT_EQ(qt.value(QStringLiteral("Fresh/v%1").arg(i)).toByteArray(), values[i]) << i;
        EXPECT_EQ(again.Binary(QStringLiteral("Fresh/v%1").arg(i)), values[i]) << i;
    }
    EXPECT_EQ(qt.value(QStringLiteral("Ints/n")).toInt(), 77);
    // The list QSettings wrote comes back unchanged after our rewrite.
    EXPECT_EQ(qt.value(QStringLiteral("Lists/l")).toStringList(),
              (QStringList{QStringLiteral("a, b"), QStringLiteral("c")}));
}

// Points the profile at a folder of a test's own for the lifetime of the object.
class ConfigHome {
public:
    // Keeps the earlier XDG_CONFIG_HOME and sets the folder. The tests then find the profile
    // through ProfileStore::FilePath under that folder.
    explicit ConfigHome(const QString& folder) : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }
    // Restores the saved value when the object goes out of scope.
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};

// Writes between BeginBatch and Commit reach the file together, at the commit.
TEST(ProfileStore, ABatchIsWrittenAtItsCommit)
{
    const QTemporaryDir dir;
    const ConfigHome home(dir.path());
    ProfileStore profile;
    ASSERT_TRUE(profile.WriteInt(QStringLiteral("Position"), QString(), 1));
    // The file as it was before the batch, compared after the batch's writes.
    const QByteArray before = ReadAll(ProfileStore::FilePath());
    profile.BeginBatch();
    ASSERT_TRUE(profile.WriteInt(QStringLiteral("Position"), QString(), 2));
    ASSERT_TRUE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("SortEx"), "keys"));
    // The writes inside the batch have not reached the file yet.
    EXPECT_EQ(ReadAll(ProfileStore::FilePath()), before);
    ASSERT_TRUE(profile.Commit());
    // A new store reads from the file, so its values prove that the commit wrote both entries.
    const ProfileStore fresh;
    EXPECT_EQ(fresh.ReadInt(QStringLiteral("Position"), QString()), 2);
    EXPECT_EQ(fresh.ReadBinary(QStringLiteral("FileList"), QStringLiteral("SortEx")), QByteArray("keys"));
}

TEST(ProfileStore, AFailedWriteLeavesTheProfileAsItWasAndSaysWhy)
{
    const QTemporaryDir dir;
    const struct {
        const char* what;
        // freePages is the number of free pages to leave on the small disk, or -1 to leave it
        // unfilled.
        int freePages; // -1: not filled
        qsizetype valueBytes;
        bool readOnly;
        const char* reason;
    } cases[] = {
        {"full disk", 0, 100, false, "No space left on device"},
        {"one page left, more to write", 1, 3000, false, "No space left on device"},
        {"read-only file system", -1, 100, true, "Read-only file system"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString disk = dir.filePath(QStringLiteral("disk%1").arg(++index));
        // Each case gets its own 64 KiB tmpfs. If mounting fails the whole test is skipped,
        // including the cases still to come.
        const TmpfsMount mount(disk, "size=64k");
        if (!mount.Error().isEmpty())
            GTEST_SKIP() << "a tmpfs cannot be mounted here (" << mount.Error().toStdString() << ")";
        const ConfigHome home(disk);
        ProfileStore profile;
        ASSERT_TRUE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("Column"), "old columns"));
        ASSERT_TRUE(profile.WriteInt(QStringLiteral("Position"), QString(), 3));
        const QByteArray before = ReadAll(ProfileStore::FilePath());
        // The disk is filled so that only the given number of free pages remain.
        if (c.freePages >= 0) {
            ASSERT_TRUE(mount.LeaveFreePages(std::uint64_t(c.freePages)));
        }
        if (c.readOnly) {
            ASSERT_TRUE(mount.SetReadOnly(true));
        }
        // Every byte value escaped takes up to four characters in the file.
        EXPECT_FALSE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("Column"),
                                         QByteArray(c.valueBytes, '\xff')));
        // The error text is the profile path, a colon and a space, then the system's reason for
        // the failure.
        EXPECT_EQ(profile.ErrorText(), ProfileStore::FilePath() + QStringLiteral(": ") + QLatin1String(c.reason));
        // The file is byte for byte as it was, and the store still returns the old value.
        EXPECT_EQ(QString::fromUtf8(ReadAll(ProfileStore::FilePath())), QString::fromUtf8(before));
        EXPECT_EQ(profile.ReadBinary(QStringLiteral("FileList"), QStringLiteral("Column")), QByteArray("old columns"));
        // A batch of writes fails as a whole, at its commit.
        profile.BeginBatch();
        // Inside a batch the writes succeed, and a read returns the pending value 4 before the
        // commit.
        EXPECT_TRUE(profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("Column"),
                                        QByteArray(c.valueBytes, '\xff')));
        EXPECT_TRUE(profile.WriteInt(QStringLiteral("Position"), QString(), 4));
        EXPECT_EQ(profile.ReadInt(QStringLiteral("Position"), QString()), 4);
        // The failure is reported only at Commit, with the same error text, and the file is left
        // unchanged.
        EXPECT_FALSE(profile.Commit());
        EXPECT_EQ(profile.ErrorText(), ProfileStore::FilePath() + QStringLiteral(": ") + QLatin1String(c.reason));
        EXPECT_EQ(QString::fromUtf8(ReadAll(ProfileStore::FilePath())), QString::fromUtf8(before));
        // The folder holds only the profile file: nothing else is left behind after the failed
        // write, not even a hidden file.
        EXPECT_EQ(QFileInfo(ProfileStore::FilePath()).dir().entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(ProfileStore::FilePath()).fileName()});
        if (c.readOnly) {
            // The mount is made writable again before it goes out of scope at the end of this
            // case.
            ASSERT_TRUE(mount.SetReadOnly(false));
        }
    }
}

} // namespace
