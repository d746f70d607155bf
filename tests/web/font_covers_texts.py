#!/usr/bin/python3
"""The page's own font against every text the module can show (the core's list, in the build's
facts) and every text of the page's markup: a character the font lacks is drawn in whatever
font the pupil's device has, a different look and often a different width."""
import base64
import html
import io
import json
import re
import sys

from fontTools.ttLib import TTFont


def main():
    page_path, facts_path = sys.argv[1:3]
    page = open(page_path, encoding="utf-8").read()
    facts = json.load(open(facts_path, encoding="utf-8"))
    # As a data: URL in the styles, or as base64 text handed to the browser by the page's head
    # script; WOFF2 begins "wOF2", "d09GMg" in base64.
    font_data = re.search(r"(d09GMg[A-Za-z0-9+/]+=*)", page)
    if not font_data:
        sys.exit("no font in the page")
    cmap = TTFont(io.BytesIO(base64.b64decode(font_data.group(1)))).getBestCmap()
    body = page[page.index("<body"):]
    markup = html.unescape(re.sub(r"<script>.*?</script>|<[^>]*>", " ", body, flags=re.DOTALL))
    failures = []
    for where, texts in [("the module", facts["texts"]), ("the page's markup", [markup])]:
        missing = sorted({c for text in texts for c in text if c >= " " and ord(c) not in cmap})
        if missing:
            failures.append(f"{where}: " + " ".join(f"{c} U+{ord(c):04X}" for c in missing))
    if not facts["texts"]:
        failures.append("the facts list no texts")
    if failures:
        sys.exit("the page's font lacks characters of\n  " + "\n  ".join(failures))
    print(f"the font holds every character of {len(facts['texts'])} texts of the module and of the page's markup")


if __name__ == "__main__":
    main()
