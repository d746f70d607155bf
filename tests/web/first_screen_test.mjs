// The first screen that the page carries, shown before any script of the lesson runs, in one
// engine: the module takes it over without a visible change at pixel ratios 1 and 2; the
// captions' sizes fitted when the page was built are the sizes this engine's own fit gives;
// and (Chromium) a click given before the module runs is answered once it does.
// Usage: node first_screen_test.mjs chromium|firefox|webkit build/web/park-to-station.html
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { ENGINES, waitUntil } from "./engines.mjs";

const engine = process.argv[2];
const pagePath = resolve(process.argv[3] ?? "build/web/park-to-station.html");
const pageUrl = pathToFileURL(pagePath).href;
assert.ok(ENGINES[engine], `engine ${engine}: chromium, firefox or webkit`);

// The page as it is before the lesson's scripts have run: the same file without them, only the
// first screen's own script in its head and the stage's fit after it.
const scratch = mkdtempSync(join(tmpdir(), "pts-first-screen-"));
const firstScreenUrl = (() => {
  const page = readFileSync(pagePath, "utf8");
  const kept = page.replace(/<script( type="module")?>[\s\S]*?<\/script>/g,
                            (script) => (script.includes("parkToStationFirstScreen") ? script : ""));
  assert.notEqual(kept, page, "the page has scripts of the lesson to leave out");
  const file = join(scratch, "first-screen.html");
  writeFileSync(file, kept);
  return pathToFileURL(file).href;
})();
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

const settled = "() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))";
const pictureShown = "() => document.fonts.status === 'loaded' && [...document.images].every((image) => image.complete)";
const running = "() => document.body.dataset.state === 'running'";

// Known short of the target: in WebKitGTK at ratio 1 the glyphs of the three 27-pixel captions
// at the top right ("Ａさんが出発してからの時間", "分", "(分)") come out shifted by a fraction of
// a pixel in the module's stage, though their boxes, sizes and font are the same.
const TODO = { "webkit 1": "WebKitGTK draws three 27-pixel captions a subpixel apart after the takeover" };

