#!/usr/bin/python3
"""Puts the browser build's page together: the page's font cut down to the characters the
lesson shows or can be typed into its boxes, its styles and scripts, the module's script and
its WebAssembly, all in one HTML file. With --site, also the installable site around the same
page: index.html, its web app manifest, icons rendered from the desktop's icon and a service
worker that keeps it all offline. Both carry a Content-Security-Policy naming their own inline
scripts and styles."""
import argparse
import base64
import hashlib
import io
import json
import os
import pathlib
import re
import struct
import subprocess
import zlib

from fontTools import subset
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

from first_screen_page import with_first_screen
from site_worker import write_worker

BUILD = pathlib.Path(__file__).resolve().parent
ROOT = BUILD.parent.parent.parent
PAGE = ROOT / "src/web/page"
# The page's script: its modules from this entry, bundled into one inline script.
PAGE_ENTRY = PAGE / "page.js"
# The site's own script: the worker's registration and the notice of a new version.
SITE_SCRIPT = ROOT / "src/web/site/offline.js"
FONT = pathlib.Path("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf")
# Only its advance widths are read: the desktop's gothic, drawn on the original font's metrics.
MODEL_FONT = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
LICENCE = ROOT / "licences/VL-PGothic.txt"
ICON = ROOT / "data/io.github.parktostation.ParkToStation.svg"
# Home screens and installers take 192 and 512 pixels; iOS's home screen takes 180.
ICON_SIZES = [192, 512]
TOUCH_ICON_SIZE = 180


def characters(texts):
    """The font's characters: every text the module can show (the core's list of them), the
    page's own texts (its markup and scripts, the site's too), printable ASCII, the full-width forms of ASCII
    (what a Japanese input method types into a box: digits, signs, letters) and the ideographic
    blank and the middle dot of the captions."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= {chr(c) for c in range(0xFF01, 0xFF5F)}
    chars |= set("\u3000・ー")
    for text in texts:
        chars |= {c for c in text if ord(c) > 0x7F}
    for source in sorted([*PAGE.iterdir(), SITE_SCRIPT]):
        if source.suffix in (".html", ".js"):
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


def font_subset(texts):
    font = TTFont(FONT)
    wanted = characters(texts)
    # A character the font lacks would be drawn in whatever font the device has: say which.
    missing = [c for c in wanted if ord(c) not in font.getBestCmap()]
    if missing:
        raise SystemExit(f"{FONT} has no glyph for: " + " ".join(f"{c} (U+{ord(c):04X})" for c in missing))
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "vert"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the outlines change below
    options.drop_tables += ["FFTM"]  # FontForge's time stamps
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=wanted)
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


def run_node(node, script, *args):
    """A build step of the page's own in node, which reads its modules as they are."""
    done = subprocess.run([node, str(BUILD / script), *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"web_page.py: {script} failed:\n{done.stderr.strip()}")
    return done.stdout


def page_script(facts, node):
    """The page's modules bundled into one script, with the core's facts put in."""
    script = run_node(node, "bundle.mjs", str(PAGE_ENTRY))
    placeholder = "/*@FACTS@*/ null"
    if script.count(placeholder) != 1:
        raise SystemExit("web_page.py: the page's script must hold the facts' place once")
    return script.replace(placeholder, json.dumps(page_facts(facts), ensure_ascii=False), 1)


def page_facts(facts):
    """What of the facts the page's script reads (the manifest's and the styles' stay here)."""
    return {key: facts[key] for key in ("gamen", "lineBreaks", "menu", "worksheets")}


def png_data_url(cells):
    """An RGBA PNG of rows of "rrggbb" colours, None where the container shows through."""
    raw = bytearray()
    for row in cells:
        raw.append(0)  # no filter
        for cell in row:
            raw += bytes.fromhex(cell) + b"\xff" if cell else b"\0\0\0\0"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(cells[0]), len(cells), 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    return "url(data:image/png;base64," + base64.b64encode(png).decode("ascii") + ")"


def desktop_look_css(facts, node):
    """The desktop's edges as pictures in the page's styles: painting them in the browser at
    start took a slow device a tenth of a second."""
    look = json.loads(run_node(node, "desktop_look_pixels.mjs", json.dumps(facts["textBoxes"])))
    rules = [":root {",
             f"  --check-box-clear: {png_data_url(look['checkBoxClear'])};",
             f"  --check-box-ticked: {png_data_url(look['checkBoxTicked'])};",
             f"  --check-box-size: {len(look['checkBoxClear'])}px;",
             f"  --combo-box: {png_data_url(look['comboBox'])};",
             f"  --combo-field-width: {look['comboFieldWidth']}px;",
             "}"]
    rules += [f"#{name} {{ background-image: {png_data_url(cells)}; }}" for name, cells in look["textBoxes"].items()]
    return "\n".join(rules)


def render_icon(size, out):
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--output", str(out), str(ICON)],
                   check=True)


# A launcher may cut a maskable icon to any shape that holds the middle circle of 80 % of its
# width: the icon drawn smaller on its frame's green, which then fills the whole square.
MASKABLE_SCALE = 0.6


def render_maskable_icon(size, colour, out):
    svg = ICON.read_text(encoding="utf-8")
    inner = svg[svg.index(">", svg.index("<svg")) + 1:svg.rindex("</svg>")]
    offset = 32 * (1 - MASKABLE_SCALE)
    wrapped = (f'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
               f'<rect width="64" height="64" fill="{colour}"/>'
               f'<g transform="translate({offset:g} {offset:g}) scale({MASKABLE_SCALE:g})">{inner}</g></svg>')
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--output", str(out)],
                   input=wrapped.encode("utf-8"), check=True)


