#!/usr/bin/env bash
# Builds the Debian package of a build tree, lets lintian judge it (no error, no warning),
# unpacks it into a scratch root, checks where its files went, what it depends on and how its
# program was built, then starts the unpacked program under a private Xvfb,
# finds its window by the caption and ends it with its "終  了" button.
# Usage: package_check.sh <build dir> <application id> [cpack]
set -euo pipefail
# xdotool matches window names in the locale's encoding; the caption is UTF-8.
export LC_ALL=C.UTF-8

build_dir=$1
app_id=$2
cpack=${3:-cpack}
caption='３.１次関数 \(by Tovrin\)'  # xdotool takes a regular expression

scratch=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Out of the build tree, so that parallel tests do not share cpack's work directory.
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# Info tags (such as the .comment section that strip keeps) are no fault of the package.
lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian"; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libc6 qt6-qpa-plugins fonts-ipafont-gothic; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

# On a Wayland session Qt's own plugin gives a native window.
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland"
version=$(dpkg-deb -f "$deb" Version)

root=$scratch/root
dpkg-deb -x "$deb" "$root"
doc=usr/share/doc/park-to-station
for file in usr/bin/park-to-station \
            "usr/share/applications/$app_id.desktop" \
            "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            "$doc/copyright" "$doc/changelog.gz" \
            usr/share/man/man1/park-to-station.1.gz usr/share/man/ja/man1/park-to-station.1.gz; do
  [[ -f $root/$file ]] || fail "not in the package: /$file"
done
[[ -x $root/usr/bin/park-to-station ]] || fail "the program is not executable"
desktop=$root/usr/share/applications/$app_id.desktop
grep -qx "Exec=park-to-station" "$desktop" || fail "the menu entry does not start the installed program"
grep -qx "Exec=park-to-station --fullscreen" "$desktop" || fail "the menu entry has no full-screen action"

# The copyright file is machine-readable and says MIT (Expat in Debian's words).
head -n1 "$root/$doc/copyright" |
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "copyright is not in the machine-readable format"
grep -qx "License: Expat" "$root/$doc/copyright" || fail "copyright names no MIT (Expat) licence"
grep -q "Permission is hereby granted, free of charge" "$root/$doc/copyright" || fail "copyright lacks the licence text"
grep -qx "  <project_license>MIT</project_license>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not say MIT"
# The newest changelog entry is this version.
zcat "$root/$doc/changelog.gz" | head -n1 | grep -q "^park-to-station ($version) " ||
  fail "changelog.gz does not begin with version $version"
for page in usr/share/man/man1/park-to-station.1.gz usr/share/man/ja/man1/park-to-station.1.gz; do
  zcat "$root/$page" | grep -q "^\.B .*fullscreen" || fail "/$page does not describe --fullscreen"
done

# Stripped, position-independent, relocations read-only and bound at start-up.
program=$root/usr/bin/park-to-station
readelf -h "$program" | grep -q "Type:.*DYN" || fail "the program is not position-independent"
! readelf -S "$program" | grep -q "\.symtab" || fail "the program is not stripped"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -d "$program" | grep -Eq "FLAGS.*(BIND_NOW| NOW)" || fail "the program is not linked with -z now"

# -displayfd picks a free display and tells its number once the server is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n1 "$scratch/display")

# The program as a user starts it, but on this server alone: nothing of the caller's session
# (a Wayland compositor, a session bus, Qt's scaling) and a home of its own.
mkdir -m 700 "$scratch/home" "$scratch/runtime"
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LANG=C.UTF-8 \
    DBUS_SESSION_BUS_ADDRESS=disabled: ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
    "$root/usr/bin/park-to-station" >"$scratch/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1) && [[ -n $window ]] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$scratch/program.log" >&2; fail "the program exited early"; }
  sleep 0.1
done
[[ -n $window ]] || { cat "$scratch/program.log" >&2; fail "no window captioned 「$caption」"; }

# Docks and task bars match the window to its menu entry by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
[[ $class == "$wm_class" ]] || fail "window class $class, the menu entry expects $wm_class"

# "終  了" lies at (904, 560), 105 × 33, in the window.
xdotool mousemove --window "$window" 956 576 click 1
for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program_pid" 2>/dev/null; then
  fail "the program did not end on its exit button"
fi
status=0
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 0 ]] || { cat "$scratch/program.log" >&2; fail "the program ended with status $status"; }
echo "package $(basename "$deb") installs and runs"
