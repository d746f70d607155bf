// The lesson's page in Debian's Chromium, headless, opened from file:// as a pupil would:
// the initial screen's pixels, runs through real clicks, taps and key presses, nesting during
// waits, exact erase at the window's scale, the display-speed box, the end and a new start,
// failures and deep nesting; then the browser's own shortcuts in a visible Chromium.
// Usage: node page_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { execFileSync, spawn } from "node:child_process";

import { chromium } from "playwright-core";

import { startDisplay } from "./display.mjs";
import { ENGINES, launchChromium } from "./engines.mjs";
import { a1Run, lessonRunning, visibleChromium } from "./hidden_tab.mjs";
import { readPicturesIn } from "./page_helpers.mjs";

const pagePath = resolve(process.argv[2] ?? "build/web/park-to-station.html");
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const pageUrl = pathToFileURL(pagePath).href;

const findChromium = ENGINES.chromium.find;

const GRID = [0, 128, 0];
const BACK = [255, 255, 192];
const INK = [0, 0, 0];

let browser;

before(async () => {
  assert.ok(existsSync(pagePath), `${pagePath} is missing: run scripts/web`);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// A fresh page at a window size, loaded and showing its initial screen.
async function openLesson({ width = 1023, height = 618, scale = 1, touch = false, link = "" } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch,
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(pageUrl + link);
  await page.waitForFunction(() => document.body.dataset.state === "running");
  page.errors = errors;
  // In the page: gamen's pixels at form coordinates, and the whole picture to compare.
  await page.evaluate(() => {
    const canvas = document.querySelector("#gamen canvas");
    window.formPixel = (x, y) => {
      const k = canvas.width / 801;
      const data = canvas.getContext("2d").getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * k), 1, 1).data;
      return [data[0], data[1], data[2]];
    };
    // Keeps the picture under a name; differences() tells where the picture now differs.
    const pictures = new Map();
    const read = () => canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    window.keepPicture = (name) => pictures.set(name, read());
    window.differences = (name, onlyNewInk) => {
      const kept = pictures.get(name);
      const now = read();
      if (kept.length !== now.length) return { count: -1 };
      let count = 0, first = null;
      for (let i = 0; i < now.length; i += 4) {
        if (kept[i] === now[i] && kept[i + 1] === now[i + 1] && kept[i + 2] === now[i + 2]) continue;
        // After a step back only new ink counts: the step repaints the grid and axes over the
        // lines where they cross, and the erase stroke takes the round cap off the segment
        // before it, on the desktop as here.
        const grid = now[i] === 0 && now[i + 1] === 128 && now[i + 2] === 0;
        const back = now[i] === 255 && now[i + 1] === 255 && now[i + 2] === 192;
        if (onlyNewInk && (grid || back)) continue;
        if (++count === 1) {
          const k = canvas.width / 801, at = i / 4;
          first = { x: (at % canvas.width) / k, y: Math.floor(at / canvas.width) / k, was: [...kept.slice(i, i + 3)], is: [...now.slice(i, i + 3)] };
        }
      }
      return { count, first };
    };
  });
  return page;
}

async function close(page) {
  assert.deepEqual(page.errors, [], "no script errors");
  await page.context().close();
}

const keep = (page, name) => page.evaluate((name) => window.keepPicture(name), name);
// The picture is pixel for pixel the one kept under `name`; after a step back, it has no ink
// that the kept one did not have.
async function sameAs(page, name, { afterStepBack = false } = {}) {
  const { count, first } = await page.evaluate(([name, grid]) => window.differences(name, grid), [name, afterStepBack]);
  assert.equal(count, 0, `pixels differ from the picture "${name}", first ${JSON.stringify(first)}`);
}
// Colours of the page as the browser shows it (a screenshot), at CSS pixels.
async function screenPixels(page, points) {
  const png = (await page.screenshot()).toString("base64");
  await readPicturesIn(page);
  return page.evaluate(async ([png, points]) => {
    const context = await window.pictureContext(`data:image/png;base64,${png}`);
    const ratio = context.canvas.width / window.innerWidth;
    return points.map(([x, y]) => [...context.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data.slice(0, 3)]);
  }, [png, points]);
}
const pixel = (page, x, y) => page.evaluate(([x, y]) => window.formPixel(x, y), [x, y]);
const text1 = (page) => page.inputValue("#Text1");
const waitForMinute = (page, minute, timeout = 15000) =>
  page.waitForFunction((text) => document.getElementById("Text1").value === text,
                       minute < 0 ? String(minute) : ` ${minute}`, { timeout });

// A's point at a minute: X 70 + 8t, from 4000 m down by 50 m a minute.
const aPoint = (t) => [70 + 8 * t, 420 - 0.08 * (4000 - 50 * t)];

async function setSpeed(page, text) {
  await page.fill("#Combo1", text);
}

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

describe("runs", () => {
  test("a1 runs A's line to minute 80 at the display speed", async () => {
    const page = await openLesson();
    await setSpeed(page, "10");
    await page.click("#a1");
    await waitForMinute(page, 80);
    for (const t of [1, 20, 40, 79]) {
      const [x1, y1] = aPoint(t);
      const [x2, y2] = aPoint(t + 1);
      assert.deepEqual(await pixel(page, (x1 + x2) / 2, (y1 + y2) / 2), INK, `segment ${t}`);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), "Text5");
    await close(page);
  });

  test("ab2 steps with Right and Shift+Left; a step back leaves no ink", async () => {
    const page = await openLesson();
    await page.click("#ab2");
    await waitForMinute(page, 0);
    assert.ok(!(await page.isDisabled("#tugihe")));
    // B sets out at minute 10: from 15 back to 14 both travellers' last segments go.
    for (let t = 1; t <= 14; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    await keep(page, "minute 14");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 15);
    const [x, y] = aPoint(14.5);
    assert.deepEqual(await pixel(page, x, y), INK, "minute 15's segment of A");
    await page.keyboard.press("Shift+ArrowLeft");
    await waitForMinute(page, 14);
    assert.deepEqual(await pixel(page, x, y), BACK, "erased");
    await sameAs(page, "minute 14", { afterStepBack: true });
    // The buttons step too, and Space on a focused step button goes on stepping.
    await page.click("#tugihe");
    await waitForMinute(page, 15);
    await page.click("#modoru");
    await waitForMinute(page, 14);
    await sameAs(page, "minute 14", { afterStepBack: true });
    await page.focus("#tugihe");
    for (const t of [15, 16]) {
      await page.keyboard.press("Space");
      await waitForMinute(page, t);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), "tugihe");
    await close(page);
  });

  test("at full HD the erase is exact at the window's scale, also after a resize mid-run", async () => {
    const page = await openLesson({ width: 1920, height: 1080 });
    const size = await page.$eval("#gamen canvas", (c) => [c.width, c.height]);
    const s = Math.min(1920 / 1023, 1080 / 618);
    assert.deepEqual(size, [Math.round(801 * s), Math.round(481 * s)]);
    assert.deepEqual(await pixel(page, 400, 420), GRID);
    await page.click("#a2");
    for (let t = 1; t <= 5; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    await keep(page, "minute 5");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 6);
    await page.keyboard.press("ArrowLeft");
    await waitForMinute(page, 5);
    await sameAs(page, "minute 5", { afterStepBack: true });

    await page.setViewportSize({ width: 1300, height: 800 });
    await page.waitForFunction(() => document.querySelector("#gamen canvas").width === Math.round(801 * Math.min(1300 / 1023, 800 / 618)));
    await keep(page, "rescaled");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 6);
    await page.keyboard.press("ArrowLeft");
    await waitForMinute(page, 5);
    await sameAs(page, "rescaled", { afterStepBack: true });
    await close(page);
  });

  test("a tap is a click on a tablet", async () => {
    const page = await openLesson({ width: 1180, height: 820, scale: 2, touch: true });
    await page.tap("#a2");
    await waitForMinute(page, 0);
    await page.tap("#tugihe");
    await waitForMinute(page, 1);
    await close(page);
  });
});

