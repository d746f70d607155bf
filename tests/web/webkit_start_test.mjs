// The page in WebKit (the engine of iPads) at pixel ratio 2: 200 fresh loads must all start.
// WebKit's optimising tier now and then traps in the first drawing at this ratio; the page
// then starts a fresh module, so the pupil never meets a page that does not answer.
// Usage: node webkit_start_test.mjs build/web/park-to-station.html
import { test } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { openWebKit } from "./webkit.mjs";

const pageUrl = pathToFileURL(resolve(process.argv[2] ?? "build/web/park-to-station.html")).href;
const LOADS = 200;

test(`${LOADS} fresh loads at pixel ratio 2 all start`, { timeout: 280000 }, async () => {
  const browser = await openWebKit({ scale: 2 });
  try {
    const { driver } = browser;
    const failed = [];
    for (let load = 0; load < LOADS; ++load) {
      await driver.get(`${pageUrl}?load=${load}`);
      let state = "loading";
      const deadline = Date.now() + 15000;
      while (state === "loading" && Date.now() < deadline) {
        state = await driver.executeScript("return document.body.dataset.state");
        if (state === "loading") await new Promise((resolve) => setTimeout(resolve, 20));
      }
      const [ratio, width] = await driver.executeScript(
        "return [devicePixelRatio, document.querySelector('#gamen canvas')?.width]");
      assert.equal(ratio, 2);
      if (state !== "running") failed.push(`load ${load}: ${state}`);
      else assert.ok(width >= 1602, `load ${load}: gamen at ratio 2, ${width} pixels wide`);
    }
    assert.deepEqual(failed, []);
  } finally {
    await browser.close();
  }
});
