#!/usr/bin/env bash
# The command line: --help and --version answer on standard output and exit 0 without a
# window, without even a display; an unknown option, a stray argument or an option given
# twice is refused on standard error with exit status 1, again before any window shows, in
# Japanese under a Japanese locale.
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
check_refused "--minute: '12' needs a manual run: --run a2, b2, bus2, ab2 or abus2." --minute 12
check_refused "--minute の「3」は手動の場面でしか使えません。" --run ab1 --minute 3
check_refused "--minute: '70' is refused" --run b2 --minute 70
check_refused "--run の「c1」は使えません。" --run c1
check_refused "--worksheet: needs the name" --worksheet=
check_refused "--answers は --worksheet と一緒に" --run a2 --answers
check_refused "Missing value after '--speed'." --speed
check_refused "--fullscreen は値をとりません。" --fullscreen=yes
# Given twice, neither wins: the option is named, whatever the values.
check_refused "--show is given more than once; give it once." --show iti --show jikan
check_refused "--run is given more than once" --run x --run a2
check_refused "--run が2回以上指定されています。" --run a2 --minute 3 --run=a2
check_refused "--speed is given more than once" --speed 10 --speed 10
check_refused "--fullscreen is given more than once" --fullscreen --fullscreen
check_refused "--worksheet is given more than once" --worksheet "$scratch/a.pdf" --worksheet "$scratch/b.pdf"
[[ ! -e $scratch/a.pdf && ! -e $scratch/b.pdf ]] || fail "--worksheet given twice wrote a sheet"

# What comes from outside is shown, not acted on: a terminal's escapes as text, and a
# hundred kilobytes as sixty characters.
esc=$'\e'
check_quoted() {
  local shown=$1
  shift
  run "$@"; status=$?
  [[ $status -eq 1 ]] || fail "$(printf '%q ' "$@"): exit status $status, expected 1"
  grep -qF -- "$shown" "$scratch/err" || fail "$(printf '%q ' "$@"): does not show $shown: $(cat -v "$scratch/err")"
  LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <"$scratch/err") &&
    fail "$(printf '%q ' "$@"): a control character reached the terminal: $(cat -v "$scratch/err")"
  [[ $(wc -c <"$scratch/err") -lt 1000 ]] || fail "$(printf '%q ' "$@"): a message of $(wc -c <"$scratch/err") bytes"
}
check_quoted "'\x1B]0;owned\x07\x1B[2J' is refused" --speed "$esc]0;owned"$'\a'"$esc[2J"
check_quoted "Unknown option '\x1B[31mred'." "--$esc[31mred"
check_quoted "Unexpected argument 'a\x0Ab'." $'a\nb'
check_quoted "「\u009B2J」" --run $'\xc2\x9b2J'
long=$(head -c 100000 /dev/zero | tr '\0' x)
check_quoted "'$(head -c 60 /dev/zero | tr '\0' x)…' is refused" --show "$long"
check_quoted "「$(head -c 60 /dev/zero | tr '\0' x)…」" --worksheet=x --run "$long"

# Under a Japanese locale, --help and every refusal (Qt's parsing included) in Japanese alone.
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  run_ja() { LC_ALL=ja_JP.UTF-8 run "$@"; }
  for answer in --help -h; do
    LC_ALL=ja_JP.UTF-8 run_bare "$answer"; status=$?
    [[ $status -eq 0 ]] || fail "ja $answer: exit status $status: $(cat "$scratch/err")"
    grep -q "^使い方: park-to-station \[オプション\]" "$scratch/out" || fail "ja $answer has no usage line"
    for option in --fullscreen --speed --show --run --minute --worksheet --answers; do
      grep -q -- "^  $option .*\(を\|。\|、\)" "$scratch/out" || fail "ja $answer does not describe $option in Japanese"
    done
    grep -qi "usage\|displays\|at start" "$scratch/out" && fail "ja $answer is partly English: $(cat "$scratch/out")"
  done
  while IFS='|' read -r says arguments; do
    # shellcheck disable=SC2086  # the arguments are words
    run_ja $arguments; status=$?
    [[ $status -eq 1 ]] || fail "ja $arguments: exit status $status, expected 1"
    grep -qF -- "$says" "$scratch/err" || fail "ja $arguments: does not say $says: $(cat "$scratch/err")"
    grep -qF -- "park-to-station --help で見られます" "$scratch/err" || fail "ja $arguments: no pointer at --help"
    grep -q "[A-Za-z]\{3,\} [a-z]\{3,\} [a-z]\{3,\}" "$scratch/err" &&
      fail "ja $arguments: English words in the message: $(cat "$scratch/err")"
  done <<'CASES'
「colour」というオプションはありません。|--colour
「x」というオプションはありません。|-x
「lesson.txt」という引数は使えません。|lesson.txt
--speed のあとに値がありません。|--speed
--fullscreen は値をとりません。|--fullscreen=1
--speed の「fast」は使えません。|--speed fast
--minute の「12」は手動の場面でしか使えません。|--minute 12
--show が2回以上指定されています。|--show iti --show jikan
--worksheet には書き出す PDF ファイルの名前を指定してください。|--worksheet=
CASES
else
  fail "no ja_JP.UTF-8 locale (scripts/setup test installs it)"
fi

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
# A file name that is not UTF-8 (Latin-1 "café") is refused, never written under another name;
# the same name in UTF-8 is written under exactly that name.
mkdir "$scratch/names"
check_refused "is not valid UTF-8" --worksheet "$scratch/names/$(printf 'caf\xe9.pdf')"
grep -q "UTF-8 として読めない文字があります" "$scratch/err" || fail "non-UTF-8 name: no Japanese message: $(cat "$scratch/err")"
[[ -z $(ls -A "$scratch/names") ]] || fail "--worksheet with a name not in UTF-8 wrote: $(ls -b "$scratch/names")"
check_refused "'$scratch/names/caf%E9.pdf' is not valid UTF-8" --worksheet="$scratch/names/$(printf 'caf\xe9.pdf')"
[[ -z $(ls -A "$scratch/names") ]] || fail "--worksheet= with a name not in UTF-8 wrote: $(ls -b "$scratch/names")"
run --worksheet "$scratch/names/café.pdf"; status=$?
[[ $status -eq 0 && $(ls -A "$scratch/names") == "café.pdf" ]] ||
  fail "--worksheet café.pdf: status $status, wrote: $(ls -b "$scratch/names")"

# Qt's own options are no fault of ours.
run -platform offscreen --version; status=$?
[[ $status -eq 0 && $(cat "$scratch/out") == "park-to-station $version" ]] ||
  fail "-platform offscreen --version: status $status, printed $(cat "$scratch/out")"
run -platform offscreen --worksheet "$scratch/qt-option.pdf" -style Fusion; status=$?
[[ $status -eq 0 && -s $scratch/qt-option.pdf ]] || fail "--worksheet among Qt's options: status $status: $(cat "$scratch/err")"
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