describe("waits", () => {
  test("a reset during a pause clears the graph and the run goes on at minute 6", async () => {
    const page = await openLesson();
    await setSpeed(page, "150");
    await page.click("#a1");
    await waitForMinute(page, 3);
    await page.click("#syoki");
    await waitForMinute(page, 6);
    const [x, y] = aPoint(0.5);
    assert.deepEqual(await pixel(page, x, y), BACK, "minute 1's segment is gone");
    await waitForMinute(page, 8);
    const [x7, y7] = aPoint(7.5);
    assert.deepEqual(await pixel(page, x7, y7), INK, "the run draws on");
    await close(page);
  });

  test("a run clicked during another run's pause runs nested to its end; the first then ends", async () => {
    const page = await openLesson();
    await setSpeed(page, "150");
    await page.click("#a1");
    await waitForMinute(page, 3);
    await setSpeed(page, "10");
    await page.click("#ab1");
    await waitForMinute(page, 80);
    // ab1 ends at 81; a1 adds 1 to that, 82 lies outside its range, and it returns too.
    await page.waitForFunction(() => Module.page.waitingSince > Module.page.takenAt);
    await page.waitForTimeout(300);
    assert.equal(await text1(page), " 80");
    const [x, y] = aPoint(79.5);
    assert.deepEqual(await pixel(page, x, y), INK, "A's line drawn to its end by the nested run");
    await close(page);
  });

  test("the display-speed box is read as typed, full-width digits included", async () => {
    const page = await openLesson();
    await setSpeed(page, "20");
    const started = Date.now();
    await page.click("#a1");
    await waitForMinute(page, 80);
    const took = Date.now() - started;
    assert.ok(took >= 81 * 20 * 0.9, `81 minutes at 20 ms took ${took} ms`);

    // Picked from the list, which opens on the box's value.
    await setSpeed(page, "50");
    await page.click("#Combo1 ~ .arrow");
    assert.equal(await page.textContent("[role=option][aria-selected=true]"), "50");
    await page.getByRole("option", { name: "250" }).click();
    assert.equal(await page.inputValue("#Combo1"), "250");
    assert.ok(!(await page.isVisible("[role=listbox]")));

    await setSpeed(page, "１００");
    await page.click("#a1");
    await waitForMinute(page, 2);
    await page.waitForTimeout(1000);
    const minute = Number(await text1(page));
    // Ten minutes a second; a busy machine only slows it. As 0 or 1000 it would be 80 or 3.
    assert.ok(minute >= 5 && minute <= 16, `about ten minutes a second at "１００", was ${minute}`);
    await close(page);
  });

  // A line break pasted into the speed box is dropped, as on the desktop: "3\r0" is 30 ms.
  test("a pasted line break in the speed box is dropped", async () => {
    const page = await openLesson();
    for (const [pasted, into, expected] of [["3\r0", "", "30"], ["1\r\n5", "", "15"], ["2\u20285", "", "25"],
                                            ["0\n", "1|", "10"], ["42", "", "42"]]) {
      const [before, after] = into.split("|");
      const value = await page.evaluate(([pasted, before, after]) => {
        const field = document.getElementById("Combo1");
        field.focus();
        field.value = (before ?? "") + (after ?? "");
        field.setSelectionRange((before ?? "").length, (before ?? "").length);
        const data = new DataTransfer();
        data.setData("text/plain", pasted);
        const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
        // A synthetic paste inserts nothing by itself; the page's own handling does.
        if (field.dispatchEvent(event)) field.setRangeText(pasted, field.selectionStart, field.selectionEnd, "end");
        return field.value;
      }, [pasted, before, after]);
      assert.equal(value, expected, JSON.stringify(pasted));
    }
    await close(page);
  });

  test("終  了 during a wait ends the lesson; the page offers a new start", async () => {
    const page = await openLesson();
    await page.click("#a1");
    await waitForMinute(page, 2);
    await page.click("#end");
    await page.waitForFunction(() => document.body.dataset.state === "ended");
    const shown = await text1(page);
    await keep(page, "at the end");
    await page.waitForTimeout(400);
    assert.equal(await text1(page), shown, "no minute after the end");
    await sameAs(page, "at the end");
    assert.ok(await page.isVisible("#ended"));
    assert.match(await page.textContent("#ended"), /終了しました/);

    await page.click("#restart");
    await page.waitForFunction(() => document.body.dataset.state === "running");
    assert.equal(await text1(page), "0");
    assert.ok(!(await page.isVisible("#ended")));
    await close(page);
  });
});

describe("a long lesson", () => {
  // Typing into a box that the lesson or the speed box's list writes afterwards must not keep
  // the replaced texts alive (Chromium's undo history held one node for each, up to a
  // thousand); 5,000 random actions used to take the page from about 150 nodes to 600.
  test("typing, then the lesson's writes, leave the page's node count steady", async () => {
    const page = await openLesson();
    const cdp = await page.context().newCDPSession(page);
    const liveNodes = async () => {
      await cdp.send("HeapProfiler.collectGarbage");
      return (await cdp.send("Memory.getDOMCounters")).nodes;
    };
    await setSpeed(page, "0");
    const before = await liveNodes();
    for (let i = 0; i < 60; ++i) {
      await page.click("#Text1");
      await page.keyboard.type("12");
      await page.click("#a1");  // writes Text1 at every minute
      await page.click("#Combo1");
      await page.keyboard.type("5");
      await page.click("#Combo1 ~ .arrow");
      await page.getByRole("option", { name: "10", exact: true }).click();
      await setSpeed(page, "0");
    }
    const grown = (await liveNodes()) - before;
    assert.ok(grown < 20, `${grown} nodes more after 60 rounds`);
    // The fresh boxes are the boxes: named, in the tab order, read by the runs.
    assert.equal(await page.getAttribute("#Combo1", "role"), "combobox");
    assert.equal(await page.$eval("#Text1", (e) => e.tabIndex), 0);
    await close(page);
  });
});

