#!/usr/bin/env bash
# The page and the installable site are put together reproducibly: two builds of the same
# sources a second apart (the font's time stamps count seconds) give the same bytes, with
# SOURCE_DATE_EPOCH and without.
# Usage: reproducible_page.sh <src/web/build/web_page.py>
set -euo pipefail
web_page=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo 'console.log("lesson");' >"$scratch/lesson.js"
printf '\0asm\1\0\0\0' >"$scratch/lesson.wasm"  # an empty module
echo '{"heading": "１次関数の利用", "subheading": "公園から駅へ", "formColour": "#008000", "textBoxes": {"Text1": [73, 33]},
  "gamen": {"width": 801, "height": 481}, "lineBreaks": "\n\r", "menu": {"copy": "コピー", "save": "保存", "link": "リンク", "print": "印刷", "printAnswers": "解答"},
  "worksheets": {"sheet": {"title": "ワークシート", "graph": [150, 900, 880, 528], "texts": [[150, 150, 700, 110, "問題", 40, true, "left"]], "rules": [[150, 150, 1950, 150, 3, 0]]},
                 "key": {"title": "解答つきワークシート", "graph": [150, 900, 880, 528], "texts": [], "rules": []}},
  "texts": ["初期画面", "グラフの実行が終わりました"]}' >"$scratch/facts.json"

build_twice() {
  local build
  for build in first second; do
    /usr/bin/python3 "$web_page" --script "$scratch/lesson.js" --wasm "$scratch/lesson.wasm" --out "$scratch/$build.html" \
        --facts "$scratch/facts.json" --site "$scratch/$build-site"
    if [[ $build == first ]]; then sleep 1.1; fi
  done
  cmp -s "$scratch/first.html" "$scratch/second.html" || { echo "FAIL: two builds differ ($1)" >&2; exit 1; }
  diff -r "$scratch/first-site" "$scratch/second-site" >/dev/null || { echo "FAIL: two sites differ ($1)" >&2; exit 1; }
}
(unset SOURCE_DATE_EPOCH; build_twice "without SOURCE_DATE_EPOCH")
SOURCE_DATE_EPOCH=1700000000 build_twice "with SOURCE_DATE_EPOCH"
echo "the page is built reproducibly"
