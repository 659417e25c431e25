#!/usr/bin/env bash
# Builds Quillvane and runs its main job: the desktop application when a display is there (the
# first time opened on a generated demo folder, so that there are files to convert at once), else
# the command-line converter on that demo folder (its MP3 files go to build/demo/mp3).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

bin=build/default
demo=build/demo

make_demo() {
  rm -rf "$demo"
  mkdir -p "$demo/ogg"
  "$bin/tests/fixtures/qv-fixture" --rate 44100 --channels 2 --seconds 20 --seed 1 \
    --comment "ARTIST=Demo Ensemble" --comment "ALBUM=Demo" --comment "TRACKNUMBER=1" \
    --comment "TITLE=Opening" "$demo/ogg/01 Opening.ogg"
  "$bin/tests/fixtures/qv-fixture" --rate 48000 --channels 2 --seconds 12 --seed 2 \
    --comment "ARTIST=Demo Ensemble" --comment "ALBUM=Demo" --comment "TRACKNUMBER=2" \
    --comment "TITLE=Interlude" "$demo/ogg/02 Interlude.ogg"
  "$bin/tests/fixtures/qv-fixture" --rate 22050 --channels 1 --seconds 8 --seed 3 \
    --comment "TITLE=Voice memo" "$demo/ogg/03 Voice memo.ogg"
  "$bin/tests/fixtures/qv-fixture" --rate 48000 --channels 6 --seconds 10 --seed 4 \
    --comment "ARTIST=Demo Ensemble" --comment "TITLE=Surround finale" "$demo/ogg/04 Surround finale.ogg"
}

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  if [[ ! -d "$demo/ogg" ]]; then
    make_demo
    exec "$bin/src/quillvane" "$PWD/$demo/ogg"
  fi
  exec "$bin/src/quillvane"
fi

echo "No display: converting the demo folder with quillvane-cli instead."
make_demo
"$bin/src/quillvane-cli" -o "$demo/mp3" "$demo/ogg"
echo
ls -l "$demo/mp3"
