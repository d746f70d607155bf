#!/usr/bin/env bash
# The command line: --help and --version answer on standard output and exit 0 without a
# window, without even a display; an unknown option or a stray argument is refused on
# standard error with exit status 1, again before any window shows.
# Usage: command_line_check.sh <program> <version>
set -uo pipefail
program=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the program with no display at all (offscreen where Qt needs a platform), within a
# time limit: a window would keep it running.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 20 "$program" "$@" \
    >"$scratch/out" 2>"$scratch/err"
}
# --help and --version must not need a window system: no platform named, no display there.
run_bare() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
}

for answer in --help -h; do
  run_bare "$answer"; status=$?
  [[ $status -eq 0 ]] || fail "$answer: exit status $status: $(cat "$scratch/err")"
  grep -q -- "--fullscreen" "$scratch/out" || fail "$answer does not list --fullscreen"
  grep -q "^Usage: .*park-to-station" "$scratch/out" || fail "$answer has no usage line"
  for option in --speed --show --run --minute --worksheet; do
    grep -q -- "$option <" "$scratch/out" || fail "$answer does not list $option"
  done
  grep -q -- "--answers" "$scratch/out" || fail "$answer does not list --answers"
done
# --help-all adds the window system's options, so it may ask Qt for them.
run --help-all; status=$?
[[ $status -eq 0 ]] || fail "--help-all: exit status $status: $(cat "$scratch/err")"
grep -q -- "--fullscreen" "$scratch/out" && grep -q -- "--platform" "$scratch/out" ||
  fail "--help-all does not list both --fullscreen and Qt's --platform"
for answer in --version -v; do
  run_bare "$answer"; status=$?
  [[ $status -eq 0 ]] || fail "$answer: exit status $status: $(cat "$scratch/err")"
  [[ $(cat "$scratch/out") == "park-to-station $version" ]] || fail "$answer printed: $(cat "$scratch/out")"
done

# Refused: the message names what was wrong and where to look.
check_refused() {
  local what=$1
  shift
  run "$@"; status=$?
  [[ $status -eq 1 ]] || fail "$*: exit status $status, expected 1"
  [[ ! -s $scratch/out ]] || fail "$*: wrote to standard output: $(cat "$scratch/out")"
  grep -qF -- "$what" "$scratch/err" || fail "$*: the message does not name $what: $(cat "$scratch/err")"
  grep -q -- "--help" "$scratch/err" || fail "$*: the message does not point at --help"
}
check_refused "Unknown option 'colour'" --colour
check_refused "Unknown option 'x'" -x
check_refused "Unexpected argument 'lesson.txt'" lesson.txt
check_refused "Unknown option 'full'" --fullscreen --full
# A prepared lesson's values: the message names the option and what it takes, in English and
# in Japanese.
check_refused "--speed: 'fast' is refused; it takes a display speed" --speed fast
check_refused "--show: 'iti,time' is refused; it takes check boxes" --show iti,time
check_refused "--run: 'c1' is refused; it takes the run to start" --run c1
check_refused "--minute: '12' is refused; it takes the minute" --minute 12
check_refused "--minute: '70' is refused" --run b2 --minute 70
check_refused "--run の「c1」は使えません。" --run c1
check_refused "--worksheet: needs the name" --worksheet=
check_refused "--answers は --worksheet と一緒に" --run a2 --answers

# --worksheet writes the sheet with no display at all, and opens no window.
run_bare --worksheet "$scratch/sheet.pdf" --run a2 --minute 12 --show iti,jikan; status=$?
[[ $status -eq 0 ]] || fail "--worksheet: exit status $status: $(cat "$scratch/err")"
[[ $(head -c 5 "$scratch/sheet.pdf" 2>/dev/null) == "%PDF-" ]] || fail "--worksheet wrote no PDF"
# --answers: the answer key instead.
run_bare --worksheet "$scratch/key.pdf" --answers --run ab2 --minute 30; status=$?
[[ $status -eq 0 ]] || fail "--worksheet --answers: exit status $status: $(cat "$scratch/err")"
if command -v pdftotext >/dev/null; then
  pdftotext "$scratch/key.pdf" - | grep -q "解答つきワークシート" || fail "--answers wrote no answer key"
  pdftotext "$scratch/sheet.pdf" - | grep -q "解答" && fail "the plain sheet holds answers"
fi
run --worksheet /nonexistent/folder/sheet.pdf; status=$?
[[ $status -eq 1 ]] || fail "--worksheet into a missing folder: exit status $status, expected 1"
grep -q "ワークシート /nonexistent/folder/sheet.pdf を書き出せませんでした" "$scratch/err" ||
  fail "--worksheet into a missing folder: no message: $(cat "$scratch/err")"

# Qt's own options are no fault of ours.
run -platform offscreen --version; status=$?
[[ $status -eq 0 && $(cat "$scratch/out") == "park-to-station $version" ]] ||
  fail "-platform offscreen --version: status $status, printed $(cat "$scratch/out")"
# Wrong arguments are judged before a display is needed: without one, the same refusal.
run_bare --colour; status=$?
[[ $status -eq 1 ]] && grep -q "Unknown option 'colour'" "$scratch/err" ||
  fail "--colour without a display: status $status: $(cat "$scratch/err")"

# No display, or one that nobody serves: one line of ours naming what was tried, status 1,
# no abort.
check_no_display() {
  local what=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$program" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [[ $status -eq 1 ]] || fail "$*: exit status $status, expected 1: $(cat "$scratch/err")"
  [[ $(wc -l <"$scratch/err") -eq 1 ]] || fail "$*: not one line on standard error: $(cat "$scratch/err")"
  grep -q "画面を開けません" "$scratch/err" && grep -qF "$what" "$scratch/err" ||
    fail "$*: the line does not say that no display opened on $what: $(cat "$scratch/err")"
}
check_no_display "DISPLAY も WAYLAND_DISPLAY も設定されていません"
unserved=7
while [[ -e /tmp/.X11-unix/X$unserved || -e /tmp/.X$unserved-lock ]]; do unserved=$((unserved + 1)); done
check_no_display "「:$unserved」" DISPLAY=:$unserved
check_no_display "「:$unserved」" DISPLAY=:$unserved QT_QPA_PLATFORM=xcb
if [[ -n $(find /usr/lib -name libqwayland-generic.so -print -quit 2>/dev/null) ]]; then
  check_no_display "Wayland のディスプレイ「pts-nobody」" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=pts-nobody \
    XDG_RUNTIME_DIR="$scratch"
fi

[[ $failures -eq 0 ]] || exit 1
echo "the command line answers and refuses as it should"