describe("failures", () => {
  // Whatever goes wrong, the pupil reads what happened and how to go on, and no control
  // pretends to answer any more.
  for (const [name, fault] of [
    ["an exception", () => setTimeout(() => { throw new Error("broken"); })],
    ["an unhandled rejection", () => { Promise.reject(new Error("broken")); }],
    ["an abort of the module", () => Module.onAbort("broken")],
  ]) {
    test(`${name} shows a notice with a new start, and the lesson stops`, async () => {
      const page = await openLesson();
      await page.click("#a2");
      await waitForMinute(page, 0);
      await page.evaluate(fault);
      await page.waitForFunction(() => document.body.dataset.state === "failed");
      assert.ok(await page.isVisible("#failed"));
      assert.match(await page.textContent("#failed-text"), /学習を続けられなくなりました/);
      assert.match(await page.textContent("#failed-detail"), /broken/);
      for (const control of ["tugihe", "modoru", "a1", "syoki"])
        assert.ok(await page.isDisabled(`#${control}`), `${control} is disabled`);
      assert.ok(await page.$eval("#stage", (stage) => stage.inert));
      assert.equal(await page.evaluate(() => document.activeElement.id), "failed-restart");
      await page.click("#failed-restart");
      await page.waitForFunction(() => document.body.dataset.state === "running");
      assert.ok(!(await page.isVisible("#failed")));
      page.errors.length = 0;  // the fault itself
      await close(page);
    });
  }

  // A fault before the lesson has shown itself (an engine's fault in the first drawing)
  // starts a fresh module; the pupil sees one lesson, drawn once.
  test("a fault at start-up starts the module afresh, and gives up after three tries", async () => {
    for (const faults of [1, 2, 3]) {
      const context = await browser.newContext({ viewport: { width: 1023, height: 618 } });
      await context.addInitScript((faults) => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        let left = faults;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          if (left-- > 0) throw new Error("first picture lost");
          return put.apply(this, args);
        };
      }, faults);
      const page = await context.newPage();
      await page.goto(pageUrl);
      await page.waitForFunction(() => document.body.dataset.state !== "loading");
      const state = await page.evaluate(() => document.body.dataset.state);
      if (faults < 3) {
        assert.equal(state, "running", `${faults} faults`);
        assert.equal(await page.evaluate(() => Module.page.starts), faults + 1);
        assert.equal(await page.locator("#a1").count(), 1, "one set of controls");
        assert.deepEqual(await page.evaluate(() => {
          const canvas = document.querySelector("#gamen canvas");
          return [...canvas.getContext("2d").getImageData(400, 420, 1, 1).data.slice(0, 3)];
        }), GRID);
        await page.click("#a2");
        await page.click("#tugihe");
        await waitForMinute(page, 1);
      } else {
        assert.equal(state, "failed");
        assert.ok(await page.isVisible("#failed"));
      }
      await context.close();
    }
  });
});

describe("deep nesting", () => {
  // Runs nest as deep as the lesson lets them (a limit of hundreds) without the page running
  // out of its stacks; the clicks beyond do nothing, the page says so once, and the lesson
  // goes on working.
  test("2,600 nested clicks on 手動 Ａさん leave the lesson working", async () => {
    const page = await openLesson();
    await page.evaluate(() => {
      Module.page.notices = [];
      const notify = Module.page.notify;
      Module.page.notify = function (text) { this.notices.push(text); notify.call(this, text); };
      for (let i = 0; i < 2600; ++i) document.getElementById("a2").click();
    });
    await page.waitForFunction(() => Module.page.queuedEvents() === 0 && Module.page.sleeper);
    await waitForMinute(page, 0);
    assert.equal(await page.evaluate(() => document.body.dataset.state), "running");
    const notices = await page.evaluate(() => Module.page.notices);
    assert.equal(notices.length, 1, "told once");
    assert.match(notices[0], /上限/);
    assert.ok(await page.isVisible("#notice"));
    // A step back at minute 0 ends the innermost run, and with it every run around it.
    await page.click("#modoru");
    await page.waitForFunction(() => document.getElementById("tugihe").disabled && Module.page.sleeper);
    await page.click("#a2");
    await page.click("#tugihe");
    await waitForMinute(page, 1);
    const [x, y] = aPoint(0.5);
    assert.deepEqual(await pixel(page, x, y), INK);
    await close(page);
  });
});

