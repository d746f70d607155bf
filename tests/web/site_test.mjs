// The installable site as a school server hands it out: served from 127.0.0.1 by the tests'
// own static server (Last-Modified, no Cache-Control, as most are), loaded once, then the
// server stopped and the page reloaded — the lesson must start from the service worker's
// cache. A new build put on the server reaches a returning visitor, also when the old files
// are a month old; a server that answers with anything but the files leaves the old version in
// place; another program's cache on the same server stays. The manifest must be what an
// iPad's or a Chromebook's installer reads.
// Usage: node site_test.mjs build/web/site
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { ENGINES, launchChromium, waitUntil } from "./engines.mjs";
import { readPicturesIn, serveStatic } from "./page_helpers.mjs";

const site = resolve(process.argv[2] ?? "build/web/site");
// The build's own step that writes the worker for the files beside it.
const WRITE_WORKER = fileURLToPath(new URL("../../src/web/build/site_worker.py", import.meta.url));
const work = mkdtempSync(join(tmpdir(), "pts-site-"));
let browser;

before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// A copy of the site as another build of it: only index.html differs (it names the build),
// the worker is written for it as the build writes it, and its files are dated `daysOld` back.
let builds = 0;
function build(name, { daysOld = 0, indexFrom = null } = {}) {
  const dir = join(work, `${name}-${++builds}`);
  cpSync(site, dir, { recursive: true });
  const index = join(dir, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace("</head>", `<meta name="build" content="${name}">\n</head>`));
  execFileSync(WRITE_WORKER, [dir]);
  // A new build whose copy on the server is unfinished: its worker is there, not its page.
  if (indexFrom) cpSync(join(indexFrom, "index.html"), index);
  const when = new Date(Date.now() - daysOld * 24 * 3600 * 1000);
  for (const file of readdirSync(dir)) utimesSync(join(dir, file), when, when);
  return dir;
}

const running = "() => document.body?.dataset.state === 'running'";
const buildShown = "() => document.querySelector('meta[name=build]')?.content ?? null";
const inControl = "() => navigator.serviceWorker.controller?.state === 'activated'";

// A visit from the address bar: the lesson starts.
async function visit(tab, url) {
  await tab.goto(url);
  await waitUntil(tab, running, [], { what: "the lesson running" });
}

// Waits for a condition across a navigation that the test itself caused: while the old
// page goes, the engine refuses to evaluate in it, which is not yet the condition.
async function waitAcrossNavigation(tab, source, what) {
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      if (await tab.evaluate(source)) return;
    } catch {}
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 25));
  }
}

test("after one visit the lesson starts with the server gone", async () => {
  const server = await serveStatic(site);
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
  const server = await serveStatic(site);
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
    // A tablet turned either way keeps the installed lesson, which the page fits.
    assert.equal(manifest.orientation, "any");
    // Its own identity: without an id, a relative one or one at the server's root, it would be
    // taken for another program of the school's server (ids are read from the server's root).
    const origin = new URL(href).origin;
    assert.equal(typeof manifest.id, "string", "an id");
    assert.ok(new URL(manifest.id, origin).pathname.length > 1, `id ${manifest.id}: not the server's root`);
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
    // A launcher cuts a maskable icon to a circle, a squircle or a square: it fills the whole
    // square, and outside the middle circle of 80 % of its width there is only its green.
    const maskable = manifest.icons.filter((icon) => icon.purpose?.split(" ").includes("maskable"));
    assert.equal(maskable.length, 1, "a maskable icon");
    const outside = await page.evaluate(async (src) => {
      const context = await window.pictureContext(src);
      const { width, height } = context.canvas;
      const data = context.getImageData(0, 0, width, height).data;
      let notGreen = 0, inked = 0;
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const i = 4 * (y * width + x);
          const green = data[i] === 0 && data[i + 1] === 128 && data[i + 2] === 0 && data[i + 3] === 255;
          if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > 0.4 * width) notGreen += !green;
          else inked += !green;
        }
      }
      return { notGreen, inked };
    }, new URL(maskable[0].src, href).href);
    assert.equal(outside.notGreen, 0, "pixels other than the green outside the safe circle");
    assert.ok(outside.inked > 10000, "the icon's graph inside the circle");
    assert.equal(await page.$eval("meta[name=theme-color]", (meta) => meta.content), "#008000");
    // What Chromium's installer itself finds wrong with the manifest and its icons; but the
    // test's own fresh profile, which Chromium takes for an incognito one.
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== "in-incognito"), [],
                     "Chromium's installability errors");
    await context.close();
  } finally {
    await server.stop();
  }
});

