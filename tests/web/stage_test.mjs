// The lesson's page in Debian's Chromium, headless, opened from file:// as a pupil would: the
// initial screen's pixels, the window's fit to the browser, the controls' names and tab order.
// Usage: node stage_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  BACK, GRID, close, lessonInChromium, pixel, screenPixels, setSpeed, text1, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;

describe("initial screen", () => {
  test("grid, axes and labels are drawn on gamen at their places", async () => {
    const page = await openLesson();
    // Horizontal grid lines every 80 pixels from Y 420 up, vertical ones from X 70 on.
    for (let k = 0; k <= 5; ++k) assert.deepEqual(await pixel(page, 400, 420 - 80 * k), GRID, `row ${k}`);
    for (let k = 0; k <= 9; ++k) assert.deepEqual(await pixel(page, 70 + 80 * k, 300), GRID, `column ${k}`);
    assert.deepEqual(await pixel(page, 69, 200), GRID, "the position axis");
    assert.deepEqual(await pixel(page, 110, 300), BACK, "inside a cell");
    // Each label has black ink in the box that Print started at.
    const inkIn = (x, y, w, h) => page.evaluate(([x, y, w, h]) => {
      for (let j = y; j < y + h; ++j)
        for (let i = x; i < x + w; ++i) if (window.formPixel(i, j).every((c) => c < 100)) return true;
      return false;
    }, [x, y, w, h]);
    for (const [name, x, y] of [["0", 50, 425], ["40", 45 + 320, 425], ["80", 45 + 640, 425],
                                ["1000", 0, 325], ["4000", 0, 85], ["(m)", 32, 25], ["y", 75, 15], ["x", 774, 394]])
      assert.ok(await inkIn(x, y, 24, 28), `label ${name}`);
    assert.ok(!(await inkIn(120, 200, 30, 30)), "no ink inside the grid");

    assert.equal(await text1(page), "0");
    assert.ok(await page.isDisabled("#tugihe"));
    assert.ok(await page.isDisabled("#modoru"));
    assert.equal(await page.inputValue("#Combo1"), "100");
    const label5 = await page.$eval("#Label5", (e) => [e.style.left, e.style.top]);
    assert.deepEqual(label5, ["750px", "425px"]);
    // Every indicator is parked below gamen's visible 481 pixels.
    for (const box of ["Text2", "Text3", "Text4"])
      assert.equal(await page.$eval(`#${box}`, (e) => e.style.top), "512px");
    for (const line of ["Line3", "Line4", "Line5", "Line6"])
      assert.equal(await page.$eval(`#${line}`, (e) => e.getAttribute("y1")), "520");
    await close(page);
  });

  test("the window fills the browser at the form's proportions, centred on the form's colour", async () => {
    for (const [width, height] of [[1920, 1080], [820, 1180]]) {
      const page = await openLesson({ width, height });
      const s = Math.min(width / 1023, height / 618);
      const left = (width - 1023 * s) / 2, top = (height - 618 * s) / 2;
      const at = (x, y) => [left + (x + 0.5) * s, top + (y + 0.5) * s];
      const [margin, button, graph, grid] = await screenPixels(page, [
        width > height ? [left / 2, height / 2] : [width / 2, top / 2],
        at(34, 145),              // a1's face, beside its caption
        at(208 + 110, 64 + 300),  // inside a cell of the graph
        at(208 + 400, 64 + 420),  // the 0 m grid line
      ]);
      assert.deepEqual(margin, [0, 128, 0], `${width} x ${height}: the margin`);
      assert.deepEqual(button, [255, 255, 128], `${width} x ${height}: a1`);
      assert.deepEqual(graph, BACK, `${width} x ${height}: the graph`);
      assert.deepEqual(grid, GRID, `${width} x ${height}: the grid`);
      await close(page);
    }
  });

  test("Tab follows the layout's tab order and the controls carry Japanese names", async () => {
    const page = await openLesson();
    const order = [];
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement.closest("[id]").id));
    }
    // gamen 0, end 1, a1 2, Text1 3, Combo1 6, ab1 8, syoki 10, iti 11 (labels take no focus).
    assert.deepEqual(order, ["gamen", "end", "a1", "Text1", "Combo1", "ab1", "syoki", "iti"]);
    for (const name of ["位置の線を表示", "位置の値を表示", "時間の線を表示", "時間の値を表示"])
      assert.equal(await page.getByRole("checkbox", { name }).count(), 1, name);
    assert.equal(await page.getByRole("button", { name: "1分進める" }).count(), 1);
    assert.equal(await page.getByRole("button", { name: "終  了" }).count(), 1);
    await close(page);
  });

  // The value boxes parked out of sight below gamen are no Tab stops; in sight they are, in
  // their place in the order. Text5, which a run gives the focus, never is one.
  test("Tab passes over the value boxes while they are out of sight", async () => {
    const page = await openLesson();
    const walk = async (from, steps) => {
      await page.focus(`#${from}`);
      const order = [];
      for (let i = 0; i < steps; ++i) {
        await page.keyboard.press("Tab");
        order.push(await page.evaluate(() => document.activeElement.id));
      }
      return order;
    };
    // jikan 17, Text2 18, atai 20, b1 23, … atai2 30, Text3 31, Text4 32, modoru 33 disabled.
    assert.deepEqual(await walk("jikan", 8), ["atai", "b1", "bus1", "abus1", "b2", "bus2", "abus2", "atai2"]);
    const [afterAtai2] = await walk("atai2", 1);
    assert.ok(!["Text3", "Text4", "Text5"].includes(afterAtai2), afterAtai2);
    assert.equal(await page.$eval("#Text5", (e) => e.tabIndex), -1);
    // A manual run of A and B at minute 12 with both value indicators on: all three in sight.
    await page.check("#atai");
    await page.check("#atai2");
    await page.click("#ab2");
    for (let t = 1; t <= 12; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    await page.waitForFunction(() => document.getElementById("Text4").tabIndex === 0);
    assert.deepEqual(await walk("jikan", 2), ["Text2", "atai"]);
    assert.deepEqual(await walk("atai2", 3), ["Text3", "Text4", "modoru"]);
    // The focus is where the pupil sees it: the graph did not scroll to a box.
    assert.equal(await page.$eval("#gamen", (e) => e.scrollTop), 0);
    // Once the runs are over (a1 nested in the manual wait ends both), a reset parks them.
    await setSpeed(page, "0");
    await page.click("#a1");
    await waitForMinute(page, 80);
    await page.click("#syoki");
    await page.waitForFunction(() => document.getElementById("Text2").tabIndex === -1);
    assert.deepEqual(await walk("jikan", 1), ["atai"]);
    await close(page);
  });
});
