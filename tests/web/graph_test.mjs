// The graph as a picture on the page, in Chromium: its menu by a right-click and by a long
// press, the saved PNG (its size at each pixel ratio, and that it shows what gamen shows),
// the copy by the menu and by Ctrl+C (but the speed box's text where it has the focus), and
// full screen by the visible control and by F11.
// Usage: node graph_test.mjs build/web/park-to-station.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";


import { launchChromium } from "./engines.mjs";
import { readPicturesIn } from "./page_helpers.mjs";

const pageUrl = pathToFileURL(resolve(process.argv[2] ?? "build/web/park-to-station.html")).href;
let browser;

before(async () => {
  browser = await launchChromium();
});
after(async () => { await browser?.close(); });

async function openLesson({ width = 1023, height = 618, scale = 1, touch = false } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch,
                                             acceptDownloads: true });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.state === "running");
  page.errors = errors;
  return page;
}
async function close(page) {
  assert.deepEqual(page.errors, [], "no script errors");
  await page.context().close();
}

// A manual run of A stepped to minute 3 with the position line and value shown: gamen has a line, a
// line control and a value box over it.
async function runToMinute3(page) {
  await page.check("#iti");
  await page.check("#atai2");
  await page.click("#a2");
  for (const minute of [1, 2, 3]) {
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction((text) => document.getElementById("Text1").value === text, ` ${minute}`);
  }
}

// A PNG's size and its colours at form points of the graph.
async function readPicture(page, bytes, points) {
  await readPicturesIn(page);
  return page.evaluate(async ([base64, points]) => {
    const context = await window.pictureContext(`data:image/png;base64,${base64}`);
    const { width, height } = context.canvas;
    const k = width / 801;
    const colours = points.map(([x, y]) =>
      [...context.getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * k), 1, 1).data.slice(0, 3)]);
    return { width, height, colours };
  }, [Buffer.from(bytes).toString("base64"), points]);
}
const aPoint = (t) => [70 + 8 * t, 420 - 0.08 * (4000 - 50 * t)];

async function openMenu(page) {
  await page.click("#gamen", { button: "right", position: { x: 300, y: 200 } });
  await page.waitForSelector("#graph-menu:not([hidden])");
}
async function saveFromMenu(page) {
  await openMenu(page);
  const [download] = await Promise.all([page.waitForEvent("download"),
                                        page.getByRole("menuitem", { name: "グラフを画像として保存…" }).click()]);
  assert.equal(download.suggestedFilename(), "グラフ.png");
  return readFile(await download.path());
}

