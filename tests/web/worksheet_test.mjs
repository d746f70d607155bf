// The worksheet and its answer key as Chromium prints the lesson's page (Firefox's print is in
// print_test.mjs): the sheet's texts and the graph's picture, the key from the graph's menu,
// and a print during a run.
// Usage: node worksheet_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import {
  BACK, INK, aPoint, close, lessonInChromium, pixel, readPicturesIn, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;

describe("a teacher's kit", () => {
  // The browser's print gives the plain sheet; the menu's second entry the answer key, with
  // the table and each 式 and 変域 the desktop's key has; after the print, the plain one again.
  test("the browser's print gives the worksheet, the menu its answer key", async (t) => {
    let tools = true;
    try { execFileSync("sh", ["-c", "command -v pdftotext && command -v pdfimages"]); } catch { tools = false; }
    if (!tools) return t.skip("needs poppler-utils");
    const page = await openLesson({ link: "#show=iti,atai2,jikan,atai&run=ab2&minute=30" });
    await waitForMinute(page, 30);
    const scratch = mkdtempSync(join(tmpdir(), "worksheet-"));
    const printed = async (name) => {
      const path = join(scratch, name);
      await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
      return { path, text: execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" }) };
    };
    try {
      const sheet = await printed("sheet.pdf");
      for (const heading of ["１次関数の利用", "公園から駅へ", "ワークシート", "名前", "問題", "時間 x（分）",
                             "Ａさんの駅までの道のり y（m）", "Ｂさんの駅までの道のり y（m）", "バスの駅までの道のり y（m）",
                             "式と変域", "公園を出発する前", "駅から公園へ（2回目）", "自分でグラフをかいてみよう",
                             "Ｂさんは、Ａさんが出発してから10分後に公園を出発して、分速75mで駅に向かいます。"])
        assert.ok(sheet.text.includes(heading), heading);
      assert.match(sheet.text, /時間 x（分）\s+0\s+10\s+20\s+30\s+40\s+50\s+60\s+70\s+80\n/);
      assert.match(sheet.text, /Ａさんの駅までの道のり y（m）\s*\n/);
      assert.ok(!sheet.text.includes("解答") && !sheet.text.includes("4750"), sheet.text);
      assert.equal((sheet.text.match(/\f/g) || []).length, 1, "one page");
      // gamen's picture is on the page whole, drawn afresh at 300 dpi over the sheet's 88 mm
      // (the screen's 801 pixels would print at 254 dpi, stair-stepped).
      const images = execFileSync("pdfimages", ["-list", sheet.path], { encoding: "utf8" }).trim().split("\n").slice(2);
      assert.equal(images.length, 1);
      const [, , , width, height, , , , , , , , xppi] = images[0].trim().split(/\s+/);
      assert.ok(Math.abs(Number(width) - (88 / 25.4) * 300) <= 1, `${width} pixels wide`);
      assert.ok(Math.abs(Number(height) - (Number(width) * 481) / 801) <= 1, `${height} pixels high`);
      assert.equal(Number(xppi), 300);
      // The printed picture shows the scene: minute 12's segment of A in ink, cell in the back.
      await readPicturesIn(page);
      execFileSync("pdfimages", ["-png", sheet.path, join(scratch, "graph")]);
      const png = readFileSync(join(scratch, "graph-000.png")).toString("base64");
      const [ink, back] = await page.evaluate(async ([png, points]) => {
        const context = await window.pictureContext(`data:image/png;base64,${png}`);
        const k = context.canvas.width / 801;
        return points.map(([x, y]) => [...context.getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * k), 1, 1).data.slice(0, 3)]);
      }, [png, [aPoint(11.5), [110, 300]]]);
      assert.deepEqual(ink, INK);
      assert.deepEqual(back, BACK);

      // The key, from the graph's menu; the browser's own print dialog is not opened here.
      await page.evaluate(() => { window.print = () => { window.printedSheet = document.getElementById("worksheet").dataset.show; }; });
      await page.click("#gamen", { button: "right", position: { x: 400, y: 200 } });
      await page.click("#graph-menu >> text=解答つきワークシートを印刷…");
      assert.equal(await page.evaluate(() => window.printedSheet), "key");
      const key = await printed("key.pdf");
      assert.ok(key.text.includes("解答つきワークシート"));
      assert.match(key.text, /Ａさんの駅までの道のり y（m）\s+4000\s+3500\s+3000\s+2500\s+2000\s+1500\s+1000\s+500\s+0\n/);
      assert.match(key.text, /Ｂさんの駅までの道のり y（m）\s+4000\s+4000\s+3250\s+2500\s+1750\s+1000\s+250\s+[―—]\s+[―—]\n/);
      assert.match(key.text, /バスの駅までの道のり y（m）\s+0\s+2000\s+4000\s+4000\s+2000\s+0\s+0\s+2000\s+4000\n/);
      for (const row of [/公園から駅へ\s+y ?= ?−50x ?\+ ?4000\s+0 ≦ x ≦ 80/, /公園を出発する前\s+y ?= ?4000\s+0 ≦ x ≦ 10/,
                         /公園から駅へ\s+y ?= ?−75x ?\+ ?4750\s+10 ≦ x ≦ 190\/3/, /駅から公園へ\s+y ?= ?200x\s+0 ≦ x ≦ 20/,
                         /公園で止まっている\s+y ?= ?4000\s+20 ≦ x ≦ 30/, /公園から駅へ\s+y ?= ?−200x ?\+ ?10000\s+30 ≦ x ≦ 50/,
                         /駅で止まっている\s+y ?= ?0\s+50 ≦ x ≦ 60/, /駅から公園へ（2回目）\s+y ?= ?200x ?− ?12000\s+60 ≦ x ≦ 80/])
        assert.match(key.text, row);
      assert.equal((key.text.match(/\f/g) || []).length, 1, "one page");
      // Once printed, Ctrl+P gives the plain sheet again.
      await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
      assert.ok(!(await printed("again.pdf")).text.includes("解答"));
      // On paper the time value box is left out; it would cover the axis's numbers.
      const text2Shown = () => page.evaluate(() => getComputedStyle(document.getElementById("Text2")).display !== "none");
      assert.ok(await text2Shown());
      await page.emulateMedia({ media: "print" });
      assert.ok(!(await text2Shown()));
      await page.emulateMedia({ media: "screen" });
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
    // The screen's picture is as it was, and the run goes on drawing on it.
    assert.equal(await page.locator("#gamen canvas").count(), 1);
    assert.equal(await page.$eval("#gamen canvas", (c) => c.width), 801);
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 31);
    assert.deepEqual(await pixel(page, ...aPoint(30.5)), INK, "minute 31's segment");
    await close(page);
  });

  // The print's picture is drawn while the run sleeps in a pause: the run wakes as it would
  // have and draws on to its end.
  test("a print during an automatic run's pause leaves the run going", async (t) => {
    try { execFileSync("sh", ["-c", "command -v pdfimages"]); } catch { return t.skip("needs poppler-utils"); }
    const page = await openLesson({ link: "#speed=60&run=a1" });
    await waitForMinute(page, 10);
    const scratch = mkdtempSync(join(tmpdir(), "worksheet-"));
    try {
      const path = join(scratch, "sheet.pdf");
      await page.pdf({ path, preferCSSPageSize: true, printBackground: true });
      const [image] = execFileSync("pdfimages", ["-list", path], { encoding: "utf8" }).trim().split("\n").slice(2);
      const width = Number(image.trim().split(/\s+/)[3]);
      assert.ok(Math.abs(width - (88 / 25.4) * 300) <= 1, `the print's picture is ${width} pixels wide`);
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
    await waitForMinute(page, 80, 20000);
    for (const minute of [10.5, 40.5, 79.5]) assert.deepEqual(await pixel(page, ...aPoint(minute)), INK, `minute ${minute}`);
    await close(page);
  });
});
