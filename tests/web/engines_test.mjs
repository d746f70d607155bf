// The lesson's main sequence in one engine at pixel ratios 1 and 2, from file:// as a pupil
// opens it: the initial screen, an automatic run, a manual run stepped forward and back with
// an exact erase, a scene link opened in the same tab, 終  了 and a new start.
// Usage: node engines_test.mjs chromium|firefox|webkit build/web/park-to-station.html
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { basename, dirname, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { ENGINES, waitUntil } from "./engines.mjs";
import { serveStatic } from "./page_helpers.mjs";

const engine = process.argv[2];
const pagePath = resolve(process.argv[3] ?? "build/web/park-to-station.html");
const pageUrl = pathToFileURL(pagePath).href;
assert.ok(ENGINES[engine], `engine ${engine}: chromium, firefox or webkit`);

const GRID = [0, 128, 0];
const BACK = [255, 255, 192];
const INK = [0, 0, 0];

// In the page: gamen's pixel at a form coordinate, and pictures kept to compare with.
function installHelpers() {
  const canvas = document.querySelector("#gamen canvas");
  const read = () => canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  const pictures = new Map();
  window.formPixel = (x, y) => {
    const k = canvas.width / 801;
    const data = canvas.getContext("2d").getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * k), 1, 1).data;
    return [data[0], data[1], data[2]];
  };
  window.keepPicture = (name) => { pictures.set(name, read()); };
  // After a step back only new ink counts: the step repaints the grid and axes, and the erase
  // takes the round cap off the segment before it.
  window.newInk = (name) => {
    const kept = pictures.get(name), now = read();
    if (kept.length !== now.length) return -1;
    let count = 0;
    for (let i = 0; i < now.length; i += 4) {
      if (kept[i] === now[i] && kept[i + 1] === now[i + 1] && kept[i + 2] === now[i + 2]) continue;
      const grid = now[i] === 0 && now[i + 1] === 128 && now[i + 2] === 0;
      const back = now[i] === 255 && now[i + 1] === 255 && now[i + 2] === 192;
      if (!grid && !back) ++count;
    }
    return count;
  };
  window.pageErrors = window.pageErrors ?? [];
  window.addEventListener("error", (event) => window.pageErrors.push(String(event.message)));
}

const aPoint = (t) => [70 + 8 * t, 420 - 0.08 * (4000 - 50 * t)];
const pixel = (tab, x, y) => tab.evaluate("(x, y) => window.formPixel(x, y)", x, y);
const text1 = (tab) => tab.evaluate("() => document.getElementById('Text1').value");
const waitForMinute = (tab, minute) =>
  waitUntil(tab, "(text) => document.getElementById('Text1').value === text", [` ${minute}`],
            { what: `minute ${minute}` });
const waitForState = (tab, state) =>
  waitUntil(tab, "(state) => document.body.dataset.state === state", [state], { what: `the page ${state}` });

async function openLesson(tab) {
  await tab.goto(pageUrl);
  await waitForState(tab, "running");
  await tab.evaluate(installHelpers.toString());
}