def with_policy(html):
    """The page's Content-Security-Policy, in its meta element: nothing from elsewhere, its
    inline scripts and styles by their hashes, no eval. WebAssembly needs 'wasm-unsafe-eval':
    without 'unsafe-eval', a policy refuses WebAssembly.compile unless that keyword allows it,
    and allows it alone (never eval or new Function). Workers: the service worker from the site
    and the page's timer worker, which it makes from a blob."""
    def hashes(tag):
        return " ".join("'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"
                        for text in re.findall(f"<{tag}>(.*?)</{tag}>", html, flags=re.DOTALL))
    policy = "; ".join([
        "default-src 'none'",
        f"script-src {hashes('script')} 'wasm-unsafe-eval'",
        f"style-src {hashes('style')}",
        "font-src data:",
        "img-src 'self' data: blob:",
        "manifest-src 'self'",
        "worker-src 'self' blob:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    return html.replace("@CSP@", policy, 1)


def write_site(html, facts, site):
    """The site: the page with its manifest and worker named in it, beside them."""
    # Every file in the folder is one the worker keeps: none is left from an earlier build.
    site.mkdir(parents=True, exist_ok=True)
    for old in site.iterdir():
        if old.is_file():
            old.unlink()
    icons = []
    for size in ICON_SIZES:
        render_icon(size, site / f"icon-{size}.png")
        icons.append({"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png"})
    size = ICON_SIZES[-1]
    render_maskable_icon(size, facts["formColour"], site / f"icon-maskable-{size}.png")
    icons.append({"src": f"icon-maskable-{size}.png", "sizes": f"{size}x{size}", "type": "image/png", "purpose": "maskable"})
    render_icon(TOUCH_ICON_SIZE, site / "apple-touch-icon.png")
    manifest = {
        # The installed app's identity, kept when start_url changes. A relative id is taken
        # from the server's root, not from the manifest's folder: the desktop's application
        # id, which no other program on a school's server takes by default.
        "id": "/io.github.parktostation.ParkToStation",
        "name": f"{facts['heading']} — {facts['subheading']}",
        "short_name": facts["heading"],
        "lang": "ja",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        # The page fits either way round: a tablet is never locked to one.
        "orientation": "any",
        "background_color": facts["formColour"],
        "theme_color": facts["formColour"],
        "icons": icons,
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=2) + "\n",
                                               encoding="utf-8")
    head = (f'<link rel="manifest" href="manifest.webmanifest">\n'
            f'<link rel="icon" href="icon-192.png">\n'
            f'<link rel="apple-touch-icon" href="apple-touch-icon.png">\n'
            f'<meta name="theme-color" content="{facts["formColour"]}">\n'
            f'<meta name="apple-mobile-web-app-capable" content="yes">\n'
            f'<meta name="mobile-web-app-capable" content="yes">\n'
            f'<meta name="apple-mobile-web-app-title" content="{facts["heading"]}">\n')
    # Served pages only: file:// has no service workers.
    register = f"<script>\n{SITE_SCRIPT.read_text(encoding='utf-8')}</script>\n"
    index = html.replace("</head>", head + "</head>", 1)
    cut = index.rindex("</body>")
    index = index[:cut] + register + index[cut:]
    (site / "index.html").write_text(with_policy(index), encoding="utf-8")
    write_worker(site)


def first_screen(html, node, chromium, out):
    """The page with its first screen in it, taken from the same page built without one."""
    plain = out.with_name(out.stem + "-plain.html")
    plain.write_text(with_policy(html), encoding="utf-8")
    screen = run_node(node, "first_screen.mjs", str(plain), chromium)
    plain.unlink()
    return with_first_screen(html, json.loads(screen))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--site", help="folder of the installable site")
    parser.add_argument("--facts", required=True, help="the layout's facts (layout_facts' output)")
    parser.add_argument("--node", default="node", help="node, to read the desktop's look from its script")
    parser.add_argument("--chromium", help="Chromium, to take the first screen from the page as the module builds it")
    args = parser.parse_args()

    lesson_js = pathlib.Path(args.script).read_text(encoding="utf-8")
    # Inside an inline <script>, "</script" would end it.
    lesson_js = re.sub(r"</(script)", r"<\\/\1", lesson_js, flags=re.IGNORECASE)
    licence = LICENCE.read_text(encoding="utf-8").replace("--", "- -")
    facts = json.loads(pathlib.Path(args.facts).read_text(encoding="utf-8"))
    # The facts hold the worksheet and its key, as the core lays them out, for the page's print.
    page_js = page_script(facts, args.node)
    page_js = re.sub(r"</(script)", r"<\\/\1", page_js, flags=re.IGNORECASE)
    # The graph menu's labels come from the core beside its list of texts ("印刷" had no glyph).
    font = base64.b64encode(font_subset(facts["texts"] + list(facts["menu"].values()))).decode("ascii")
    wasm = base64.b64encode(pathlib.Path(args.wasm).read_bytes()).decode("ascii")

    html = (PAGE / "page.html").read_text(encoding="utf-8")
    for key, value in [("@FONT_LICENCE@", licence), ("@FONT@", font),
                       ("@CSS@", (PAGE / "page.css").read_text(encoding="utf-8")),
                       ("@DESKTOP_LOOK@", desktop_look_css(facts, args.node)),
                       ("@PAGE_JS@", page_js), ("@WASM@", wasm), ("@LESSON_JS@", lesson_js)]:
        html = html.replace(key, value, 1)
    if args.chromium:
        html = first_screen(html, args.node, args.chromium, pathlib.Path(args.out))
    pathlib.Path(args.out).write_text(with_policy(html), encoding="utf-8")
    if args.site:
        write_site(html, facts, pathlib.Path(args.site))


if __name__ == "__main__":
    main()