describe("the graph's picture", () => {
  test("the menu offers copy and save first, by a right-click and by a long press", async () => {
    const page = await openLesson();
    await openMenu(page);
    const entries = await page.$$eval("#graph-menu [role=menuitem]", (items) => items.map((item) => item.textContent));
    assert.deepEqual(entries.slice(0, 2), ["グラフをコピー", "グラフを画像として保存…"]);
    await page.keyboard.press("Escape");
    await close(page);

    const tablet = await openLesson({ width: 1180, height: 820, scale: 2, touch: true });
    const cdp = await tablet.context().newCDPSession(tablet);
    const box = await tablet.locator("#gamen").boundingBox();
    const point = { x: box.x + 200, y: box.y + 150 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await tablet.waitForTimeout(300);
    assert.ok(await tablet.isHidden("#graph-menu"), "not yet after a short touch");
    await tablet.waitForSelector("#graph-menu:not([hidden])", { timeout: 3000 });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    // A short touch opens nothing.
    await tablet.keyboard.press("Escape");
    assert.ok(await tablet.isHidden("#graph-menu"), "closed by Escape");
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await tablet.waitForTimeout(100);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await tablet.waitForTimeout(700);
    assert.ok(await tablet.isHidden("#graph-menu"), "a tap is no long press");
    await close(tablet);
  });

  // At least 801 × 481, at the screen's pixels where the graph shows larger.
  for (const [name, view, size] of [
    ["the form's size", { width: 1023, height: 618 }, [801, 481]],
    ["pixel ratio 2", { width: 1023, height: 618, scale: 2 }, [1602, 962]],
    ["full HD", { width: 1920, height: 1080 }, [Math.round(801 * 1080 / 618), null]],
    ["a small window", { width: 640, height: 400 }, [801, 481]],
  ]) {
    test(`saved as a PNG of the graph as it shows: ${name}`, async () => {
      const page = await openLesson(view);
      await runToMinute3(page);
      const text3 = await page.$eval("#Text3", (e) => [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight]);
      const line4 = await page.$eval("#Line4", (e) => ["x1", "y1", "x2", "y2"].map((n) => Number(e.getAttribute(n))));
      const [ax, ay] = aPoint(2.5);
      const bytes = await saveFromMenu(page);
      const picture = await readPicture(page, bytes, [
        [400, 420],                                                  // the grid
        [ax, ay],                                                    // A's line
        [text3[0] + text3[2] + 3, line4[1]],                         // the position line, past its value box
        [text3[0] + 3, text3[1] + text3[3] / 2],                     // inside the value box, before its digits
        [110, 300],                                                  // inside a cell
      ]);
      assert.equal(picture.width, size[0]);
      assert.equal(picture.height, size[1] ?? Math.round(481 * size[0] / 801));
      const [grid, line, control, box, cell] = picture.colours;
      assert.deepEqual(grid, [0, 128, 0], "the grid");
      assert.deepEqual(line, [0, 0, 0], "A's line");
      assert.deepEqual(control, [0, 0, 255], "Line4, A's position line");
      assert.deepEqual(box, [255, 255, 255], "Text3, the position value");
      assert.deepEqual(cell, [255, 255, 192], "the graph's colour");
      await close(page);
    });
  }

  test("copied by the menu and by Ctrl+C while a run waits; the speed box copies its text", async () => {
    const page = await openLesson();
    // What the clipboard holds once it holds what is looked for. A predicate that returns a
    // promise would end waitForFunction at once, so the page looks again at each timer.
    const onClipboard = (look, argument) => page.evaluate(async ([source, argument]) => {
      const look = new Function(`return (${source});`)();
      for (let tries = 0; tries < 500; ++tries) {
        const found = await look(argument).catch(() => null);
        if (found) return found;
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      return null;
    }, [look.toString(), argument]);
    const picture = async () => {
      const [item] = await navigator.clipboard.read();
      if (!item?.types.includes("image/png")) return null;
      const image = await createImageBitmap(await item.getType("image/png"));
      return [image.width, image.height];
    };
    const clipboardPicture = () => onClipboard(picture);
    await openMenu(page);
    await page.getByRole("menuitem", { name: "グラフをコピー" }).click();
    assert.deepEqual(await clipboardPicture(), [801, 481]);
    assert.ok(await page.isHidden("#graph-menu"));

    await page.evaluate(() => navigator.clipboard.writeText("something else"));
    await runToMinute3(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "Text5");
    await page.keyboard.press("Control+c");
    assert.deepEqual(await clipboardPicture(), [801, 481]);
    // The run still waits for its next step.
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.getElementById("Text1").value === " 4");

    // Ctrl+C with the menu open copies and closes it.
    await page.evaluate(() => navigator.clipboard.writeText("something else"));
    await openMenu(page);
    await page.keyboard.press("Control+c");
    await page.waitForFunction(async () => (await navigator.clipboard.read())[0].types.includes("image/png"));
    assert.ok(await page.isHidden("#graph-menu"));

    // In a box that the user sees, Ctrl+C copies its text: the speed box, and a value box
    // over the graph (unlike the parked Text5 above).
    await page.fill("#Combo1", "150");
    await page.focus("#Combo1");
    await page.keyboard.press("Control+a");
    await page.keyboard.press("Control+c");
    assert.ok(await onClipboard(async () => (await navigator.clipboard.readText()) === "150"));
    const shown = await page.inputValue("#Text3");
    await page.focus("#Text3");
    await page.keyboard.press("Control+a");
    await page.keyboard.press("Control+c");
    assert.ok(await onClipboard(async (text) => (await navigator.clipboard.readText()) === text, shown));
    await close(page);
  });
});

describe("full screen", () => {
  test("by the visible control and by F11, back by either", async () => {
    const page = await openLesson();
    const button = page.locator("#fullscreen");
    assert.equal(await button.textContent(), "全画面");
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.waitForFunction(() => document.getElementById("fullscreen").textContent === "全画面を終了");
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForFunction(() => document.getElementById("fullscreen").textContent === "全画面");
    await close(page);
  });
});
