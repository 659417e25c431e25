#!/usr/bin/env bash
# Conversion speed and quality of quillvane-cli against reference tools with the same LAME
# settings (--cbr -b 128 -q 9 --nores), on generated corpora. Cases:
#   plain     44.1 kHz stereo, no format change     vs  oggdec | lame,  and ffmpeg
#   resample  48 kHz stereo to 44.1 kHz             vs  sox ... rate 44100 | lame
#   downmix   44.1 kHz stereo to mono               vs  sox ... channels 1 | lame
#   jobs      44.1 kHz stereo with automatic jobs (one per core)  vs  quillvane-cli -j 1,
#             oggdec | lame one file at a time, and xargs -P<cores> over single-file runs of
#             quillvane-cli; then the peak resident memory of quillvane-cli -j 2
#   quality   SNR of quillvane-cli's, oggdec | lame's and ffmpeg's MP3 of one plain file
#             against the Ogg source (bench/snr.py)
#   encoding  what the encoder's quality levels (--quality 9, 5, 2) and VBR (--vbr 2 and 0 at
#             each level) cost: wall and CPU (user + system) time, realtime factor, average
#             bit rate, each against the default (CBR 128 kbit/s, quality 9), one file at a time
# plain, resample and downmix convert one file at a time (-j 1), as the reference loops do.
# Speed cases print each contender's median wall time, its CPU time (user + system, the
# children's included) and CPU seconds per audio second, then "quillvane-cli / REFERENCE: wall
# RATIO, cpu RATIO": below 1 means quillvane-cli is faster (the goals against oggdec | lame:
# wall 0.80 or below one file at a time, 0.58 or below with automatic jobs on two cores, not
# slower than xargs; CPU 0.78 or below one file at a time). On a shared machine the CPU
# figures are the steadier ones. A corpus of short files (e.g. 120 files of 1 s) against one of
# long files shows the cost of each job: the CPU per audio second should be within 5 %.
#
#   bench/convert-bench.sh [FILES] [SECONDS] [CASE...]   (default: 12 files of 60 s, all cases)
#
# Needs the default build (cmake --preset default && cmake --build --preset default) and
# hyperfine, oggdec, sox, lame, ffmpeg and mpg123 (scripts/setup.sh installs them).
# RUNS sets the run count (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

