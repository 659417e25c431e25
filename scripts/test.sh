#!/usr/bin/env bash
# Builds and runs every test: the optimised build (widget tests offscreen, then the progress
# window, the folder tree's operations and the file list's loads, commands and drag and drop
# once more on a real X server under Xvfb, then the package: desktop entry, metadata, manual
# pages and the .deb), then the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer),
# then each fuzz target for a few seconds (scripts/fuzz.sh). Every window is walked over AT-SPI as
# a screen reader walks it (tests/ui/accessibility_walk.py, in both builds' tests).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

echo "== formatting (clang-format)"
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

build_and_test() {
  echo "== $1: configure and build (warnings are errors: the presets set QV_WERROR)"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  echo "== $1: test"
  ctest --preset "$1" --parallel 2 --timeout 600
}

# The accessibility walk brings its own Xvfb and session bus; here it may not skip.
export QV_REQUIRE_ACCESSIBILITY=1
build_and_test default
echo "== default: windows on a real X server (Xvfb, with a window manager), drags between programs too"
# A window test that waits for ever would hold up the whole run: it gets 20 minutes.
timeout --kill-after=30 1200 xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
  build/default/tests/ui/qv_ui_tests --gtest_filter='ConvProg*:FileTreeOps*:FileListLoad*:FileListCommands*:FileListDragDrop*:MainWindow*:MainCommands*:DesktopProgram*:DesktopKeyboard*:SingleInstance*:ReportCellEditor*' \
  --gtest_brief=1
echo "== default: package"
scripts/check-package.sh build/default
build_and_test asan
echo "== fuzz targets, briefly (scripts/fuzz.sh 12)"
scripts/fuzz.sh 12
