// The view state in the profile: what is saved comes back, and stored values that no program
// version wrote (wrong lengths, columns out of range, absurd widths) give the defaults instead.

#include "app/ViewState.h"
#include "platform/ProfileStore.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

class ViewStateTest : public ::testing::Test {
protected:
    // Removing the profile file after each test means the next one starts with nothing stored,
    // which NothingStoredGivesTheDefaults relies on.
    void TearDown() override { QFile::remove(ProfileStore::FilePath()); }
    // Writes raw bytes into the "FileList" section, bypassing SaveViewState, so a test can plant
    // values that SaveViewState would not produce.
    void Store(const char* entry, const QByteArray& value)
    {
        ASSERT_TRUE(m_profile.WriteBinary(QStringLiteral("FileList"), QLatin1String(entry), value));
    }
    ProfileStore m_profile;
};

// Each value becomes 4 little-endian bytes, so Words({7, 0, 0, 1}) is 16 bytes: two sort keys
// stored as (column, ascending) pairs.
QByteArray Words(std::initializer_list<qint32> words)
{
    QByteArray bytes;
    for (const qint32 word : words) {
        char le[4];
        qToLittleEndian(word, le);
        bytes.append(le, 4);
    }
    return bytes;
}

TEST_F(ViewStateTest, WhatIsSavedComesBack)
{
    ViewState saved;
    saved.columns = QList<ColumnLayoutEntry>(kLayoutColumns, ColumnLayoutEntry{true, 90});
    (*saved.columns)[4] = {false, 120};
    saved.sortKeys = {{7, 0}, {0, 1}};
    saved.showLeftTree = false;
    ASSERT_TRUE(SaveViewState(m_profile, saved));
    // Two 4-byte words per column, as in the absurd layout below, so 144 bytes are 18 columns; the
    // 143 bytes stored later are rejected.
    EXPECT_EQ(m_profile.ReadBinary(QStringLiteral("FileList"), QStringLiteral("Column"))->size(), 144);
    EXPECT_EQ(*m_profile.ReadBinary(QStringLiteral("FileList"), QStringLiteral("SortEx")), Words({7, 0, 0, 1}));
    // One byte, zero for hidden; the two-byte value stored later gives the default instead.
    EXPECT_EQ(*m_profile.ReadBinary(QStringLiteral("FileList"), QStringLiteral("ShowLeftTree")), QByteArray(1, '\0'));

    const ViewState loaded = LoadViewState(m_profile);
    ASSERT_TRUE(loaded.columns);
    EXPECT_EQ(*loaded.columns, *saved.columns);
    ASSERT_EQ(loaded.sortKeys.size(), 2);
    EXPECT_EQ(loaded.sortKeys[0].column, 7);
    EXPECT_EQ(loaded.sortKeys[0].ascending, 0);
    EXPECT_FALSE(loaded.showLeftTree);
}

TEST_F(ViewStateTest, NothingStoredGivesTheDefaults)
{
    const ViewState loaded = LoadViewState(m_profile);
    EXPECT_FALSE(loaded.columns);
    ASSERT_EQ(loaded.sortKeys.size(), 1);
    EXPECT_EQ(loaded.sortKeys[0].column, 0);
    EXPECT_EQ(loaded.sortKeys[0].ascending, 1);
    EXPECT_TRUE(loaded.showLeftTree);
}

TEST_F(ViewStateTest, ValuesNoVersionWroteAreReplacedByDefaults)
{
    Store("Column", QByteArray(143, '\1'));
    // The pairs (18,1) and (-1,0) name no column, (3,0) is kept, and the second (3,1) is dropped
    // as a repeat. The trailing "xyz" bytes do not void the keys before them.
    Store("SortEx", Words({18, 1, -1, 0, 3, 0, 3, 1}) + "xyz");
    Store("ShowLeftTree", QByteArray("\0\0", 2));
    ViewState loaded = LoadViewState(m_profile);
    EXPECT_FALSE(loaded.columns);
    ASSERT_EQ(loaded.sortKeys.size(), 1); // 18 and -1 are no columns; 3 only once
    EXPECT_EQ(loaded.sortKeys[0].column, 3);
    EXPECT_EQ(loaded.sortKeys[0].ascending, 0);
    EXPECT_TRUE(loaded.showLeftTree);

    QByteArray absurd;
    for (int column = 0; column < kLayoutColumns; ++column)
        absurd += Words({column == 0 ? 0 : 7, column == 2 ? -50 : 1 << 30});
    Store("Column", absurd);
    // Column 40 leaves no valid key, so the default sort on column 0 is used.
    Store("SortEx", Words({40, 1}));
    loaded = LoadViewState(m_profile);
    ASSERT_TRUE(loaded.columns);
    EXPECT_TRUE((*loaded.columns)[0].shown); // Name is always shown
    EXPECT_EQ((*loaded.columns)[2].width, 0);
    EXPECT_EQ((*loaded.columns)[1].width, kMaxColumnWidth);
    ASSERT_EQ(loaded.sortKeys.size(), 1);
    EXPECT_EQ(loaded.sortKeys[0].column, 0);
}

} // namespace