files=${1:-12}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
cases=("$@")
[[ $# -gt 0 ]] || cases=(plain resample downmix jobs quality encoding)
bin=build/default
work=build/bench
for tool in hyperfine oggdec sox lame ffmpeg mpg123; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
done
[[ -x "$bin/src/quillvane-cli" ]] || { echo "build first: cmake --build --preset default" >&2; exit 1; }
# Measures a copy, so that a rebuild while the benchmark runs neither breaks nor mixes its runs.
mkdir -p "$work"
cli="$work/quillvane-cli"
cp "$bin/src/quillvane-cli" "$cli"

# Generates (once) FILES files of SECONDS at RATE Hz stereo; prints the folder.
corpus() {
  local rate=$1 dir="$work/corpus-${files}x${seconds}s-$1"
  if [[ ! -d "$dir" ]]; then
    mkdir -p "$dir.tmp"
    for i in $(seq 1 "$files"); do
      "$bin/tests/fixtures/qv-fixture" --rate "$rate" --channels 2 --seconds "$seconds" --seed "$i" \
        --comment "TITLE=Track $i" "$dir.tmp/track$(printf %02d "$i").ogg"
    done
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

lame_args="--silent --cbr -b 128 -q 9 --nores"
# The same through ffmpeg's libmp3lame wrapper:
#   -b:a 128k             CBR at 128 kbit/s (--cbr -b 128); no -q:a, which would switch to VBR (-V)
#   -compression_level 9  LAME's algorithm quality (-q 9)
#   -reservoir 0          no bit reservoir (--nores)
#   joint stereo and the lowpass are left at LAME's defaults, as the lame command does.
# What it cannot match: ffmpeg decodes the Vorbis with its own decoder, not libvorbis, and hands
# LAME float samples where oggdec hands it 16-bit PCM; the Info tag comes from ffmpeg's muxer
# (same delay/padding fields, another encoder string), and the muxer adds a small ID3v2 tag.
ffmpeg_args="-c:a libmp3lame -b:a 128k -compression_level 9 -reservoir 0"
# Per-file reference commands, run by sh with the input in $f and the output MP3 in $o.
oggdec_lame='oggdec -Q -o - "$f" | lame '"$lame_args"' - "$o"'
ffmpeg_cmd='ffmpeg -v error -nostdin -i "$f" '"$ffmpeg_args"' "$o"'

# run_case NAME CORPUS "QUILLVANE OPTIONS" REFERENCE_NAME REFERENCE_COMMAND [NAME COMMAND ...]
# Times all contenders in one hyperfine invocation: each gets its own warmup run, then its runs.
run_case() {
  local name=$1 dir=$2 qv_opts=$3 i=0
  shift 3
  local out_qv="$work/out-$name-quillvane" refs=() outs=()
  while (( $# )); do
    local out="$work/out-$name-ref$((i += 1))"
    outs+=("$out")
    refs+=(-n "$1" "for f in $dir/*.ogg; do o=\"$out/\$(basename \"\$f\" .ogg).mp3\"; $2 || exit 1; done")
    shift 2
  done
  echo "== $name"
  hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --export-json "$work/bench-$name.json" \
    --prepare "rm -rf $out_qv ${outs[*]} && mkdir -p ${outs[*]}" \
    -n quillvane-cli "$cli $qv_opts -o $out_qv $dir/*.ogg" "${refs[@]}" >/dev/null
  print_times "$work/bench-$name.json"
}

# Prints each contender of a hyperfine export: median wall time, mean CPU time (user + system,
# children included: less moved by other load on a shared machine than the wall time), CPU
# seconds per audio second, and quillvane-cli's ratios to the others in both.
print_times() {
  /usr/bin/python3 - "$1" "$files" "$seconds" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
audio = int(sys.argv[2]) * float(sys.argv[3])
cpu = lambda r: r["user"] + r["system"]
print(f"  {'':<20} {'wall s':>8} {'(min':>7} {'max)':>7} {'cpu s':>7} {'cpu s/audio s':>14} {'realtime':>9}")
for r in results:
    print(f"  {r['command']:<20} {r['median']:8.3f} {r['min']:7.3f} {r['max']:7.3f} {cpu(r):7.3f}"
          f" {cpu(r) / audio:14.5f} {audio / r['median']:8.1f}x")
qv = results[0]
for r in results[1:]:
    print(f"  quillvane-cli / {r['command']}: wall {qv['median'] / r['median']:.2f}, cpu {cpu(qv) / cpu(r):.2f}")
PY
}

# SNR of each contender's MP3 of the first plain file against the Ogg source, all decoded to
# float: the source by ffmpeg, the MP3s by mpg123 in gapless mode (encoder delay and padding cut).
quality() {
  local dir out="$work/quality"
  dir=$(corpus 44100)
  local all=("$dir"/*.ogg) f o
  f=${all[0]}
  echo "== quality ($(basename "$f"))"
  rm -rf "$out" && mkdir -p "$out"
  "$cli" -o "$out/quillvane" "$f" >/dev/null
  o="$out/lame.mp3"
  eval "$oggdec_lame"
  o="$out/ffmpeg.mp3"
  eval "$ffmpeg_cmd"
  ffmpeg -v error -nostdin -i "$f" -f f32le - >"$out/source.f32"
  for mp3 in "$out/quillvane/$(basename "$f" .ogg).mp3" "$out/lame.mp3" "$out/ffmpeg.mp3"; do
    mpg123 -q -e f32 -s "$mp3" >"${mp3%.mp3}.f32"
  done
  /usr/bin/python3 bench/snr.py 2 "$out/source.f32" \
    "quillvane-cli=$out/quillvane/$(basename "$f" .ogg).f32" "oggdec|lame=$out/lame.f32" "ffmpeg=$out/ffmpeg.f32" |
    sed 's/^/  /'
}

# Automatic jobs against one at a time, the reference loop and xargs over single-file runs;
# then the peak resident set of a run with two jobs.
jobs_case() {
  local dir cores o="$work/out-jobs"
  dir=$(corpus 44100)
  cores=$(nproc)
  echo "== jobs ($cores cores)"
  hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --export-json "$work/bench-jobs.json" \
    --prepare "rm -rf $o && mkdir -p $o/auto $o/one $o/lame $o/xargs" \
    -n "quillvane-cli" "$cli -q -o $o/auto $dir/*.ogg" \
    -n "quillvane-cli -j 1" "$cli -q -j 1 -o $o/one $dir/*.ogg" \
    -n "oggdec|lame" "for f in $dir/*.ogg; do o=\"$o/lame/\$(basename \"\$f\" .ogg).mp3\"; $oggdec_lame || exit 1; done" \
    -n "xargs -P$cores" "printf '%s\\0' $dir/*.ogg | xargs -0 -n1 -P$cores $cli -q -j 1 -o $o/xargs" >/dev/null
  print_times "$work/bench-jobs.json"
  rm -rf "$o/rss"
  local kib
  kib=$(/usr/bin/time -f %M "$cli" -q -j 2 -o "$o/rss" "$dir"/*.ogg 2>&1 >/dev/null | tail -1)
  echo "  peak resident memory of quillvane-cli -j 2: $((kib / 1024)) MiB ($kib KiB)"
  echo "  load average after the case: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# The encoder's quality levels and VBR against the default, all in one hyperfine run so that the
# ratios are measured side by side on a shared machine; CPU time (user + system) beside the wall
# time, since it is less moved by other load.
encoding_case() {
  local dir o="$work/out-encoding" args=() i=0
  dir=$(corpus 44100)
  local variants=("" "--quality 5" "--quality 2" "--vbr 2" "--vbr 2 --quality 5" "--vbr 2 --quality 2"
                  "--vbr 0 --quality 2" "--vbr 5 --quality 2")
  local labels=("CBR 128 q9 (default)" "CBR 128 q5" "CBR 128 q2" "VBR V2 q9" "VBR V2 q5" "VBR V2 q2"
                "VBR V0 q2" "VBR V5 q2")
  for v in "${variants[@]}"; do
    args+=(-n "${labels[$i]}" "$cli -q -j 1 $v -o $o/$((i += 1)) $dir/*.ogg")
  done
  echo "== encoding (one file at a time)"
  hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --export-json "$work/bench-encoding.json" \
    --prepare "rm -rf $o" "${args[@]}" >/dev/null
  # The average bit rate of each variant's files, from their sizes.
  local sizes=()
  for j in $(seq 1 "$i"); do
    rm -rf "$o" && "$cli" -q -j 1 ${variants[$((j - 1))]} -o "$o/$j" "$dir"/*.ogg
    sizes+=("$(du -cb "$o/$j"/*.mp3 | tail -1 | cut -f1)")
  done
  /usr/bin/python3 - "$work/bench-encoding.json" "$files" "$seconds" "${sizes[@]}" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
audio = int(sys.argv[2]) * float(sys.argv[3])
sizes = [int(x) for x in sys.argv[4:]]
base = results[0]
base_cpu = base["user"] + base["system"]
print(f"  {'':<22} {'wall s':>7} {'cpu s':>7} {'realtime':>9} {'kbit/s':>7} {'wall/default':>13} {'cpu/default':>12}")
for r, size in zip(results, sizes):
    cpu = r["user"] + r["system"]
    print(f"  {r['command']:<22} {r['median']:7.2f} {cpu:7.2f} {audio / r['median']:8.1f}x"
          f" {size * 8 / audio / 1000:7.0f} {r['median'] / base['median']:13.2f} {cpu / base_cpu:12.2f}")
PY
  echo "  load average after the case: $(cut -d' ' -f1-3 /proc/loadavg)"
}

for c in "${cases[@]}"; do
  case $c in
    plain)    run_case plain "$(corpus 44100)" "-j 1" "oggdec|lame" "$oggdec_lame" ffmpeg "$ffmpeg_cmd" ;;
    resample) run_case resample "$(corpus 48000)" "-j 1 -f 44100" \
                "sox rate|lame" 'sox "$f" -t wav - rate 44100 | lame '"$lame_args"' - "$o"' ;;
    downmix)  run_case downmix "$(corpus 44100)" "-j 1 -c mono" \
                "sox channels|lame" 'sox "$f" -t wav - channels 1 | lame '"$lame_args"' - "$o"' ;;
    jobs)     jobs_case ;;
    quality)  quality ;;
    encoding) encoding_case ;;
    *) echo "unknown case $c (plain, resample, downmix, jobs, quality, encoding)" >&2; exit 2 ;;
  esac
done
