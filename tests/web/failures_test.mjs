// The end of the lesson's page and its failures in a headless Chromium: 終  了 during a wait,
// faults of the page and of the module, a fault at start-up, and the new start each offers.
// Usage: node failures_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  GRID, close, keep, lessonInChromium, sameAs, text1, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;
const { pageUrl } = lesson;

describe("waits", () => {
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

describe("failures", () => {
  // Whatever goes wrong, the pupil reads what happened and how to go on, and no control
  // pretends to answer any more.
  // The module aborts when its memory cannot grow: a window grown far larger needs a larger
  // gamen, which a device out of memory refuses (a test's init script has the memory refuse).
  const outOfMemory = async (page) => {
    await page.evaluate(() => { window.outOfMemory = true; });
    await page.setViewportSize({ width: 4000, height: 2500 });
  };
  for (const [name, fault, detail] of [
    ["an exception", (page) => page.evaluate(() => setTimeout(() => { throw new Error("broken"); })), /broken/],
    ["an unhandled rejection", (page) => page.evaluate(() => { Promise.reject(new Error("broken")); }), /broken/],
    // Emscripten's abort gives no reason of its own.
    ["an abort of the module", outOfMemory, /^$/],
  ]) {
    test(`${name} shows a notice with a new start, and the lesson stops`, async () => {
      const page = await openLesson({ memoryRefuses: true });
      await page.click("#a2");
      await waitForMinute(page, 0);
      await fault(page);
      await page.waitForFunction(() => document.body.dataset.state === "failed");
      assert.ok(await page.isVisible("#failed"));
      assert.match(await page.textContent("#failed-text"), /学習を続けられなくなりました/);
      assert.match(await page.textContent("#failed-detail"), detail);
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
      const context = await lesson.browser.newContext({ viewport: { width: 1023, height: 618 } });
      // Each start of the module instantiates its WebAssembly once.
      await context.addInitScript(() => {
        const instantiate = WebAssembly.instantiate;
        window.instances = 0;
        WebAssembly.instantiate = function (...args) {
          ++window.instances;
          return instantiate.apply(this, args);
        };
      });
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
        assert.equal(await page.evaluate(() => window.instances), faults + 1);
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
