#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (everything instrumented with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz, writes their seed corpora (Ogg
# Vorbis files from the fixture generator, hostile ones among them, and small hand-made inputs),
# and runs each target for SECONDS (default 60). The corpora grow in build/fuzz/corpus from run
# to run. Every input that makes a target crash, time out (10 s), run out of memory (2 GiB) or
# leak is copied to tests/fuzz/regressions/<target>/, which the test suite replays.
#
# Prints each target's executions per second, coverage and findings; the last line reads
# "fuzz: N targets, R runs, C crashes". Exit status 0 only with no crash.
#
# With -j JOBS that many targets run at once (each still for SECONDS): a long run on a machine
# with cores to spare.
#
#   scripts/fuzz.sh [-j JOBS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [-j JOBS] [SECONDS]" >&2
  exit 2
}
parallel=1
if [[ ${1-} == -j ]]; then
  parallel=${2-}
  shift 2 || usage
fi
seconds=${1:-60}
if [[ ! $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)) || [[ ! $parallel =~ ^[0-9]+$ ]] || ((parallel < 1)); then
  usage
fi

build=build/fuzz
# The targets write their inputs to files: keep those in memory when the system can.
if [[ -z ${TMPDIR-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-$(command -v ccache || true)}
echo "== fuzz: configure and build ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
cmake --build "$build" --target qv_fuzz_all qv-fixture

# ---- seeds ---------------------------------------------------------------------------------
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{probe,job,settings,viewstate,filenamecodec,picture,namepattern}
fixture=$build/tests/fixtures/qv-fixture
ogg() { # NAME ARGS...: one Ogg Vorbis seed for the file targets
  local name=$1
  shift
  "$fixture" "$@" "$seeds/probe/$name.ogg"
}
ogg mono --rate 8000 --channels 1 --seconds 0.25 --comment TITLE=Song --comment ARTIST=A --comment TRACKNUMBER=3/12
ogg stereo --rate 44100 --seconds 0.1 --quality -0.1 --comment "ALBUM ARTIST=B" --comment DATE=1999
ogg surround --rate 48000 --channels 6 --seconds 0.05
ogg nine --rate 8000 --channels 9 --frames 600
ogg c128 --rate 8000 --channels 128 --frames 300
ogg c255 --rate 8000 --channels 255 --frames 200
ogg one-hertz --rate 8000 --frames 2000 --header-rate 1
ogg two-hertz --rate 8000 --frames 2000 --header-rate 2
ogg too-fast --rate 8000 --frames 2000 --header-rate 768001
ogg two-gigahertz --rate 8000 --frames 2000 --header-rate 2147483648
ogg fields --rate 8000 --frames 2000 --comment GENRE=g --repeat 10050
ogg long-comment --rate 8000 --frames 2000 --long-comment COMMENT=70000 --comment TITLE=After
ogg picture --rate 8000 --frames 2000 --comment TITLE=t \
  --comment "METADATA_BLOCK_PICTURE=AAAAAwAAAAlpbWFnZS9wbmcAAAAAAAAAAQAAAAEAAAAYAAAAAAAAAAhQTkcNChoK" \
  --comment COVERART=UE5HDQoaCg== --comment COVERARTMIME=image/png
"$fixture" --mux "$seeds/probe/multiplexed.ogg" "$seeds/probe/mono.ogg" "$seeds/probe/stereo.ogg"
cat "$seeds/probe/mono.ogg" "$seeds/probe/stereo.ogg" >"$seeds/probe/chained.ogg"
head -c 3000 "$seeds/probe/stereo.ogg" >"$seeds/probe/cut.ogg"
# A job's first byte chooses its settings.
for file in "$seeds"/probe/*.ogg; do
  for choice in 0 1 2 3 4 5 6 7; do
    { printf "\\x0$choice"; cat "$file"; } >"$seeds/job/$choice-$(basename "$file")"
  done
done
printf '[OUTPUT]\nSameAsSrc=0\nDesDir=/home/me/Music/\nLastDir=\n[MP3]\nLameBits=11\nLameChannel=0\nFreq=0\n[BATCH]\nJobs=0\nStopOnError=1\nIfExists=0\n' \
  >"$seeds/settings/default.ini"
printf '\xef\xbb\xbf; comment\r\nkey=above\r\n[mp3]\r\nlamebits = "16 ; best"\r\n[MP3]\r\nFreq=99\r\n[OUTPUT]\r\nDesDir=  spaced  \r\nLastDir="quoted"\r\n' \
  >"$seeds/settings/odd.ini"
printf '\xff\xfe[\x00O\x00U\x00T\x00P\x00U\x00T\x00]\x00\n\x00' >"$seeds/settings/utf16.ini"
# Column (144 bytes: shown, width), SortEx (two keys), a placement (44 bytes).
{
  printf '\x01\x01\x90\x10'
  for _ in $(seq 18); do printf '\x01\x00\x00\x00\x64\x00\x00\x00'; done
  printf '\x03\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00'
  printf '\x2c\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff'
  printf '\x0a\x00\x00\x00\x14\x00\x00\x00\x90\x01\x00\x00\x2c\x01\x00\x00'
} >"$seeds/viewstate/saved.bin"
printf '\x02\x00\x00\x18\x11\x00\x00\x00\x00\x00\x00\x00\x12\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
  >"$seeds/viewstate/keys.bin"
printf 'Song.ogg' >"$seeds/filenamecodec/plain"
# A picture block (a PNG's first bytes as a front cover), a COVERART value with its MIME type.
echo AAAAAwAAAAlpbWFnZS9wbmcAAAALRnJvbnQgY292ZXIAAAABAAAAAQAAABgAAAAAAAAACIlQTkcNChoK | base64 -d \
  >"$seeds/picture/block"
printf 'iVBORw0KGgo=\0image/png' >"$seeds/picture/coverart"
# A byte for the name limit, then the pattern and the fields (name, artist, album artist, album,
# title, track, disc, date, genre) apart at zero bytes.
printf '\xefzz{artist}/{album}/{disc}-{track} {title}\0Song\0A/C\0\0..\0T:i*t?l\xc3\xa9\00012/14\0003/3\0c. 1750\0Pop' \
  >"$seeds/namepattern/album"
printf '\x05{name} ({year}) {genre}{albumartist}{date}\0\xf0\x9f\x8e\xb5 long name \x01 with controls' >"$seeds/namepattern/odd"
printf 'M\xfcller \xe2\x82\xac \xf0\x9f\x8e\xb5 \xed\xb2\x80 \xc3' >"$seeds/filenamecodec/mixed"

dict=$build/ogg.dict
cat >"$dict" <<'EOF'
"OggS"
"\x00\x02"
"\x00\x04"
"\x01vorbis"
"\x03vorbis"
"\x05vorbis"
"BCV"
"TITLE="
"TRACKNUMBER="
"METADATA_BLOCK_PICTURE="
"COVERART="
EOF

# ---- runs ----------------------------------------------------------------------------------
# One target's run; its figures go to $build/logs/NAME.figures ("RUNS CRASHES").
run_target() {
  local binary=$1 name=${1##*/qv-fuzz-}
  local corpus=$build/corpus/$name artifacts=$build/artifacts/$name log=$build/logs/$name.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")" "tests/fuzz/regressions/$name"
  local options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
    -artifact_prefix="$artifacts/")
  case $name in
    probe | job) options+=(-dict="$dict" -max_len=262144) ;;
    *) options+=(-max_len=4096) ;;
  esac
  local marker status=0 found=0 artifact kept executed speed coverage
  marker=$(mktemp)
  "$binary" "${options[@]}" "$corpus" "$seeds/$name" >"$log" 2>&1 || status=$?
  while IFS= read -r -d '' artifact; do
    found=$((found + 1))
    kept=tests/fuzz/regressions/$name/$(basename "$artifact")
    cp "$artifact" "$kept"
    echo "fuzz: $name: $(basename "$artifact") kept as $kept"
  done < <(find "$artifacts" -newer "$marker" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'leak-*' \) -print0)
  rm -f "$marker"
  if ((status != 0 && found == 0)); then
    found=1 # the fuzzer stopped for another reason: its log says which
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
  echo "${executed:-0} $found" >"$build/logs/$name.figures"
  echo "fuzz: $name: ${executed:-0} runs, ${speed:-0}/s, ${coverage:-no coverage}, $found crashes (log $log)"
  if ((found > 0)); then
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*: broken: |ALARM|==[0-9]+== ERROR)' "$log" | head -5 || true
  fi
}

names=()
for binary in "$build"/tests/fuzz/qv-fuzz-*; do
  [[ -x $binary && -f $binary ]] || continue
  names+=("${binary##*/qv-fuzz-}")
  rm -f "$build/logs/${binary##*/qv-fuzz-}.figures"
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true
  done
  run_target "$binary" &
done
wait

targets=0 runs=0 crashes=0
for name in "${names[@]}"; do
  read -r executed found <"$build/logs/$name.figures" 2>/dev/null || { executed=0 found=1; }
  targets=$((targets + 1)) runs=$((runs + executed)) crashes=$((crashes + found))
done
echo "fuzz: $targets targets, $runs runs, $crashes crashes"
((crashes == 0))
