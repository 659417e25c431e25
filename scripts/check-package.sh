#!/usr/bin/env bash
# Checks what a distribution and a user receive: the desktop entry and the AppStream metadata
# validate, the manual pages render without warnings and name every option of --help, the HTML
# manual's links hold, and the .deb built from a finished build installs into a throw-away root
# whose programs run and whose files name no path of this checkout.
#
#   scripts/check-package.sh [BUILD_DIR]     (default build/default, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
build=${1:-build/default}
cli="$build/src/quillvane-cli"
fail() { echo "check-package: $*" >&2; exit 1; }
[[ -x "$cli" ]] || fail "$cli is missing: build first"
version=$("$cli" --version | sed -n 's/^quillvane-cli //p')
[[ -n "$version" ]] || fail "quillvane-cli --version printed no version"

echo "== desktop entry (desktop-file-validate)"
validate_desktop() {
    # Unfiltered: no error, warning or hint. Keys newer than the validator of the target system
    # carry the X- prefix.
    local out
    out=$(desktop-file-validate "$1" 2>&1) || fail "$1 does not validate:"$'\n'"$out"
    [[ -z "$out" ]] || fail "$1 does not validate cleanly:"$'\n'"$out"
}
validate_desktop res/quillvane.desktop

echo "== AppStream metadata (appstreamcli validate --no-net)"
appstreamcli validate --no-net res/quillvane.metainfo.xml >/dev/null ||
    fail "$(appstreamcli validate --no-net res/quillvane.metainfo.xml 2>&1)"
grep -q "<release version=\"$version\"" res/quillvane.metainfo.xml ||
    fail "the metainfo has no release $version"

echo "== manual pages (man --warnings)"
for page in res/man/quillvane.1 res/man/quillvane-cli.1; do
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$page:"$'\n'"$warnings"
    grep -q "^\.TH .* \"Quillvane $version\"" "$page" || fail "$page does not name Quillvane $version"
done
# Every option that --help lists, and every exit status it names, is in the manual page.
cli_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l res/man/quillvane-cli.1 2>/dev/null)
cli_help=$("$cli" --help)
options=$(grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' <<<"$(sed -n '/^Options:/,/^Arguments:/p' <<<"$cli_help")" |
    tr -d ' ,' | sort -u)
[[ -n "$options" ]] || fail "found no options in quillvane-cli --help"
for option in $options; do
    grep -qE -- "(^|[ ,])$option([ ,]|$)" <<<"$cli_page" || fail "quillvane-cli.1 lacks $option"
done
for status in $(sed -n '/^Exit status:/,/^$/p' <<<"$cli_help" | grep -oE '\b(0|1|2|1[2-4][0-9])\b' | sort -u); do
    grep -qE "\b$status\b" <<<"$(sed -n '/^EXIT STATUS/,/^ENVIRONMENT/p' <<<"$cli_page")" ||
        fail "quillvane-cli.1 lacks the exit status $status"
done

echo "== HTML manual (links, options, version)"
for option in $options; do
    grep -qE -- "<code>$option[ <]" res/manual/index.html || fail "the manual lacks quillvane-cli's $option"
done
grep -q "Quillvane $version" res/manual/index.html || fail "the manual does not name Quillvane $version"
python3 - res/manual <<'PYTHON' || fail "the manual's links do not hold"
import html.parser, os, sys
folder = sys.argv[1]
ids, refs = set(), []
class Page(html.parser.HTMLParser):
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            ids.add(a["id"])
        for key in ("href", "src"):
            if key in a:
                refs.append((tag, a[key]))
for name in sorted(os.listdir(folder)):
    if name.endswith(".html"):
        Page().feed(open(os.path.join(folder, name), encoding="utf-8").read())
bad, waiting = [], []
for tag, ref in refs:
    if ref.startswith(("https://", "mailto:")):
        continue
    if ref.startswith("#"):
        if ref[1:] not in ids:
            bad.append(ref)
    elif not os.path.exists(os.path.join(folder, ref)):
        (waiting if tag == "img" and ref.startswith("images/") else bad).append(ref)
for ref in waiting:
    print(f"   screenshot still to add: res/manual/{ref}")
for ref in bad:
    print(f"   broken link: {ref}", file=sys.stderr)
sys.exit(1 if bad else 0)
PYTHON

echo "== Debian package (cpack, dpkg-shlibdeps)"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" 2>&1 ||
    fail "cpack failed:"$'\n'"$(tail -30 "$build/cpack.log")"
deb=$(find "$build/package" -maxdepth 1 -name "quillvane_${version}_*.deb" | head -1)
[[ -n "$deb" ]] || fail "no quillvane_${version}_*.deb in $build/package"
depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libqt6core6' <<<"$depends" || fail "Depends lacks the Qt libraries (dpkg-shlibdeps): $depends"
[[ $(dpkg-deb --field "$deb" Section) == sound ]] || fail "the package's section is not sound"
echo "   $(basename "$deb"): Depends: $depends"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quillvane-cli usr/share/applications/quillvane.desktop \
    usr/share/metainfo/com.example.quillvane.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/quillvane.svg \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quillvane.png \
    usr/share/quillvane/manual/index.html usr/share/quillvane/manual/manual.css \
    usr/share/quillvane/translations/quillvane_de.qm \
    usr/share/man/man1/quillvane.1.gz usr/share/man/man1/quillvane-cli.1.gz \
    usr/share/doc/quillvane/copyright; do
    [[ -f "$root/$file" ]] || fail "the package lacks /$file"
done
validate_desktop "$root/usr/share/applications/quillvane.desktop"
# The installed tree as a whole: metadata, desktop entry and icon that belong together.
appstreamcli validate-tree --no-net "$root" >/dev/null ||
    fail "$(appstreamcli validate-tree --no-net "$root" 2>&1)"

installed=$("$root/usr/bin/quillvane-cli" --version) || fail "the installed quillvane-cli --version failed"
[[ "$installed" == "quillvane-cli $version" ]] || fail "the installed quillvane-cli says: $installed"
echo "   $installed"
if [[ -e "$root/usr/bin/quillvane" ]]; then
    # --help needs no display.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/quillvane" --help >/dev/null ||
        fail "the installed quillvane --help failed"
    echo "   quillvane --help: ok"
fi

leaks=$(grep -rlF "$checkout" "$root" || true)
[[ -z "$leaks" ]] || fail "installed files name this checkout ($checkout):"$'\n'"${leaks//$root/}"
echo "check-package: ok"
