#!/usr/bin/python3
"""Puts the lesson's first screen into the page: the stage's markup as the module builds it, gamen
as a picture at pixel ratios 1 and 2, the form's properties, the font handed to the browser from
its bytes before the first layout, and for the module the captions' fitted sizes and the labels'
coverage, so that it neither lays the stage out to fit them nor rasterises them again.
The screen is first_screen.mjs's output, taken from the page built without it."""
import base64
import html as markup
import json
import pathlib
import re
import sys
import zlib

BOOT = pathlib.Path(__file__).resolve().parent.parent / "page/first_screen.js"
FONT_FACE = re.compile(r'@font-face \{ font-family: LessonGothic; src: url\(data:font/woff2;base64,([A-Za-z0-9+/=]+)\) format\("woff2"\); \}\n?')
# gamen's picture fills its control as the canvas that replaces it does, pixel for pixel.
PICTURE_STYLE = ("position: absolute; left: 0; top: 0; width: 100%; height: 100%; margin: 0; pointer-events: none; "
                 "image-rendering: pixelated")


def coverage_table(coverage):
    """The labels' coverage in one deflated run of bytes, with each label's key and size."""
    labels, data = [], bytearray()
    for key, (width, height, alpha) in sorted(coverage.items()):
        labels.append([key, width, height])
        data += base64.b64decode(alpha)
    return {"labels": labels, "alpha": base64.b64encode(zlib.compress(bytes(data), 9)).decode("ascii")}


def styles_as_rules(stage):
    """The markup's style attributes as rules of a style sheet: the page's policy allows no
    style attribute in markup (the module sets its styles through the DOM). Each rule outranks
    every rule of the page's own sheet, as the attribute did."""
    rules = []

    def rule(match):
        rules.append(f'#stage#stage [data-s="{len(rules)}"] {{ {markup.unescape(match.group(1))} }}')
        return f' data-s="{len(rules) - 1}"'
    # The stage's own place is the first screen's script's to set, then the module's.
    stage = re.sub(r'^(<div id="stage")[^>]*>', r"\1>", stage, count=1)
    return re.sub(r' style="([^"]*)"', rule, stage), "\n".join(rules)


def with_first_screen(page, screen):
    font = FONT_FACE.search(page)
    if not font:
        raise SystemExit("first_screen_page: the page's @font-face is not where it was expected")
    page = page.replace(font.group(0), "", 1)
    boot = BOOT.read_text(encoding="utf-8")
    boot = boot.replace('"/*@FONT@*/"', json.dumps(font.group(1)), 1)
    boot = boot.replace("/*@FORM@*/ { width: 1023, height: 618 }", json.dumps(screen["form"]), 1)
    page = page.replace("</head>", f"<script>\n{boot}</script>\n</head>", 1)
    one, two = screen["gamen"]["1"], screen["gamen"]["2"]
    # By the screen's pixel ratio in a media query: Chromium took the 2× picture of a srcset of
    # two data: URLs at ratio 1.
    picture = (f'<picture style="{PICTURE_STYLE}"><source media="(min-resolution: 1.5dppx)" srcset="{two}">'
               f'<img alt="" style="{PICTURE_STYLE}" src="{one}"></picture>')
    stage, rules = styles_as_rules(screen["stage"].replace("<!--gamen-->", picture, 1))
    # The form's properties as the module sets them on the root.
    rules = (f":root {{ {screen['rootStyle']} }}\n"
             "#stage { transform: var(--first-screen-transform); --stage-scale: var(--first-screen-scale); }\n" + rules)
    page = page.replace("</head>", f"<style>\n{rules}\n</style>\n</head>", 1)
    facts = json.dumps({"fitted": screen["fitted"], "coverage": coverage_table(screen["coverage"])}, separators=(",", ":"))
    stage += f'\n<script type="application/json" id="first-screen-facts">{facts}</script>'
    if '<div id="stage"></div>' not in page:
        raise SystemExit("first_screen_page: the page has no empty stage to put the first screen on")
    return page.replace('<div id="stage"></div>', stage, 1)


def main():
    page, screen, out = sys.argv[1:4]
    result = with_first_screen(pathlib.Path(page).read_text(encoding="utf-8"),
                               json.loads(pathlib.Path(screen).read_text(encoding="utf-8")))
    pathlib.Path(out).write_text(result, encoding="utf-8")


if __name__ == "__main__":
    main()
