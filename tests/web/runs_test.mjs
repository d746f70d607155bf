// Runs of the lesson's page in a headless Chromium through real clicks and key presses: the
// lines drawn, steps forward and back with an exact erase at the window's scale, a reset and
// another run during a run's wait, and runs nested as deep as the lesson lets them.
// Usage: node runs_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  BACK, GRID, INK, aPoint, close, keep, lessonInChromium, moduleIdle, pixel, sameAs, setSpeed, text1, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;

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
    const page = await openLesson({ record: true });
    await setSpeed(page, "150");
    await page.click("#a1");
    await waitForMinute(page, 3);
    await setSpeed(page, "10");
    await page.click("#ab1");
    await waitForMinute(page, 80);
    // ab1 ends at 81; a1 adds 1 to that, 82 lies outside its range, and it returns too.
    await page.waitForFunction(moduleIdle);
    await page.waitForTimeout(300);
    assert.equal(await text1(page), " 80");
    const [x, y] = aPoint(79.5);
    assert.deepEqual(await pixel(page, x, y), INK, "A's line drawn to its end by the nested run");
    await close(page);
  });
});

describe("deep nesting", () => {
  // Runs nest as deep as the lesson lets them (a limit of hundreds) without the page running
  // out of its stacks; the clicks beyond do nothing, the page says so once, and the lesson
  // goes on working.
  test("2,600 nested clicks on 手動 Ａさん leave the lesson working", async () => {
    const page = await openLesson();
    // Every notice shown, as the page writes it.
    await page.evaluate(() => {
      window.notices = [];
      const notice = document.getElementById("notice");
      new MutationObserver(() => window.notices.push(notice.textContent)).observe(notice, { childList: true, characterData: true, subtree: true });
      for (let i = 0; i < 2600; ++i) document.getElementById("a2").click();
    });
    // The page answers a poll only while the module sleeps, which it does with no click left.
    await page.waitForSelector("#notice:not([hidden])");
    await waitForMinute(page, 0);
    assert.equal(await page.evaluate(() => document.body.dataset.state), "running");
    const notices = await page.evaluate(() => window.notices);
    assert.equal(notices.length, 1, "told once");
    assert.match(notices[0], /上限/);
    assert.ok(await page.isVisible("#notice"));
    // A step back at minute 0 ends the innermost run, and with it every run around it.
    await page.click("#modoru");
    await page.waitForFunction(() => document.getElementById("tugihe").disabled);
    await page.click("#a2");
    await page.click("#tugihe");
    await waitForMinute(page, 1);
    const [x, y] = aPoint(0.5);
    assert.deepEqual(await pixel(page, x, y), INK);
    await close(page);
  });
});
