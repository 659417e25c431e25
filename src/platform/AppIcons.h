#pragma once
// The program's own icons, compiled in from res/quillvane.qrc: the application icon and drawings
// for the toolbar's buttons that stand in when the icon theme has no icon of the wanted name, so
// that the window looks complete on a desktop without Breeze or Adwaita.
//
// Threads: GUI thread only (QIcon).

#include <QIcon>

// One toolbar button's icon: its freedesktop name, looked up in the icon theme, and our drawing.
struct ToolbarIconSource {
    const char* themeName;
    const char* fallbackResource;
};

inline constexpr char kAppIconResource[] = ":/icons/quillvane.svg";

inline constexpr ToolbarIconSource kAddFilesIcon{"document-open", ":/icons/add-files.svg"};
inline constexpr ToolbarIconSource kAddFolderIcon{"folder-open", ":/icons/add-folder.svg"};
inline constexpr ToolbarIconSource kAddFolderTreeIcon{"folder-add", ":/icons/add-folder-tree.svg"};
inline constexpr ToolbarIconSource kOptionsIcon{"configure", ":/icons/options.svg"};
inline constexpr ToolbarIconSource kDownloadIcon{"download", ":/icons/download.svg"};
inline constexpr ToolbarIconSource kHelpIcon{"help-contents", ":/icons/help.svg"};
inline constexpr ToolbarIconSource kAboutIcon{"help-about", ":/icons/about.svg"};

inline constexpr ToolbarIconSource kToolbarIcons[] = {kAddFilesIcon, kAddFolderIcon, kAddFolderTreeIcon, kOptionsIcon,
                                                      kDownloadIcon, kHelpIcon,      kAboutIcon};

// Registers the compiled-in icons (once; later calls do nothing). The functions below call it;
// code that names a ":/icons/..." file itself calls it first.
void InitIconResources();

// The application icon: the installed one from the icon theme (its sizes drawn pixel by pixel)
// when the program is installed, else the compiled-in drawing.
QIcon AppIcon();

// The theme's icon of that name, or the compiled-in drawing when the theme has none.
QIcon ToolbarIcon(const char* themeName, const char* fallbackResource);
QIcon ToolbarIcon(const ToolbarIconSource& icon);
