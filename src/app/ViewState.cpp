/*
 * Reads and writes the file list's view state as three binary entries of the profile, with the
 * column-layout helpers decoding and encoding the column and sort values.
 */
#include "ViewState.h"

#include "platform/ProfileStore.h"

namespace {

const QString kSection = QStringLiteral("FileList");
const QString kColumnEntry = QStringLiteral("Column");
const QString kSortEntry = QStringLiteral("SortEx");
const QString kShowTreeEntry = QStringLiteral("ShowLeftTree");

} // namespace

ViewState LoadViewState(const ProfileStore& profile)
{
    ViewState state;
    // A missing "Column" entry leaves columns empty, so the default widths apply.
    if (const std::optional<QByteArray> columns = profile.ReadBinary(kSection, kColumnEntry))
        state.columns = DecodeColumnLayout(*columns);
    // A missing "SortEx" entry is decoded from an empty array, which leaves DecodeSortKeys to
    // supply its fallback.
    state.sortKeys = DecodeSortKeys(profile.ReadBinary(kSection, kSortEntry).value_or(QByteArray()));
    if (const std::optional<QByteArray> shown = profile.ReadBinary(kSection, kShowTreeEntry);
        shown && shown->size() == 1)
        state.showLeftTree = shown->at(0) != 0;
    return state;
}

bool SaveViewState(ProfileStore& profile, const ViewState& state)
{
    bool written = true;
    // Without a column layout the "Column" entry is not written, so any layout already stored
    // stays.
    if (state.columns)
        written &= profile.WriteBinary(kSection, kColumnEntry, EncodeColumnLayout(*state.columns));
    written &= profile.WriteBinary(kSection, kSortEntry, EncodeSortKeys(state.sortKeys));
    written &= profile.WriteBinary(kSection, kShowTreeEntry, QByteArray(1, state.showLeftTree ? '\1' : '\0'));
    return written;
}