// In the page: records each new worker the browser finds for this page and where it ends,
// "activated" or "redundant" (its install failed). Set before the server has the new build,
// so that a look the browser takes by itself is seen too.
const watchNewWorkers = `async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  window.newWorkers = [];
  registration.addEventListener("updatefound", () => {
    const worker = registration.installing, seen = { state: worker.state };
    window.newWorkers.push(seen);
    worker.addEventListener("statechange", () => { seen.state = worker.state; });
  });
}`;
const lookForUpdate = "async () => { (await navigator.serviceWorker.getRegistration()).update().catch(() => {}); }";
const newWorkerEnded = "() => window.newWorkers.find((w) => w.state === 'activated' || w.state === 'redundant')?.state";

const lessonCaches = "async () => (await caches.keys()).filter((name) => name.startsWith('park-to-station'))";

describe("a new build on the server", { timeout: 120000 }, () => {
  // Chromium and Firefox keep a file with a month-old Last-Modified and no Cache-Control in
  // their HTTP cache for days: the new worker must fetch past it.
  for (const engine of ["chromium", "firefox"]) {
    test(`${engine}: a returning visitor is offered it at once, and has it offline from then on`,
         { skip: !ENGINES[engine].find() && `${engine} is not installed` }, async () => {
      const server = await serveStatic(build("old", { daysOld: 30 }));
      const tab = await ENGINES[engine].open();
      try {
        await visit(tab, server.url);
        await waitUntil(tab, inControl, [], { what: "the worker in control" });
        // Another program's offline cache on the same server, and caches named as earlier
        // builds named theirs: one of this place, one of the lesson put in another folder.
        await tab.evaluate(`async () => {
          await (await caches.open("another-app")).put("/another-app/", new Response("kept"));
          await (await caches.open("park-to-station-0123456789abcdef")).put("./index.html", new Response("old"));
          await (await caches.open("park-to-station-fedcba9876543210")).put("/elsewhere/index.html", new Response("kept"));
        }`);

        server.root = build("new");
        await visit(tab, server.url);
        assert.equal(await tab.evaluate(buildShown), "old", "the device's version starts at once");
        await waitUntil(tab, "() => document.getElementById('update-notice') !== null", [],
                        { what: "the notice of a new version" });
        assert.equal(await tab.evaluate("() => document.querySelector('#update-notice p').textContent"),
                     "この学習の新しい版が届きました。");
        assert.equal(await tab.evaluate("() => document.querySelector('#update-notice button').textContent"),
                     "新しい版ではじめから開く");
        await tab.click("#update-notice button");
        await waitAcrossNavigation(tab, `() => (${running})() && (${buildShown})() === "new"`, "the new build running");

        const left = await tab.evaluate(lessonCaches);
        assert.deepEqual(left.filter((name) => !name.startsWith("park-to-station@")), ["park-to-station-fedcba9876543210"],
                         "of the earlier builds' caches, the other folder's is kept");
        assert.equal(left.length, 2, "this folder's old caches are gone");
        assert.equal(await tab.evaluate("async () => (await (await caches.open('another-app')).match('/another-app/'))?.text()"),
                     "kept", "the other program's cache");
        await server.stop();
        await visit(tab, server.url);
        assert.equal(await tab.evaluate(buildShown), "new", "offline");
      } finally {
        await tab.close();
        await server.stop();
      }
    });
  }

  // What a school's server may answer instead of a file: the new build is not installed, and
  // the device keeps starting the version it has, also offline.
  const FAULTS = [
    { name: "a login page answers for index.html", path: "/index.html", fault: "login" },
    { name: "index.html redirects to a login page", path: "/index.html", fault: "redirect" },
    { name: "an icon answers with a server error", path: "/icon-192.png", fault: 500 },
    { name: "the manifest is not found", path: "/manifest.webmanifest", fault: 404 },
    { name: "the new worker is copied but index.html is still the old one", unfinished: true },
  ];
  for (const row of FAULTS) {
    test(`the version on the device stays when ${row.name}`, async () => {
      // A day older than the new build: the same second would be "not modified".
      const old = build("old", { daysOld: 1 });
      const server = await serveStatic(old);
      const context = await browser.newContext();
      try {
        const tab = { goto: (url) => page.goto(url), evaluate: (source) => page.evaluate(`(${source})()`) };
        const page = await context.newPage();
        await visit(tab, server.url);
        await waitUntil(tab, inControl, [], { what: "the worker in control" });
        const before = await tab.evaluate(lessonCaches);

        await tab.evaluate(watchNewWorkers);
        server.root = build("new", { indexFrom: row.unfinished ? old : null });
        if (row.path) server.faults.set(row.path, row.fault);
        await tab.evaluate(lookForUpdate);
        await waitUntil(tab, newWorkerEnded, [], { what: "the new worker's install to end" });
        assert.equal(await tab.evaluate(newWorkerEnded), "redundant", "the new worker's install fails");
        assert.deepEqual(await tab.evaluate(lessonCaches), before, "the old build's cache, and no other");
        await server.stop();
        await visit(tab, server.url);
        assert.equal(await tab.evaluate(buildShown), "old", "offline");
      } finally {
        await context.close();
        await server.stop();
      }
    });
  }
});
