#pragma once
// The main window's view state in the profile, section "FileList": the list's columns ("Column",
// shown flag and width of each of the 18 columns), its sort keys ("SortEx") and whether the
// folder tree is shown ("ShowLeftTree", one byte). Every value is checked when it is read: a
// "Column" value of another length counts as absent, widths are clamped, sort keys outside the
// columns or repeated are dropped (none left: Name ascending), and a "ShowLeftTree" value of
// another length than one byte counts as absent. The window placement and the splitter's
// position are kept by WindowPlacementStore and CSSplitter themselves.
//
// Threads: GUI thread only (the profile store is).

#include "reportctrl/ColumnLayout.h"

#include <QList>
#include <optional>

class ProfileStore;

struct ViewState {
    std::optional<QList<ColumnLayoutEntry>> columns;  // nothing: default widths, all shown
    QList<ColumnSortInfo> sortKeys{ColumnSortInfo{}}; // never empty
    bool showLeftTree = true;
};

ViewState LoadViewState(const ProfileStore& profile);
// False when a value could not be written.
bool SaveViewState(ProfileStore& profile, const ViewState& state);
