#!/usr/bin/python3
"""Puts the browser build's page together: the page's font cut down to the characters the
lesson shows or can be typed into its boxes, its styles and scripts, the module's script and
its WebAssembly, all in one HTML file."""
import argparse
import base64
import io
import os
import pathlib
import re

from fontTools import subset
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "src/web/page"
FONT = pathlib.Path("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf")
# Only its advance widths are read: the desktop's gothic, drawn on the original font's metrics.
MODEL_FONT = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
LICENCE = ROOT / "licences/VL-PGothic.txt"
# Every character written in the layout or the page, printable ASCII, the full-width forms of
# ASCII (what a Japanese input method types into a box: digits, signs, letters) and the
# ideographic blank and the middle dot of the captions.
TEXT_SOURCES = [ROOT / "src/core/form/layout.cpp", PAGE / "page.html", PAGE / "page.js"]


def characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= {chr(c) for c in range(0xFF01, 0xFF5F)}
    chars |= set("\u3000・ー")
    for source in TEXT_SOURCES:
        chars |= {c for c in source.read_text(encoding="utf-8") if ord(c) > 0x7F}
    return "".join(sorted(chars))


def match_advances(font, model):
    """Gives each glyph the advance width that the desktop's gothic gives its character: a
    wider glyph is narrowed, a narrower one centred in the wider advance. VL PGothic sets kana
    and signs full width where the desktop's font sets them proportionally, so captions would
    run longer than their controls."""
    scale = font["head"].unitsPerEm / model["head"].unitsPerEm
    model_advances = {code: model["hmtx"][name][0] * scale for code, name in model.getBestCmap().items()}
    glyf, hmtx = font["glyf"], font["hmtx"]
    for name in glyf.keys():
        glyf[name].recalcBounds(glyf)
    glyph_set = font.getGlyphSet()
    done = set()
    for code, name in font.getBestCmap().items():
        if name in done or code not in model_advances:
            continue
        done.add(name)
        advance, lsb = hmtx[name]
        target = round(model_advances[code])
        if target == advance or advance == 0:
            continue
        glyph = glyf[name]
        x_min, x_max = getattr(glyph, "xMin", 0), getattr(glyph, "xMax", 0)
        ink = x_max - x_min
        if ink <= target * 0.94:
            # The ink fits: only its side bearings change, centred in the new advance.
            transform = (1, 0, 0, 1, (target - ink) / 2 - x_min, 0)
        else:
            narrow = target * 0.94 / ink
            transform = (narrow, 0, 0, 1, target * 0.03 - x_min * narrow, 0)
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(TransformPen(pen, transform))
        glyph = pen.glyph()
        glyph.recalcBounds(glyf)
        glyf[name] = glyph
        hmtx[name] = (target, getattr(glyph, "xMin", 0))


def font_subset():
    font = TTFont(FONT)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "vert"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the outlines change below
    options.drop_tables += ["FFTM"]  # FontForge's time stamps
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters())
    subsetter.subset(font)
    match_advances(font, TTFont(MODEL_FONT))
    # The desktop's gothic (IPAPGothic, on the original's metrics) has 0.88 em above the
    # baseline and 0.12 below; VL PGothic has 1.0 and 0.27. With the desktop's line metrics,
    # labels and printed text sit where they sit on the desktop.
    ascent, descent = 880, 120
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.fsSelection |= 1 << 7  # USE_TYPO_METRICS
    out = io.BytesIO()
    font.flavor = "woff2"
    # The same sources give the same page: the font's "modified" stamp is SOURCE_DATE_EPOCH
    # where it is set, otherwise the installed font's own, never the time of the build.
    font.recalcTimestamp = "SOURCE_DATE_EPOCH" in os.environ
    font.save(out)
    return out.getvalue()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    lesson_js = pathlib.Path(args.script).read_text(encoding="utf-8")
    # Inside an inline <script>, "</script" would end it.
    lesson_js = re.sub(r"</(script)", r"<\\/\1", lesson_js, flags=re.IGNORECASE)
    page_js = (PAGE / "page.js").read_text(encoding="utf-8")
    licence = LICENCE.read_text(encoding="utf-8").replace("--", "- -")
    font = base64.b64encode(font_subset()).decode("ascii")
    wasm = base64.b64encode(pathlib.Path(args.wasm).read_bytes()).decode("ascii")

    html = (PAGE / "page.html").read_text(encoding="utf-8")
    for key, value in [("@FONT_LICENCE@", licence), ("@FONT@", font),
                       ("@CSS@", (PAGE / "page.css").read_text(encoding="utf-8")),
                       ("@PAGE_JS@", page_js), ("@WASM@", wasm), ("@LESSON_JS@", lesson_js)]:
        html = html.replace(key, value, 1)
    pathlib.Path(args.out).write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
