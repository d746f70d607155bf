// The pace of the lesson's runs in Chromium: waits that end at their deadline, a page with no
// worker or a failing one, at most one write a frame, and a run in a hidden tab (a visible
// Chromium on a private X display).
// Usage: node pace_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { ENGINES } from "./engines.mjs";
import { a1Run, lessonRunning, visibleChromium } from "./hidden_tab.mjs";
import {
  INK, aPoint, close, hasTool, lessonInChromium, moduleIdle, pixel, setSpeed, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;
const { pageUrl } = lesson;
const findChromium = ENGINES.chromium.find;

describe("pace", () => {
  // Every timed sleep of the module's pump from now on: when it began and ended, and its
  // deadline (ms), from the module's calls of its wait (recordModuleCalls): one as it begins
  // and one with the same deadline as it wakes, or one alone, returning as it wakes.
  const recordSleeps = (page) => page.evaluate(() => { window.sleepsFrom = window.moduleCalls.waits.length; });
  const sleepsOf = (page) => page.evaluate(() => {
    const calls = window.moduleCalls.waits.slice(window.sleepsFrom).filter(([, deadline]) => deadline >= 0);
    const sleeps = [];
    for (let i = 0; i < calls.length; ++i) {
      const [began, deadline, returned] = calls[i];
      const woke = calls[i + 1]?.[1] === deadline ? calls[++i][0] : returned;
      sleeps.push({ began, deadline, woke });
    }
    return sleeps;
  });

  for (const speed of ["1", "3"]) {
    test(`waits of ${speed} ms end at their deadline, not at a chained timer's 4 ms`, async () => {
      const page = await openLesson({ record: true });
      await recordSleeps(page);
      await setSpeed(page, speed);
      await page.click("#a1");
      await waitForMinute(page, 80);
      await page.waitForFunction(moduleIdle);
      const sleeps = await sleepsOf(page);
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
      const context = await lesson.browser.newContext({ viewport: { width: 1023, height: 618 } });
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