for (const scale of [1, 2]) {
  describe(`${engine} at pixel ratio ${scale}`, { timeout: 120000 }, () => {
    test("the main sequence", async () => {
      const tab = await ENGINES[engine].open({ scale });
      try {
        await openLesson(tab);
        assert.equal(await tab.evaluate("() => devicePixelRatio"), scale, "the pixel ratio");
        const canvasWidth = await tab.evaluate("() => document.querySelector('#gamen canvas').width");
        assert.ok(canvasWidth >= 801 * scale - 2, `gamen drawn at the device's pixels: ${canvasWidth} wide`);

        // The initial screen.
        for (let k = 0; k <= 5; ++k) assert.deepEqual(await pixel(tab, 400, 420 - 80 * k), GRID, `grid row ${k}`);
        assert.deepEqual(await pixel(tab, 110, 300), BACK, "inside a cell");
        assert.equal(await text1(tab), "0");
        assert.ok(await tab.evaluate("() => document.getElementById('tugihe').disabled"), "→ disabled");

        // An automatic run of A at 10 ms a minute.
        await tab.evaluate("() => { const box = document.getElementById('Combo1'); box.value = '10'; box.dispatchEvent(new Event('input', { bubbles: true })); }");
        await tab.click("#a1");
        await waitForMinute(tab, 80);
        for (const t of [1, 40, 79]) {
          const [x1, y1] = aPoint(t), [x2, y2] = aPoint(t + 1);
          assert.deepEqual(await pixel(tab, (x1 + x2) / 2, (y1 + y2) / 2), INK, `a1: segment ${t}`);
        }

        // A manual run of A and B: forward with the key and the button, back with both.
        await tab.click("#ab2");
        await waitForMinute(tab, 0);
        const [x0, y0] = aPoint(0.5);
        assert.deepEqual(await pixel(tab, x0, y0), BACK, "the manual run starts on a cleared graph");
        for (let t = 1; t <= 11; ++t) {
          await tab.press("ArrowRight");
          await waitForMinute(tab, t);
        }
        await tab.evaluate("() => window.keepPicture('minute 11')");
        await tab.click("#tugihe");
        await waitForMinute(tab, 12);
        const [x, y] = aPoint(11.5);
        assert.deepEqual(await pixel(tab, x, y), INK, "minute 12's segment of A");
        await tab.press("Shift+ArrowLeft");
        await waitForMinute(tab, 11);
        assert.deepEqual(await pixel(tab, x, y), BACK, "erased by the key");
        assert.equal(await tab.evaluate("() => window.newInk('minute 11')"), 0, "no ink left by the step back");
        await tab.press("ArrowRight");
        await waitForMinute(tab, 12);
        await tab.click("#modoru");
        await waitForMinute(tab, 11);
        assert.equal(await tab.evaluate("() => window.newInk('minute 11')"), 0, "no ink left by ←");

        // A scene link opened in the same tab, during the manual run's wait: the lesson starts
        // afresh on it, the run it was in gone.
        // (After the script's return: WebKit's driver takes a change of address inside one as
        // the page going away.)
        await tab.evaluate("() => { window.oldControl = document.getElementById('a1'); setTimeout(() => { location.hash = '#run=a2&minute=5'; }); }");
        await waitUntil(tab, "() => document.body.dataset.state === 'running' && !window.oldControl.isConnected",
                        [], { what: "the linked scene" });
        await waitForMinute(tab, 5);
        await tab.evaluate(installHelpers.toString());
        assert.deepEqual(await pixel(tab, x, y), BACK, "ab2's lines are gone");
        await tab.press("ArrowRight");
        await waitForMinute(tab, 6);
        // Back to the plain link, which the new start below reloads.
        await tab.evaluate("() => { setTimeout(() => { location.hash = ''; }); }");
        await waitUntil(tab, "() => document.body.dataset.state === 'running' && document.getElementById('Text1').value === '0'",
                        [], { what: "the plain start" });

        // 終  了 during the manual run's wait, then a new start.
        await tab.click("#end");
        await waitForState(tab, "ended");
        await tab.click("#restart");
        await waitForState(tab, "running");
        await tab.evaluate(installHelpers.toString());
        assert.equal(await text1(tab), "0");
        assert.deepEqual(await pixel(tab, x, y), BACK, "a fresh graph");
        assert.deepEqual(await tab.evaluate("() => window.pageErrors"), [], "no script errors");
      } finally {
        await tab.close();
      }
    });
  });
}

// The page's policy, sent by the server as well, where it can name an address for reports of
// what it refused (a policy in a meta element cannot): every refusal of the page's own policy
// is one of the server's policy too. A picture from another host, asked for by the test at
// the end, is the one report there must be: it shows that refusals are reported.
test(`${engine}: the page's Content-Security-Policy refuses nothing through a run, the menu and a save`,
     { timeout: 120000 }, async () => {
  const policy = readFileSync(pagePath, "utf8").match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)[1];
  assert.doesNotMatch(policy, /'unsafe-eval'|'unsafe-inline'/, "no eval, no inline code but by its hash");
  const server = await serveStatic(dirname(pagePath), { headers: { "Content-Security-Policy": `${policy}; report-uri /csp-report` } });
  const tab = await ENGINES[engine].open();
  try {
    await tab.goto(server.url + basename(pagePath));
    await waitForState(tab, "running");
    await tab.evaluate("() => { const box = document.getElementById('Combo1'); box.value = '10'; box.dispatchEvent(new Event('input', { bubbles: true })); }");
    await tab.click("#ab1");
    await waitForMinute(tab, 80);
    await tab.rightClick("#gamen");
    await waitUntil(tab, "() => !document.getElementById('graph-menu').hidden", [], { what: "the graph's menu" });
    const save = await tab.evaluate(`() => 1 + [...document.querySelectorAll("#graph-menu [role=menuitem]")]
      .findIndex((item) => item.textContent === "グラフを画像として保存…")`);
    assert.ok(save > 0, "the menu offers the save");
    await tab.click(`#graph-menu [role=menuitem]:nth-child(${save})`);
    await waitUntil(tab, "() => document.getElementById('graph-menu').hidden", [], { what: "the menu closed by the save" });
    // The picture is made and handed over as a blob: a refusal would come before the next frame.
    await tab.evaluate("() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)))");
    const forbidden = `http://127.0.0.2:${new URL(server.url).port}/elsewhere.png`;
    await tab.evaluate("(src) => { new Image().src = src; }", forbidden);
    const deadline = Date.now() + 20000;
    while (!server.reports.some((report) => report.includes("elsewhere.png"))) {
      assert.ok(Date.now() < deadline, "the refusal of the test's own picture was reported");
      await new Promise((done) => setTimeout(done, 25));
    }
    const others = server.reports.filter((report) => !report.includes("elsewhere.png"));
    assert.deepEqual(others, [], "refused by the page's policy");
    assert.equal(await tab.evaluate("() => document.body.dataset.state"), "running");
  } finally {
    await tab.close();
    await server.stop();
  }
});
