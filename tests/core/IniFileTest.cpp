// IniFile: lookup rules of hand-written files, line ends and encodings, number reading, and
// writes that leave the rest of a file as it was.

#include "FileHelpers.h"
#include "app/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <climits>
#include <optional>

namespace {

// LoadText always writes t.ini in the test's folder, replacing the previous contents, and expects
// the load to succeed.
class IniFileTest : public TempFolderTest {
protected:
    IniFile LoadText(const QByteArray& bytes) const
    {
        IniFile ini;
        EXPECT_TRUE(ini.Load(WriteFile(QStringLiteral("t.ini"), bytes)));
        return ini;
    }
};

// A value no case stores, so getting it back means the key was not found; an empty value comes
// back as an empty string instead.
const QString kDefault = QStringLiteral("<default>");

TEST_F(IniFileTest, LookupRules)
{
    // A 5000-byte value checks that long lines are read whole.
    const QByteArray longValue(5000, 'x');
    const IniFile ini = LoadText(QByteArray("orphan=before any section\n"
                                            "; comment=not a key\n"
                                            "# hash=not a key either\n"
                                            "[Paths]\n"
                                            "Music = C:\\Users\\x\\Music\\ \n"
                                            "Quoted = \"  padded  \"\n"
                                            "Single = 'single'\n"
                                            "Mismatched = \"open'\n"
                                            "Inner = a \"b\" c\n"
                                            "Lone = \"\n"
                                            "Empty =\n"
                                            "Equals = a=b=c\n"
                                            "NoEquals line\n"
                                            "  ; Indented comment = x\n"
                                            "Dup = first\n"
                                            "DUP = second\n"
                                            "\t Indented \t=  yes  \n"
                                            "[  spaced name  ] trailing text\n"
                                            "k = spaced\n"
                                            "[paths]\n"
                                            "Late = in a repeated section\n"
                                            "[Other]\n"
                                            "Long = ") +
                                 longValue + "\n");

    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected; // nothing: the key is not found
    };
    // The cases show the rules: section and key names match case-insensitively and with
    // surrounding blanks trimmed, both in the file and in the query; values are trimmed, and one
    // matching pair of outer quotes of either kind is removed with its inner spaces kept; a lone
    // or mismatched quote stays; the value runs from the first '=' to the line end; the first of
    // duplicate keys wins; text after ']' is ignored; a repeated section is not searched; keys
    // before any section, lines without '=' and comment lines are never found.
    const Case cases[] = {
        {"paths", "MUSIC", QStringLiteral("C:\\Users\\x\\Music\\")},
        {"Paths", "quoted", QStringLiteral("  padded  ")},
        {"Paths", "Single", QStringLiteral("single")},
        {"Paths", "Mismatched", QStringLiteral("\"open'")},
        {"Paths", "Inner", QStringLiteral("a \"b\" c")},
        {"Paths", "Lone", QStringLiteral("\"")},
        {"Paths", "Empty", QString()},
        {"Paths", "Equals", QStringLiteral("a=b=c")},
        {"Paths", "Dup", QStringLiteral("first")},
        {"Paths", "Indented", QStringLiteral("yes")},
        {" Paths ", " indented ", QStringLiteral("yes")},
        {"Spaced Name", "K", QStringLiteral("spaced")},
        {"Other", "Long", QString::fromLatin1(longValue)},
        {"Paths", "Late", std::nullopt},
        {"Paths", "orphan", std::nullopt},
        {"", "orphan", std::nullopt},
        {"Paths", "NoEquals line", std::nullopt},
        {"Paths", "; Indented comment", std::nullopt},
        {"Paths", "# hash", std::nullopt},
        {"Missing", "Music", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key);
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);
        // A nullopt case compares against kDefault, the value returned for a key not found.
        EXPECT_EQ(ini.ReadString(section, key, kDefault), c.expected.value_or(kDefault));
    }
}