// A headless browser does not act on its own shortcuts (Alt+Left for back): these keys go as
// real key presses through an X server to a visible Chromium, opened from a link so that there
// is somewhere to go back to.
describe("keys in a visible browser", { skip: !hasTool("Xvfb") || !hasTool("xdotool") }, () => {
  let display, visible, page;
  const xdotool = (...args) => execFileSync("xdotool", args, { env: { ...process.env, DISPLAY: display.name }, encoding: "utf8" }).trim();

  before(async () => {
    display = await startDisplay({ width: 1100, height: 700 });
    const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-position=0,0", "--window-size=1100,700"];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    visible = await chromium.launch({ executablePath: findChromium(), headless: false, args,
                                      env: { ...process.env, DISPLAY: display.name, WAYLAND_DISPLAY: "" } });
    const directory = mkdtempSync(join(tmpdir(), "pts-link-"));
    const linkPage = join(directory, "school.html");
    writeFileSync(linkPage, `<!doctype html><meta charset="utf-8"><a id="go" href="${pageUrl}">公園から駅へ</a>`);
    page = await visible.newPage();
    await page.goto(pathToFileURL(linkPage).href);
    await page.click("#go");
    await page.waitForFunction(() => document.body.dataset.state === "running");
    const window = xdotool("search", "--sync", "--onlyvisible", "--class", "chromium").split("\n")[0];
    xdotool("windowfocus", "--sync", window);
  });
  after(async () => {
    await visible?.close();
    await display?.stop();
  });

  const press = (keys) => xdotool("key", "--delay", "30", keys);

  test("the step keys with any modifier step the run and never leave the lesson", async () => {
    await page.click("#a2");
    await waitForMinute(page, 0);
    await page.focus("#gamen");
    let minute = 0;
    for (const [keys, step] of [["Right", 1], ["alt+Right", 1], ["ctrl+Right", 1], ["super+Right", 1],
                                ["alt+Left", -1], ["shift+Left", -1], ["ctrl+Left", -1], ["Right", 1]]) {
      press(keys);
      minute += step;
      await waitForMinute(page, minute, 5000);
      assert.equal(page.url(), pageUrl, `${keys} left the lesson`);
    }
    // In the speed box the caret still moves; Alt+Left only steps.
    await page.click("#Combo1");
    await page.evaluate(() => document.getElementById("Combo1").setSelectionRange(3, 3));
    press("Left");
    await waitForMinute(page, --minute, 5000);
    assert.equal(await page.evaluate(() => document.getElementById("Combo1").selectionStart), 2);
    press("alt+Left");
    await waitForMinute(page, --minute, 5000);
    assert.equal(page.url(), pageUrl);
  });

  // A real paste: the browser itself would put a blank where the break was ("3 0", read as 3).
  test("a line break pasted into the speed box is dropped", { skip: !hasTool("xclip") }, async () => {
    // xclip in the foreground owns the clipboard until it is ended.
    const owner = spawn("xclip", ["-selection", "clipboard", "-quiet"],
                        { stdio: ["pipe", "ignore", "ignore"], env: { ...process.env, DISPLAY: display.name } });
    owner.stdin.end("3\r0");
    await new Promise((resolve) => setTimeout(resolve, 300));
    try {
      await page.click("#Combo1");
      await page.evaluate(() => document.getElementById("Combo1").select());
      press("ctrl+v");
      await page.waitForFunction(() => !["100", "10"].includes(document.getElementById("Combo1").value), null,
                                 { timeout: 5000 });
    } finally {
      owner.kill();
    }
    assert.equal(await page.inputValue("#Combo1"), "30");
    await page.fill("#Combo1", "100");
  });

  test("Backspace outside a text box never navigates; inside one it deletes", async () => {
    await page.focus("#gamen");
    press("BackSpace");
    await page.focus("#a1");
    press("BackSpace");
    await page.waitForTimeout(300);
    assert.equal(page.url(), pageUrl);
    await page.click("#Combo1");
    await page.evaluate(() => document.getElementById("Combo1").setSelectionRange(3, 3));
    press("BackSpace");
    await page.waitForFunction(() => document.getElementById("Combo1").value === "10");
    assert.equal(page.url(), pageUrl);
  });
});

async function centreOf(page, selector) {
  const r = await page.locator(selector).boundingBox();
  return [r.x + r.width / 2, r.y + r.height / 2];
}

