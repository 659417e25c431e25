# The programs' install rules and the Debian package (cpack -G DEB). The desktop files, icons,
# manual and manual pages install from res/CMakeLists.txt.

install(TARGETS quillvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillvane)
  install(TARGETS quillvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillvane)
set(CPACK_PACKAGE_VENDOR "Tessaloom Corporation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tessaloom Corporation <support@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com/quillvane/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter from Ogg Vorbis to MP3")
# Debian wants the long description's lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Quillvane converts Ogg Vorbis files into MP3 files in batches: constant bit
rate, the Vorbis comment carried over into ID3v1 and ID3v2 tags, and never an
overwritten file. The desktop program lists the files of a folder with their
tags and audio properties and converts them with a progress window;
quillvane-cli does the same from a terminal or a script.")
# Installed programs carry no build-tree paths in debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessaloom Corporation <support@example.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(TARGET quillvane)
  # Plug-ins that dpkg-shlibdeps cannot see: SVG icons (ours and the Breeze theme's), and an icon
  # theme to take the toolbar's icons from (the program brings drawings of its own otherwise).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
  # Qt's own catalogues, so that the standard buttons speak the program's language.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "breeze-icon-theme | adwaita-icon-theme, qt6-translations-l10n")
endif()
# make package_source: the sources without the build trees and the repository.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git" "/build/")
include(CPack)