TEST_F(IniFileTest, LineEndsAndEncodings)
{
    // A 2-byte and two 3-byte UTF-8 characters, the latter outside Latin-1, so a wrong decoding of
    // either kind shows up.
    const QString accented = QStringLiteral("caf\u00e9 \u97f3\u697d");
    QByteArray utf16 = "\xFF\xFE";
    const QString text = QStringLiteral("[A]\r\nk=") + accented + QStringLiteral("\r\nn=2\r\n");
    // The QString's UTF-16 code units are appended as raw bytes, two per unit, after the FF FE
    // byte order mark.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);

    const std::pair<const char*, QByteArray> cases[] = {
        {"LF", "[A]\nk=caf\xC3\xA9 \xE9\x9F\xB3\xE6\xA5\xBD\nn=2\n"},
        {"CRLF", "[A]\r\nk=caf\xC3\xA9 \xE9\x9F\xB3\xE6\xA5\xBD\r\nn=2\r\n"},
        {"UTF-8 BOM", "\xEF\xBB\xBF[A]\r\nk=caf\xC3\xA9 \xE9\x9F\xB3\xE6\xA5\xBD\r\nn=2"},
        {"UTF-16 BOM", utf16},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const IniFile ini = LoadText(bytes);
        // Lowercase "a" and uppercase "K" check that lookups stay case-insensitive after decoding.
        EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), kDefault), accented);
        EXPECT_EQ(ini.ReadInt(QStringLiteral("A"), QStringLiteral("n"), -1), 2);
    }
}

TEST_F(IniFileTest, ReadIntTakesTheLeadingDigits)
{
    const IniFile ini = LoadText(
        "[N]\n"
        "plain=42\n"
        "zeros=007\n"
        "suffix=12abc\n"
        "letters=abc\n"
        "empty=\n"
        "negative=-5\n"
        "hex=0x10\n"
        "quotedBlank=\" 9\"\n"
        "max=2147483647\n"
        "over=2147483648\n"
        "huge=99999999999999999999999\n");
    // ReadInt reads the leading decimal digits: "12abc" gives 12, no digits gives 0 rather than
    // the default, "-5" and "0x10" give 0, quotes and a leading blank are skipped (9), anything
    // above INT_MAX saturates at INT_MAX, and only a missing key returns the default -7.
    const std::pair<const char*, int> cases[] = {
        {"plain", 42}, {"zeros", 7},       {"suffix", 12},   {"letters", 0},    {"empty", 0},      {"negative", 0},
        {"hex", 0},    {"quotedBlank", 9}, {"max", INT_MAX}, {"over", INT_MAX}, {"huge", INT_MAX}, {"missing", -7},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(ini.ReadInt(QStringLiteral("n"), QString::fromLatin1(key), -7), expected) << key;
}

TEST_F(IniFileTest, LoadFailuresLeaveItEmpty)
{
    IniFile ini = LoadText("[S]\nk=v\n");
    ASSERT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), kDefault), QStringLiteral("v"));

    // A failed Load drops what the object held before: the k=v loaded above is gone afterwards.
    EXPECT_FALSE(ini.Load(PathOf(QStringLiteral("missing.ini"))));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), kDefault), kDefault);

    // A folder with an .ini name opens as no file and must fail the load.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_FALSE(ini.Load(PathOf(QStringLiteral("folder.ini"))));

    // A FIFO with no writer would block a plain read for good.
    const QString fifo = PathOf(QStringLiteral("fifo.ini"));
    // Mode 0600 lets only the owner open it; Load has to return false here without blocking, which
    // a test hang would reveal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ini.Load(fifo));
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFile)
{
    const QString path = WriteFile(QStringLiteral("keep.ini"),
                                   "; settings\r\n"
                                   "orphan=1\r\n"
                                   "[A]\r\n"
                                   "  Key One = old  \r\n"
                                   "junk line\r\n"
                                   "; trailing comment of A\r\n"
                                   "\r\n"
                                   "[B]\r\n"
                                   "x=1\r\n"
                                   "[a]\r\n"
                                   "dup=2");
    IniFile ini;
    ASSERT_TRUE(ini.Load(path));
    // Matches [A] and "Key One" case-insensitively; the saved line keeps the file's spelling but
    // loses its surrounding blanks, giving "Key One=new".
    ini.WriteString(QStringLiteral("a"), QStringLiteral("KEY ONE"), QStringLiteral("new"));
    // A new key goes right after the last key line of the section, before the junk line, comment
    // and blank line that follow it.
    ini.WriteInt(QStringLiteral("A"), QStringLiteral("added"), 7);
    // A section not in the file is appended at the end after a blank line, and the last line of
    // the file gains the line end it lacked.
    ini.WriteString(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("z"));
    // Replaces x=1 and keeps the lowercase x of the file.
    ini.WriteInt(QStringLiteral("b"), QStringLiteral("X"), -2);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("dup"), QStringLiteral("3")); // the first [A] only
    ini.WriteString(QStringLiteral("C"), QStringLiteral("d"), QStringLiteral("w"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("key one"), kDefault), QStringLiteral("new"));
    ASSERT_TRUE(ini.Save(path));

    // Every CRLF is saved as LF.
    EXPECT_EQ(ReadFile(path), QByteArray("; settings\n"
                                         "orphan=1\n"
                                         "[A]\n"
                                         "Key One=new\n"
                                         "added=7\n"
                                         "dup=3\n"
                                         "junk line\n"
                                         "; trailing comment of A\n"
                                         "\n"
                                         "[B]\n"
                                         "x=-2\n"
                                         "[a]\n"
                                         "dup=2\n"
                                         "\n"
                                         "[C]\n"
                                         "c=z\n"
                                         "d=w\n"));

    // A file built from nothing starts with its first section, with no leading blank line.
    IniFile empty;
    empty.WriteInt(QStringLiteral("S"), QStringLiteral("k"), 1);
    ASSERT_TRUE(empty.Save(path));
    EXPECT_EQ(ReadFile(path), QByteArray("[S]\nk=1\n"));
}