describe(`the first screen in ${engine}`, () => {
  for (const scale of [1, 2]) {
    test(`the module takes the first screen over without a visible change, pixel ratio ${scale}`, { todo: TODO[`${engine} ${scale}`] }, async () => {
      const tab = await ENGINES[engine].open({ scale });
      try {
        await tab.goto(firstScreenUrl);
        await waitUntil(tab, pictureShown, [], { what: "the first screen's font and picture" });
        await tab.evaluate(settled);
        const before = await tab.screenshot();
        await tab.goto(pageUrl);
        await waitUntil(tab, running, [], { what: "the lesson running" });
        await tab.evaluate(settled);
        const after = await tab.screenshot();
        if (!before.equals(after)) {
          writeFileSync(join(resolve(pagePath, ".."), `first-screen-${engine}-${scale}-before.png`), before);
          writeFileSync(join(resolve(pagePath, ".."), `first-screen-${engine}-${scale}-after.png`), after);
        }
        assert.ok(before.equals(after), "the screen before the module ran and after it took over differ " +
                                       "(both kept beside the page as first-screen-*.png)");
      } finally {
        await tab.close();
      }
    });
  }

  // The buttons' captions must fit: a button clips what is wider. A label grows to its caption,
  // and Firefox and WebKit measure a few of them half a pixel narrower than Chromium, the
  // engine that the page is built with.
  const fitTest = (kind, todo) => test(`each ${kind}'s caption size fitted at build time is this engine's own fit`, { todo }, async () => {
    const tab = await ENGINES[engine].open({ scale: 1 });
    try {
      await tab.goto(pageUrl);
      await waitUntil(tab, running, [], { what: "the lesson running" });
      // As the page fitted captions before their sizes came with it: from the layout's size
      // down by half pixels to the largest at which the caption fits its control.
      const fits = await tab.evaluate(`() => {
        const { fitted } = JSON.parse(document.getElementById("first-screen-facts").textContent);
        const found = {};
        for (const [name, [size, layoutSize]] of Object.entries(fitted)) {
          const element = document.getElementById(name);
          const width = element.classList.contains("label") ? parseFloat(element.style.minWidth) : element.clientWidth;
          // A check box's caption takes a finger's square once it is fitted.
          const finger = element.classList.contains("finger");
          element.classList.remove("finger");
          const shown = element.style.fontSize;
          let fit = layoutSize;
          for (element.style.fontSize = fit + "px"; element.scrollWidth > width && fit > 6; element.style.fontSize = fit + "px") fit -= 0.5;
          element.style.fontSize = shown;
          if (finger) element.classList.add("finger");
          found[name] = [size, fit, element.classList.contains("label")];
        }
        return found;
      }`);
      assert.ok(Object.keys(fits).length >= 20, "the page carries its captions' sizes");
      const ofKind = Object.entries(fits).filter(([, [, , isLabel]]) => isLabel === (kind === "label"));
      assert.ok(ofKind.length >= 5, `the page carries its ${kind}s' sizes`);
      for (const [name, [size, fit]] of ofKind) assert.equal(size, fit, `${name}: built ${size} px, fitted here ${fit} px`);
    } finally {
      await tab.close();
    }
  });
  fitTest("button");
  fitTest("label", engine === "chromium" ? undefined : "Firefox and WebKit fit one label or two half a pixel smaller");

  if (engine === "chromium") {
    test("a click given before the module runs is answered once it does", async () => {
      const tab = await ENGINES[engine].open({ scale: 1 });
      try {
        // The module is held back until the clicks are given: its instance waits.
        await tab.page.addInitScript(() => {
          const instantiate = WebAssembly.instantiate;
          const held = new Promise((release) => { window.releaseModule = release; });
          WebAssembly.instantiate = (...args) => held.then(() => instantiate(...args));
        });
        await tab.page.goto(pageUrl, { waitUntil: "load" });
        await tab.page.click("#a2");
        await tab.page.click("#jikan");
        assert.equal(await tab.evaluate("() => document.body.dataset.state"), "loading");
        assert.equal(await tab.evaluate("() => document.getElementById('jikan').checked"), false,
                     "the static check box keeps its state until the lesson answers");
        await tab.evaluate("() => window.releaseModule()");
        await waitUntil(tab, "() => !document.getElementById('tugihe').disabled", [], { what: "→ enabled: a2 waiting" });
        assert.equal(await tab.evaluate("() => document.getElementById('Text1').value"), " 0");
        assert.equal(await tab.evaluate("() => document.getElementById('jikan').checked"), true);
      } finally {
        await tab.close();
      }
    });

    // The press's element is the one the module takes over: its release is the control's own
    // click, answered once (a check box ticked twice would end as it began).
    for (const [control, answered, what] of [
      ["a2", "() => !document.getElementById('tugihe').disabled", "→ enabled: a2 waiting"],
      ["jikan", "() => document.getElementById('jikan').checked", "時間 ticked"],
    ]) {
      test(`a tap on ${control} pressed on the first screen and released once the module has taken over is answered once`, async () => {
        const tab = await ENGINES[engine].open({ scale: 1 });
        try {
          await tab.page.addInitScript(() => {
            const instantiate = WebAssembly.instantiate;
            const held = new Promise((release) => { window.releaseModule = release; });
            WebAssembly.instantiate = (...args) => held.then(() => instantiate(...args));
          });
          await tab.page.goto(pageUrl, { waitUntil: "load" });
          const box = await tab.page.locator(`#${control}`).boundingBox();
          await tab.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
          await tab.page.mouse.down();
          await tab.evaluate("() => window.releaseModule()");
          await waitUntil(tab, running, [], { what: "the lesson running" });
          assert.equal(await tab.evaluate(answered), false, "nothing answered before the release");
          await tab.page.mouse.up();
          await waitUntil(tab, answered, [], { what });
          // A second answer would come in the same task as the first.
          await tab.evaluate("() => new Promise((done) => requestAnimationFrame(() => setTimeout(done)))");
          assert.equal(await tab.evaluate(answered), true, `${control} answered once`);
        } finally {
          await tab.close();
        }
      });
    }
  }
});