function hasTool(name) {
  try {
    execFileSync("sh", ["-c", `command -v ${name}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

describe("every pupil", () => {
  // What axe-core finds on the page, any impact, as "rule: element" lines.
  async function axeViolations(page) {
    // Evaluated, not added as a script element, which the page's policy refuses.
    if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) await page.evaluate(axeSource);
    return page.evaluate(async () => {
      const { violations } = await window.axe.run(document);
      return violations.flatMap((v) => v.nodes.map((n) => `${v.id} (${v.impact}): ${n.target.join(" ")}`));
    });
  }
  const heard = (page) => page.textContent("#announcer");

  // Its rules include the viewport's: pinch zoom must stay allowed.
  test("axe-core finds nothing at the start, in a manual wait and at the end of a run", async () => {
    const page = await openLesson();
    assert.deepEqual(await axeViolations(page), [], "at the start");
    await page.click("#ab2");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 1);
    assert.deepEqual(await axeViolations(page), [], "in a manual wait");
    await page.click("#syoki");
    await setSpeed(page, "0");
    await page.click("#abus1");
    await waitForMinute(page, 80);
    assert.deepEqual(await axeViolations(page), [], "at the end of a run");
    await close(page);
  });

  // What Chromium gives a screen reader, in its order: headings, groups and controls with
  // their names ("group > role: name" inside a group), and the texts outside them.
  async function readingOrder(page) {
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const said = ["heading", "button", "checkbox", "textbox", "combobox", "image"];
    const order = [];
    const walk = (node, group) => {
      if (!node) return;
      const role = node.role?.value, name = (node.name?.value ?? "").replace(/\s+/g, " ");
      if (!node.ignored && (said.includes(role) || role === "group" || role === "StaticText")) {
        order.push(`${group ? `${group} > ` : ""}${role === "StaticText" ? "text" : role}: ${name}`);
        if (said.includes(role)) return;  // read as one: its own texts are its name
        if (role === "group") group = name;
      }
      for (const child of node.childIds ?? []) walk(byId.get(child), group);
    };
    walk(nodes[0], "");
    return order;
  }

  // Line by line as the form is seen, while Tab keeps the layout's order: the heading first,
  // each caption before its control, 自動 and 手動 as groups of their buttons. Value boxes out
  // of sight are not read; in sight they follow the graph.
  test("a screen reader reads the form line by line", async () => {
    const page = await openLesson();
    const group = (name, buttons) => [`group: ${name}`, ...buttons.map((b) => `${name} > button: ${b}`)];
    const runs = ["Ａさん", "Ｂさん", "バ ス", "Ａさん・Ｂさん", "Ａさん・バス"];
    const expected = (boxes) => [
      "heading: １次関数の利用 公園から駅へ",
      "text: Ａさんが出発してからの時間", "textbox: Ａさんが出発してからの時間、分", "text: 分",
      "button: 初期画面",
      "image: グラフ", ...boxes, "textbox: グラフの実行中",
      ...group("自動", runs),
      ...group("手動", [...runs, "1分戻す", "1分進める"]),
      "text: 位 置", "checkbox: 位置の線を表示", "text: 値", "checkbox: 位置の値を表示",
      "text: 時 間", "checkbox: 時間の線を表示", "text: 値", "checkbox: 時間の値を表示",
      "text: 表示速度", "combobox: 表示速度、ミリ秒", "button: 一覧を開く",
      "button: 終 了",
    ];
    const upToEnd = (order) => order.slice(0, order.indexOf("button: 終 了") + 1);
    assert.deepEqual(upToEnd(await readingOrder(page)), expected([]), "at the start");
    await page.check("#atai");
    await page.check("#atai2");
    await page.click("#ab2");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 1);
    await page.waitForFunction(() => document.getElementById("Text4").tabIndex === 0);
    assert.deepEqual(upToEnd(await readingOrder(page)),
                     expected(["textbox: 時間の値、分", "textbox: 位置の値、メートル", "textbox: 二つ目の位置の値、メートル"]),
                     "in a manual run with the values shown");
    await close(page);
  });

  test("a polite live region tells each minute of a manual run and the end of an automatic one", async () => {
    const page = await openLesson();
    assert.equal(await page.getAttribute("#announcer", "aria-live"), "polite");
    const box = await page.locator("#announcer").boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, "never seen");
    await page.click("#ab2");
    await page.waitForFunction(() => document.getElementById("announcer").textContent.startsWith("0分"));
    // Where the run put the focus, what the keys do: in a manual run only.
    assert.equal(await page.evaluate(() => document.activeElement.id), "Text5");
    assert.equal(await page.getAttribute("#Text5", "aria-description"), "右矢印キーで1分進め、左矢印キーで1分戻す");
    for (let t = 1; t <= 12; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    assert.equal(await heard(page), "12分：Ａさん 3400 メートル、Ｂさん 3850 メートル");
    assert.match(await page.getAttribute("#gamen", "aria-description"),
                 /Ａさん 0分 4000 メートル から 12分 3400 メートル まで、Ｂさん 10分 4000 メートル から 12分 3850 メートル まで$/);
    await page.keyboard.press("ArrowLeft");
    await waitForMinute(page, 11);
    assert.equal(await heard(page), "11分：Ａさん 3450 メートル、Ｂさん 3925 メートル");

    // An automatic run: what the region told, in order; the last minute once, with the end.
    await page.evaluate(() => {
      window.told = [];
      const region = document.getElementById("announcer");
      new MutationObserver(() => window.told.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
    });
    await setSpeed(page, "10");
    await page.click("#a1");
    await page.waitForFunction(() => document.getElementById("announcer").textContent.includes("終わりました"));
    assert.equal(await heard(page), "80分：Ａさん 0 メートル。グラフの実行が終わりました");
    assert.equal(await page.getAttribute("#Text5", "aria-description"), null);
    const told = await page.evaluate(() => window.told.filter((text) => text));
    assert.deepEqual(told.filter((text) => text.startsWith("80分")), [told.at(-1)]);
    assert.ok(told.length < 10, told.join(" / "));
    await close(page);
  });

  // An iPad both ways round and a Chromebook: the 24 × 24 CSS pixels around a check box are
  // its target, to its corners, and taps at their edges and corners and on its caption toggle
  // it and no other. (Chromium moves a tap near a corner between two boxes to the one it
  // thinks likelier: upright, it took 6 of these taps to a neighbour.)
  for (const [width, height, scale] of [[1024, 768, 2], [768, 1024, 2], [1366, 768, 1.25]]) {
    test(`${width} × ${height} at ${scale}: taps around a check box and on its caption toggle it`, async () => {
      const page = await openLesson({ width, height, scale, touch: true });
      const boxes = ["iti", "atai2", "jikan", "atai"];
      const ticked = () => page.evaluate((boxes) => boxes.filter((b) => document.getElementById(b).checked), boxes);
      const centre = async (selector) => {
        const r = await page.locator(selector).boundingBox();
        return [r.x + r.width / 2, r.y + r.height / 2];
      };
      for (const box of boxes) {
        const [x, y] = await centre(`#${box}`);
        let expected = false;
        for (const [dx, dy] of [[-11.5, -11.5], [11.5, -11.5], [11.5, 11.5], [-11.5, 11.5]]) {
          await page.mouse.click(x + dx, y + dy);
          expected = !expected;
          assert.deepEqual(await ticked(), expected ? [box] : [], `${box}, clicked at ${dx}, ${dy}`);
        }
        for (const [dx, dy] of [[-11.5, -11.5], [11.5, -11.5], [11.5, 11.5], [-11.5, 11.5],
                                [-11.5, 0], [0, -11.5], [11.5, 0], [0, 11.5]]) {
          await page.touchscreen.tap(x + dx, y + dy);
          expected = !expected;
          assert.deepEqual(await ticked(), expected ? [box] : [], `${box}, tapped at ${dx}, ${dy}`);
        }
      }
      for (const [caption, box] of [["Label7", "iti"], ["Label19", "atai2"], ["Label9", "jikan"], ["Label10", "atai"]]) {
        const [x, y] = await centre(`#${caption}`);
        await page.touchscreen.tap(x, y);
        assert.deepEqual(await ticked(), [box], `${caption}'s caption`);
        await page.touchscreen.tap(x, y);
      }
      // The speed list's arrow, tapped at the edges of its square (the open list lies above it).
      const [ax, ay] = await centre("#Combo1 ~ .arrow");
      for (const [dx, dy] of [[-11.5, 0], [11.5, 0], [0, -11.5], [0, 11.5]]) {
        await page.touchscreen.tap(ax + dx, ay + dy);
        assert.ok(await page.isVisible("[role=listbox]"), `the list opens at ${dx}, ${dy}`);
        await page.touchscreen.tap(ax, ay);
        assert.ok(!(await page.isVisible("[role=listbox]")), `and closes`);
      }
      // Every button of the form is big enough by itself.
      const small = await page.evaluate(() => [...document.querySelectorAll("#stage button.button")]
        .filter((b) => { const r = b.getBoundingClientRect(); return r.width < 24 || r.height < 24; }).map((b) => b.id));
      assert.deepEqual(small, []);
      // The page's full-screen control answers in the free band under 終  了, to its edges.
      const band = await page.evaluate(() => {
        const button = document.getElementById("fullscreen");
        const r = button.getBoundingClientRect();
        const scale = r.height / 18;
        const top = r.top - 4 * scale + 1, bottom = r.bottom + 3 * scale - 1, x = r.left + r.width / 2;
        return { hit: [top, bottom].map((y) => document.elementFromPoint(x, y) === button),
                 height: bottom - top + 2 };
      });
      assert.deepEqual(band.hit, [true, true]);
      if (width > height) assert.ok(band.height >= 24, `the band is ${band.height} CSS px high`);
      await close(page);
    });
  }

  // Every control answers in a square of at least 24 × 24 CSS pixels (to within the pixel
  // that the probes' grid leaves), found by asking the page what lies under each point: the
  // captions of the check boxes, the speed box's field and arrow, the full-screen control.
  // The speed list's items and the graph menu's entries, one above the other, are as high.
  for (const [width, height] of [[768, 1024], [1024, 768]]) {
    test(`${width} × ${height} at 2: every control is a 24 × 24 target`, async () => {
      const page = await openLesson({ width, height, scale: 2, touch: true });
      const largest = await page.evaluate(() => {
        // What a tap at a point works: a caption its check box, the speed box's layer its field.
        const works = (x, y) => {
          const e = document.elementFromPoint(x, y);
          if (!e) return null;
          if (e.closest("#fullscreen")) return "fullscreen";
          if (e.classList.contains("arrow")) return "arrow";
          if (e.classList.contains("combo") || e.id === "Combo1") return "Combo1";
          if (e.closest("label")) return e.closest("label").control?.id ?? null;
          return e.closest("[id]")?.id ?? null;
        };
        const sides = {};
        for (const [name, selector] of [["Label7", "#Label7"], ["Label19", "#Label19"], ["Label9", "#Label9"],
                                        ["Label10", "#Label10"], ["iti", "#iti"], ["atai", "#atai"],
                                        ["Combo1", "#Combo1"], ["arrow", "#Combo1 ~ .arrow"], ["fullscreen", "#fullscreen"]]) {
          const element = document.querySelector(selector);
          const r = element.getBoundingClientRect();
          const goal = element.closest("label")?.control?.id ?? (name === "arrow" || name === "fullscreen" ? name : element.id);
          // The largest square of points 1 px apart, around the control, that all work it.
          const x0 = Math.floor(r.left) - 30, y0 = Math.floor(r.top) - 30;
          const columns = Math.ceil(r.width) + 60, rows = Math.ceil(r.height) + 60;
          const square = new Array(columns + 1).fill(0);
          let best = 0;
          for (let j = 0; j < rows; ++j) {
            let diagonal = 0;
            for (let i = 0; i < columns; ++i) {
              const above = square[i + 1];
              square[i + 1] = works(x0 + i + 0.5, y0 + j + 0.5) === goal ? 1 + Math.min(square[i], above, diagonal) : 0;
              diagonal = above;
              best = Math.max(best, square[i + 1]);
            }
          }
          sides[name] = best;
        }
        return sides;
      });
      for (const [name, side] of Object.entries(largest)) assert.ok(side >= 24, `${name}: a square of ${side} CSS px`);

      await page.touchscreen.tap(...(await centreOf(page, "#Combo1 ~ .arrow")));
      const items = await page.$$eval("[role=option]", (options) => options.map((o) => o.getBoundingClientRect().height));
      assert.ok(items.every((h) => h >= 24), `the speed list's items are ${items} CSS px high`);
      await page.touchscreen.tap(...(await centreOf(page, "[role=option]:last-child")));
      await page.click("#gamen", { button: "right", position: { x: 300, y: 200 } });
      const entries = await page.$$eval("#graph-menu [role=menuitem]", (items) => items.map((i) => i.getBoundingClientRect().height));
      assert.ok(entries.every((h) => h >= 24), `the graph menu's entries are ${entries} CSS px high`);
      await close(page);
    });
  }

  test("a speed picked by touch leaves the focus, so no on-screen keyboard comes up; a click focuses the box", async () => {
    const page = await openLesson({ width: 768, height: 1024, scale: 2, touch: true });
    const focused = () => page.evaluate(() => document.activeElement?.id ?? "");
    await page.touchscreen.tap(...(await centreOf(page, "#Combo1 ~ .arrow")));
    await page.touchscreen.tap(...(await centreOf(page, "[role=option]:last-child")));
    assert.equal(await page.inputValue("#Combo1"), "250");
    assert.ok(!(await page.isVisible("[role=listbox]")));
    assert.notEqual(await focused(), "Combo1", "a tap");
    await page.click("#Combo1 ~ .arrow");
    await page.click("[role=option]:first-child");
    assert.equal(await page.inputValue("#Combo1"), "10");
    assert.equal(await focused(), "Combo1", "a click");
    await close(page);
  });

  test("captions are not selectable and only the speed box asks for the on-screen keyboard", async () => {
    const page = await openLesson({ width: 1024, height: 768, scale: 2, touch: true });
    // (Safari's long-press callout goes with the same rule; Chromium has no such property to read.)
    const selectable = await page.$$eval("#stage .label, #stage .button, #stage .frame, #stage .checkbox",
      (elements) => elements.filter((e) => getComputedStyle(e).userSelect !== "none").map((e) => e.id || e.className));
    assert.deepEqual(selectable, []);
    const keyboards = await page.$$eval("#stage input[type=text]", (inputs) => inputs.filter((i) => i.inputMode !== "none").map((i) => i.id));
    assert.deepEqual(keyboards, ["Combo1"]);
    await close(page);
  });

  test("Enter presses a focused button; the speed list works from the keyboard", async () => {
    const page = await openLesson();
    await page.focus("#a2");
    await page.keyboard.press("Enter");
    await waitForMinute(page, 0);
    await page.focus("#tugihe");
    await page.keyboard.press("Enter");
    await waitForMinute(page, 1);

    await page.focus("#Combo1");
    const listShown = () => page.isVisible("[role=listbox]");
    const highlighted = () => page.textContent("[role=option][aria-selected=true]");
    await page.keyboard.press("Alt+ArrowDown");
    assert.ok(await listShown(), "Alt+Down opens");
    assert.equal(await highlighted(), "100");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowUp");
    assert.equal(await highlighted(), "150");
    assert.equal(await page.getAttribute("#Combo1", "aria-activedescendant"),
                 await page.$eval("[role=option][aria-selected=true]", (e) => e.id));
    await page.keyboard.press("Enter");
    assert.ok(!(await listShown()), "Enter picks and closes");
    assert.equal(await page.inputValue("#Combo1"), "150");
    await page.keyboard.press("F4");
    assert.ok(await listShown(), "F4 opens");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Escape");
    assert.ok(!(await listShown()), "Escape closes");
    assert.equal(await page.inputValue("#Combo1"), "150", "without picking");
    await close(page);
  });
});