// Values that the reader would otherwise trim, unquote or split (blanks at the ends, outer quotes,
// ';', '#', '=', brackets) must come back exactly as written.
TEST_F(IniFileTest, WrittenValuesReadBackUnchanged)
{
    const QString values[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral(" leading"),
        QStringLiteral("trailing\t"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\""),
        QStringLiteral("\"half"),
        QStringLiteral("C:\\Users\\x\\Music\\"),
        QStringLiteral("/home/Zo\u00eb/\u97f3\u697d/"),
        QStringLiteral("a ; b # c = d [e]"),
        QString(3000, u'y'),
    };
    const QString path = PathOf(QStringLiteral("values.ini"));
    IniFile written;
    for (std::size_t i = 0; i < std::size(values); ++i)
        written.WriteString(QStringLiteral("V"), QStringLiteral("k%1").arg(i), values[i]);
    written.WriteString(QStringLiteral("V"), QStringLiteral("broken"), QStringLiteral("a\nb\r\nc"));
    written.WriteString(QStringLiteral("V"), QStringLiteral("after"), QStringLiteral("ok"));
    ASSERT_TRUE(written.Save(path));

    IniFile read;
    ASSERT_TRUE(read.Load(path));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        // Checked both in the object that wrote them and in a fresh load of the saved file.
        EXPECT_EQ(written.ReadString(QStringLiteral("V"), key, kDefault), values[i]) << i;
        EXPECT_EQ(read.ReadString(QStringLiteral("V"), key, kDefault), values[i]) << i;
    }
    // A line break cannot be stored; it must not spill into a line of its own.
    EXPECT_EQ(read.ReadString(QStringLiteral("V"), QStringLiteral("broken"), kDefault), QStringLiteral("a b  c"));
    EXPECT_EQ(read.ReadString(QStringLiteral("V"), QStringLiteral("after"), kDefault), QStringLiteral("ok"));
}

TEST_F(IniFileTest, SaveFailures)
{
    IniFile ini;
    ini.WriteInt(QStringLiteral("S"), QStringLiteral("k"), 1);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.ini")));
    // Saving fails both onto a folder and into folders that do not exist, which Save does not
    // create.
    EXPECT_FALSE(ini.Save(PathOf(QStringLiteral("dir.ini"))));
    EXPECT_FALSE(ini.Save(PathOf(QStringLiteral("no/such/folder/x.ini"))));
}

} // namespace
