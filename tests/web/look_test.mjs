// The page against the desktop, pixel for pixel outside the glyphs (the two use different
// fonts): the desktop program's window right after start under a private Xvfb, the page at
// the form's size at pixel ratio 1 in Chromium. Every pixel must agree except within the
// captions' and texts' boxes, where glyphs may differ; on gamen, except where either shows
// ink of a printed label.
// Usage: node look_test.mjs PROGRAM build/web/park-to-station.html
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";


import { launchChromium } from "./engines.mjs";
import { readPicturesIn } from "./page_helpers.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const program = resolve(process.argv[2] ?? "build/dev/src/park-to-station");
const pageUrl = pathToFileURL(resolve(process.argv[3] ?? "build/web/park-to-station.html")).href;

test("the page's controls look as the desktop's, outside the glyphs", { skip: !existsSync(program) && `${program} is not built` }, async () => {
  const scratch = mkdtempSync(join(tmpdir(), "pts-look-"));
  const browser = await launchChromium();
  try {
    execFileSync("python3", [join(here, "desktop_picture.py"), program, join(scratch, "desktop.png")], { stdio: "inherit" });
    const desktop = readFileSync(join(scratch, "desktop.png")).toString("base64");
    const page = await (await browser.newContext({ viewport: { width: 1023, height: 618 } })).newPage();
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.body.dataset.state === "running");
    await page.mouse.move(1020, 615);  // no hover on any control
    await page.waitForTimeout(200);
    const shown = (await page.screenshot()).toString("base64");
    await readPicturesIn(page);
    const result = await page.evaluate(async ([desktop, shown]) => {
      const pixelsOf = async (base64) => {
        const { canvas } = await window.pictureContext(`data:image/png;base64,${base64}`);
        return { width: canvas.width, height: canvas.height,
                 data: canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data };
      };
      const a = await pixelsOf(desktop), b = await pixelsOf(shown);
      if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
      const { width, height } = a;
      // Where glyphs may differ: each caption's or text's box, inside the control's edge.
      const glyphs = new Uint8Array(width * height);
      const mark = (x, y, w, h) => {
        for (let j = Math.max(0, Math.floor(y)); j < Math.min(height, Math.ceil(y + h)); ++j)
          for (let i = Math.max(0, Math.floor(x)); i < Math.min(width, Math.ceil(x + w)); ++i) glyphs[j * width + i] = 1;
      };
      const edge = 2;
      for (const element of document.querySelectorAll("#stage .label, #stage .button, #stage .textbox, #stage .frame > .caption, #stage .combo > input")) {
        const r = element.getBoundingClientRect();
        if (r.top >= 618 || r.width === 0) continue;
        // A caption's ink may reach a pixel or two past its box.
        const inset = element.matches(".label, .caption") ? -2 : edge;
        mark(r.left + inset, r.top + inset, r.width - 2 * inset, r.height - 2 * inset);
      }
      // The page's own control, which the desktop has not.
      const own = document.getElementById("fullscreen");
      if (own) { const r = own.getBoundingClientRect(); mark(r.left, r.top, r.width, r.height); }
      // On gamen, a printed label's ink in either picture.
      const gamen = document.getElementById("gamen").getBoundingClientRect();
      const plain = (d, i) => (d[i] === 0 && d[i + 1] === 128 && d[i + 2] === 0) || (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 192);
      for (let y = gamen.top; y < gamen.bottom; ++y)
        for (let x = gamen.left; x < gamen.right; ++x) {
          const i = (y * width + x) * 4;
          if (!plain(a.data, i) || !plain(b.data, i)) mark(x - 1, y - 1, 3, 3);
        }
      const differing = [];
      for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
          const p = y * width + x, i = p * 4;
          if (glyphs[p]) continue;
          if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2])
            differing.push([x, y, [...a.data.slice(i, i + 3)], [...b.data.slice(i, i + 3)]]);
        }
      // Where they differ, by the control under the pixel, for the message.
      const where = new Map();
      for (const [x, y] of differing) {
        const id = document.elementFromPoint(x, y)?.closest("[id]")?.id ?? "?";
        where.set(id, (where.get(id) ?? 0) + 1);
      }
      return { count: differing.length, first: differing.slice(0, 8), where: [...where] };
    }, [desktop, shown]);
    assert.equal(result.size, undefined, `the two pictures' sizes: ${result.size}`);
    assert.equal(result.count, 0, `pixels differ outside the glyphs: ${JSON.stringify(result.where)}, first ${JSON.stringify(result.first)}`);
  } finally {
    await browser.close();
    rmSync(scratch, { recursive: true, force: true });
  }
});