describe("a teacher's kit", () => {
  const picture = (page) => page.evaluate(() => {
    const canvas = document.querySelector("#gamen canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; ++i) sum = (sum * 31 + data[i]) >>> 0;
    return sum;
  });

  test("a link opens a manual run at minute 12; Right goes on to 13", async () => {
    const page = await openLesson({ link: "#speed=250&show=iti,atai2,jikan,atai&run=a2&minute=12" });
    await waitForMinute(page, 12);
    assert.equal(await page.inputValue("#Combo1"), "250");
    for (const box of ["iti", "atai2", "jikan", "atai"]) assert.ok(await page.isChecked(`#${box}`), box);
    assert.equal(await page.inputValue("#Text3"), " 3400");
    assert.ok(!(await page.isDisabled("#tugihe")));
    const [x, y] = aPoint(12.5);
    assert.deepEqual(await pixel(page, x, y), BACK, "minute 13's segment is not drawn yet");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 13);
    assert.deepEqual(await pixel(page, x, y), INK, "minute 13's segment");
    assert.equal(await page.isVisible("#link-notice"), false);
    await close(page);
  });

  test("a refused link says so in Japanese, then the lesson starts as without one", async () => {
    for (const [link, says] of [["#run=a2&minute=90", /minute の「90」は使えません/],
                                ["#show=iti,time", /show の「iti,time」は使えません/],
                                ["#colour=red", /「colour」という設定はありません/],
                                ["#show=iti&show=jikan", /show が2回以上指定されています。/],
                                ["#minute=12", /minute の「12」は手動の場面でしか使えません。/],
                                ["#run=%1B%5B2J", /run の「\\x1B\[2J」は使えません/]]) {
      const page = await openLesson({ link });
      assert.ok(await page.isVisible("#link-notice"), link);
      assert.match(await page.textContent("#link-notice-text"), says);
      assert.match(await page.textContent("#link-notice-text"), /設定なしで始めます。$/);
      assert.equal(await text1(page), "0");
      assert.equal(await page.inputValue("#Combo1"), "100");
      assert.ok(!(await page.isChecked("#iti")));
      assert.ok(await page.isDisabled("#tugihe"));
      await page.click("#link-notice-close");
      assert.equal(await page.isVisible("#link-notice"), false);
      await close(page);
    }
  });

  // A refused value is quoted, a long one in part: the notice stays inside the window and
  // closes with Escape (33 KB of a value made it 7,500 pixels high, its 閉じる out of reach).
  for (const [name, link, quoted] of [
    ["a long value", `#run=${"x".repeat(33000)}`, `「${"x".repeat(60)}…」`],
    ["a long setting's name", `#${"y".repeat(33000)}=1`, `「${"y".repeat(60)}…」`],
    ["a long value in Japanese, cut between characters", `#show=${"%E3%81%82".repeat(4000)}`, `「${"あ".repeat(60)}…」`],
    ["a value of 60 characters, whole", `#run=${"z".repeat(60)}`, `「${"z".repeat(60)}」`],
  ]) {
    test(`a refused link with ${name} gives a notice inside the window`, async () => {
      const page = await openLesson({ link, height: 500 });
      assert.ok((await page.textContent("#link-notice-text")).includes(quoted), await page.textContent("#link-notice-text"));
      const [notice, closer, viewport] = await page.evaluate(() => [
        document.getElementById("link-notice").getBoundingClientRect().toJSON(),
        document.getElementById("link-notice-close").getBoundingClientRect().toJSON(),
        [innerWidth, innerHeight]]);
      for (const [what, box] of [["the notice", notice], ["閉じる", closer]])
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport[0] && box.bottom <= viewport[1],
                  `${what} ${JSON.stringify(box)} inside ${viewport}`);
      assert.ok(closer.height >= 24, `閉じる is ${closer.height} CSS px high`);
      await page.keyboard.press("Escape");
      assert.equal(await page.isVisible("#link-notice"), false, "Escape closes it");
      assert.equal(await text1(page), "0");
      await close(page);
    });
  }

  // The address bar's fragment changed in the same tab (a link pasted there, Back): the lesson
  // starts on that scene as if the link had been opened, whatever it was doing, and the run
  // it was in neither goes on nor draws, and is let go.
  for (const [name, link, before] of [
    ["waiting in a manual run", "#run=a2&minute=30", (page) => waitForMinute(page, 30)],
    ["in an automatic run's pause", "#speed=40&run=bus1", (page) => waitForMinute(page, 5)],
    ["ended by 終  了", "", async (page) => {
      await page.click("#end");
      await page.waitForFunction(() => document.body.dataset.state === "ended");
    }],
    ["showing a refused link's notice", "#minute=90", (page) => page.waitForSelector("#link-notice:not([hidden])")],
  ]) {
    test(`a scene link opened in the same tab starts that scene, the lesson ${name}`, async () => {
      const scene = "#show=iti,jikan&run=ab2&minute=12";
      const fresh = await openLesson({ link: scene });
      await waitForMinute(fresh, 12);
      const page = await openLesson({ link });
      await before(page);
      await page.evaluate(() => { window.before = new WeakRef(Module); });
      await page.evaluate((scene) => { location.hash = scene; }, scene);
      await page.waitForFunction(() => document.body.dataset.state === "running" && Module.page.scene.endsWith("minute=12"));
      await waitForMinute(page, 12);
      assert.equal(await picture(page), await picture(fresh), "the scene's graph");
      for (const box of ["iti", "atai2", "jikan", "atai"])
        assert.equal(await page.isChecked(`#${box}`), ["iti", "jikan"].includes(box), box);
      assert.equal(await page.inputValue("#Combo1"), "100", "the speed of a fresh start");
      for (const id of ["#link-notice", "#ended", "#failed"]) assert.equal(await page.isVisible(id), false, id);
      assert.equal(await page.locator("#a1").count(), 1, "one set of controls");
      for (const lesson of [page, fresh]) {
        await lesson.keyboard.press("ArrowRight");
        await waitForMinute(lesson, 13);
      }
      assert.equal(await picture(page), await picture(fresh), "a step goes on from the scene alone");
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("HeapProfiler.collectGarbage");
      assert.equal(await page.evaluate(() => window.before.deref() === undefined), true, "the old instance is let go");
      await close(page);
      await close(fresh);
    });
  }

  test("PageDown and PageUp step like Right and Left, also with the speed list open", async () => {
    const page = await openLesson({ link: "#run=ab2&minute=3" });
    await waitForMinute(page, 3);
    await page.keyboard.press("PageDown");
    await waitForMinute(page, 4);
    await page.keyboard.press("PageUp");
    await waitForMinute(page, 3);
    await page.click("#Combo1 + .arrow");
    assert.ok(await page.isVisible("#Combo1-list"));
    await page.keyboard.press("PageDown");
    await waitForMinute(page, 4);
    await page.keyboard.press("PageUp");
    await waitForMinute(page, 3);
    assert.ok(await page.isVisible("#Combo1-list"), "the list stays open");
    assert.equal(await page.inputValue("#Combo1"), "100", "the speed stays");
    await close(page);
  });

  test("the graph's menu copies the link of the scene, which opens the same scene", async () => {
    const page = await openLesson();
    await page.check("#jikan");
    await page.click("#bus2");
    await waitForMinute(page, 0);
    for (let t = 1; t <= 25; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    await page.click("#gamen", { button: "right", position: { x: 400, y: 200 } });
    const entries = await page.$$eval("#graph-menu [role=menuitem]", (items) => items.map((i) => i.textContent));
    assert.deepEqual(entries, ["グラフをコピー", "グラフを画像として保存…", "この場面のリンクをコピー", "ワークシートを印刷…",
                               "解答つきワークシートを印刷…"]);
    await page.getByRole("menuitem", { name: "この場面のリンクをコピー" }).click();
    await page.waitForFunction(() => window.lastSceneLink);
    assert.equal(await page.isVisible("#graph-menu"), false);
    const link = await page.evaluate(() => window.lastSceneLink);
    assert.equal(link, `${pageUrl}#speed=100&show=jikan&run=bus2&minute=25`);
    assert.match(await page.textContent("#link-notice"), /リンク/);
    assert.ok(!(await page.isDisabled("#tugihe")), "the run still waits");

    const again = await openLesson({ link: link.slice(pageUrl.length) });
    await waitForMinute(again, 25);
    assert.equal(await picture(again), await picture(page), "the same graph");
    assert.equal(await again.inputValue("#Text2"), await page.inputValue("#Text2"));
    await close(again);
    await close(page);
  });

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

describe("pace", () => {
  // Every timed sleep of the module's pump: when it began and ended, and its deadline (ms).
  const recordSleeps = (page) => page.evaluate(() => {
    window.sleeps = [];
    const sleep = Module.page.sleep;
    Module.page.sleep = function (deadline, wakeUp) {
      if (deadline < 0) return sleep.call(this, deadline, wakeUp);
      const began = performance.now();
      return sleep.call(this, deadline, () => {
        window.sleeps.push({ began, deadline, woke: performance.now() });
        wakeUp();
      });
    };
  });

  for (const speed of ["1", "3"]) {
    test(`waits of ${speed} ms end at their deadline, not at a chained timer's 4 ms`, async () => {
      const page = await openLesson();
      await recordSleeps(page);
      await setSpeed(page, speed);
      await page.click("#a1");
      await waitForMinute(page, 80);
      await page.waitForFunction(() => Module.page.waitingSince > Module.page.takenAt);
      const sleeps = await page.evaluate(() => window.sleeps);
      // At most one sleep a minute: a wake before the deadline would have the module sleep
      // again. A wait whose millisecond has passed by its first reading (a busy machine, or
      // the counter ticking over just then) pumps without sleeping.
      assert.ok(sleeps.length <= 81 && sleeps.length >= 60, `${sleeps.length} sleeps for the 81 waits`);
      // The deadline is the tick counter's: a whole millisecond, no later than the wait's
      // milliseconds after the sleep began (the wait began at a reading before it).
      for (const { began, deadline } of sleeps) {
        assert.equal(deadline, Math.floor(deadline), `a deadline on the counter's milliseconds (${deadline})`);
        assert.ok(deadline <= began + Number(speed), `the deadline ${deadline} counts from the wait's start, not from ${began}`);
      }
      const lateness = sleeps.map(({ deadline, woke }) => woke - deadline);
      assert.ok(Math.min(...lateness) >= 0, `no sleep ends early (${Math.min(...lateness)} ms)`);
      // A clamped timer ends every wait of 1 or 3 ms at least 1 ms late; a loaded machine
      // delays a few more.
      const sorted = [...lateness].sort((a, b) => a - b);
      const median = sorted[Math.floor(sorted.length / 2)];
      assert.ok(median < 0.75, `half the sleeps end within 0.75 ms of their deadline (median ${median.toFixed(2)} ms)`);
      await close(page);
    });
  }

  // Where the page may start no worker, its own timer wakes the waits.
  for (const [name, worker] of [
    ["no workers at all", "window.Worker = undefined;"],
    ["a worker that fails after its start", `window.Worker = class {
       constructor() { setTimeout(() => this.onerror?.(new Event("error")), 30); }
       postMessage() {}
     };`],
  ]) {
    test(`a run keeps going with ${name}`, async () => {
      const context = await browser.newContext({ viewport: { width: 1023, height: 618 } });
      await context.addInitScript(worker);
      const page = await context.newPage();
      await page.goto(pageUrl);
      await page.waitForFunction(() => document.body.dataset.state === "running");
      await page.fill("#Combo1", "10");
      await page.click("#a1");
      await page.waitForFunction(() => document.getElementById("Text1").value === " 80", null, { timeout: 15000 });
      await context.close();
    });
  }

  test("the page writes a box and gamen's canvas at most once a frame, and shows the last minute", async () => {
    const page = await openLesson();
    for (const box of ["iti", "atai2", "jikan", "atai"]) await page.check(`#${box}`);
    // At 1 ms a minute many minutes pass in a frame.
    await setSpeed(page, "1");
    await page.evaluate(() => {
      window.writes = { text1: 0, canvas: 0 };
      window.mostInAFrame = { text1: 0, canvas: 0 };
      const text1 = document.getElementById("Text1");
      const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
      Object.defineProperty(text1, "value", {
        get() { return value.get.call(this); },
        set(text) { ++window.writes.text1; value.set.call(this, text); },
      });
      const context = document.querySelector("#gamen canvas").getContext("2d");
      const putImageData = context.putImageData;
      context.putImageData = function (...args) { ++window.writes.canvas; return putImageData.apply(this, args); };
      const frame = () => {
        for (const what of ["text1", "canvas"]) {
          window.mostInAFrame[what] = Math.max(window.mostInAFrame[what], window.writes[what]);
          window.writes[what] = 0;
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await page.click("#a1");
    await waitForMinute(page, 80);
    assert.deepEqual(await page.evaluate(() => window.mostInAFrame), { text1: 1, canvas: 1 });
    const [x, y] = aPoint(79.5);
    assert.deepEqual(await pixel(page, x, y), INK, "the last segment is on the canvas");
    assert.equal(await page.$eval("#Text2", (e) => e.value), " 80", "the time value");
    await close(page);
  });

  test("a run keeps its pace in a hidden tab, and the tab shows its last minute on return",
       { skip: !hasTool("Xvfb") }, async () => {
    const chrome = await visibleChromium(findChromium());
    try {
      const lesson = await chrome.tab(pageUrl);
      await lesson.evaluate(lessonRunning);
      await chrome.tab("about:blank");
      assert.equal(await lesson.evaluate("document.visibilityState"), "hidden");
      const took = await lesson.evaluate(a1Run(20));
      // A hidden page's own timers fire once a second: 80 minutes would take 80 s.
      assert.ok(took < 80 * 20 * 2.5, `80 minutes at 20 ms took ${took.toFixed(0)} ms in the hidden tab`);

      await lesson.activate();
      assert.equal(await lesson.evaluate("document.visibilityState"), "visible");
      await lesson.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))");
      assert.equal(await lesson.evaluate(`document.getElementById("Text1").value`), " 80");
      const [x, y] = aPoint(79.5);
      const ink = await lesson.evaluate(`(() => {
        const canvas = document.querySelector("#gamen canvas");
        const k = canvas.width / 801;
        return [...canvas.getContext("2d").getImageData(Math.floor((${x} + 0.5) * k), Math.floor((${y} + 0.5) * k), 1, 1).data.slice(0, 3)];
      })()`);
      assert.deepEqual(ink, INK, "the last segment is on the canvas");
    } finally {
      await chrome.close();
    }
  });
});
