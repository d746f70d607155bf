// The installable site as a school server hands it out: served from 127.0.0.1 by Python's
// http.server, loaded once in Chromium, then the server stopped and the page reloaded — the
// lesson must start from the service worker's cache. The manifest must be what an iPad's or
// a Chromebook's installer reads.
// Usage: node site_test.mjs build/web/site
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { resolve } from "node:path";


import { launchChromium } from "./engines.mjs";
import { freePort, readPicturesIn } from "./page_helpers.mjs";

const site = resolve(process.argv[2] ?? "build/web/site");
let browser;

async function serve() {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", site],
                       { stdio: ["ignore", "ignore", "pipe"] });
  const url = `http://127.0.0.1:${port}/`;
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      if ((await fetch(url)).ok) break;
    } catch {}
    if (server.exitCode !== null || Date.now() > deadline) throw new Error("http.server did not start");
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    url,
    async stop() {
      if (server.exitCode !== null || server.signalCode !== null) return;
      const ended = new Promise((r) => server.on("exit", r));
      server.kill("SIGTERM");
      await ended;
    },
  };
}

before(async () => {
  browser = await launchChromium();
});
after(async () => { await browser?.close(); });

test("after one visit the lesson starts with the server gone", async () => {
  const server = await serve();
  try {
    const context = await browser.newContext({ viewport: { width: 1023, height: 618 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.state === "running");
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });

    await server.stop();
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 15000 });
    assert.equal(await page.inputValue("#Text1"), "0");
    // The lesson runs, not only shows: a manual run steps offline.
    await page.click("#a2");
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.getElementById("Text1").value === " 1");
    // Opened afresh at the same address, in a new tab, and from a lesson's link.
    const second = await context.newPage();
    await second.goto(`${server.url}index.html?from=link`);
    await second.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 15000 });
    await context.close();
  } finally {
    await server.stop();
  }
});

test("the manifest names the lesson in Japanese, in the form's green, with the desktop's icon", async () => {
  const server = await serve();
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url);
    const href = await page.$eval("link[rel=manifest]", (link) => link.href);
    const manifest = await (await fetch(href)).json();
    assert.equal(manifest.name, "１次関数の利用 — 公園から駅へ");
    assert.equal(manifest.short_name, "１次関数の利用");
    assert.match(manifest.display, /^(fullscreen|standalone)$/);
    assert.equal(manifest.theme_color, "#008000");
    assert.equal(manifest.background_color, "#008000");
    // Each icon is there, a PNG of its stated size, its corner in the icon's frame green.
    const icons = [...manifest.icons, { src: "apple-touch-icon.png", sizes: "180x180" }];
    assert.ok(manifest.icons.some((icon) => icon.sizes === "512x512"), "an icon for installers");
    for (const icon of icons) {
      const [width] = icon.sizes.split("x").map(Number);
      await readPicturesIn(page);
      const found = await page.evaluate(async (src) => {
        const context = await window.pictureContext(src);
        const { width, height } = context.canvas;
        const k = width / 64;
        return { width, height, frame: [...context.getImageData(Math.floor(3 * k), Math.floor(32 * k), 1, 1).data.slice(0, 3)] };
      }, new URL(icon.src, href).href);
      assert.deepEqual([found.width, found.height], [width, width], icon.src);
      assert.deepEqual(found.frame, [0, 128, 0], `${icon.src}: the frame`);
    }
    assert.equal(await page.$eval("meta[name=theme-color]", (meta) => meta.content), "#008000");
    await context.close();
  } finally {
    await server.stop();
  }
});
