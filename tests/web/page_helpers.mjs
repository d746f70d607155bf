// Small helpers that several of the page's tests share.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { createServer as createHttpServer } from "node:http";
import { createServer } from "node:net";
import { extname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { pathToFileURL } from "node:url";

import { launchChromium } from "./engines.mjs";

// A TCP port on 127.0.0.1 that nothing listens on at this moment.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Gives the page `window.pictureContext(src)`: a picture (a PNG's data: URL, a file's URL)
// decoded by the browser itself and drawn on a canvas of its size, whose 2D context it returns.
export function readPicturesIn(page) {
  return page.evaluate(() => {
    window.pictureContext = async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context;
    };
  });
}

// A static server on 127.0.0.1 as a school's usually is: each file with its Last-Modified (its
// time on disk), no Cache-Control, 304 to a matching If-Modified-Since. `root` may change
// while it serves (a new build put in place); `faults` maps a path to what a misconfigured
// server answers instead ("login": a 200 login page, "redirect": a redirect to it, or a status
// number); `headers` are sent with every file. Reports posted to /csp-report are kept in
// `reports`. `stop()` ends it: the address then refuses connections, as offline.
export async function serveStatic(root, { headers = {} } = {}) {
  const TYPES = { ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json",
                  ".png": "image/png", ".js": "text/javascript; charset=utf-8" };
  const LOGIN = "<!doctype html><title>ログイン</title><form method=post><input name=user></form>";
  const site = { root, faults: new Map(), reports: [], requests: [] };
  const server = createHttpServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    site.requests.push(path);
    if (request.method === "POST" && path === "/csp-report") {
      let body = "";
      for await (const chunk of request) body += chunk;
      site.reports.push(body);
      response.writeHead(204).end();
      return;
    }
    const fault = site.faults.get(path);
    if (fault === "login" || path === "/login.html") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(LOGIN);
      return;
    }
    if (fault === "redirect") {
      response.writeHead(302, { Location: "/login.html" }).end();
      return;
    }
    if (typeof fault === "number") {
      response.writeHead(fault, { "Content-Type": "text/plain" }).end(`${fault}`);
      return;
    }
    const file = join(site.root, path.endsWith("/") ? `${path}index.html` : path);
    try {
      const [data, info] = await Promise.all([readFile(file), stat(file)]);
      const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers["if-modified-since"] ?? "");
      if (since >= modified.getTime()) {
        response.writeHead(304, { "Last-Modified": modified.toUTCString(), ...headers }).end();
        return;
      }
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
                                "Last-Modified": modified.toUTCString(), ...headers });
      response.end(request.method === "HEAD" ? undefined : data);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("404");
    }
  });
  const port = await freePort();
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  site.url = `http://127.0.0.1:${port}/`;
  let stopped = null;
  site.stop = () => {
    stopped ??= new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    });
    return stopped;
  };
  return site;
}

// The lesson's page named on the command line, opened from file:// in a headless Chromium that
// a test file's tests share; `lesson.open(options)` gives a fresh page of it.
export function lessonInChromium() {
  const pagePath = resolve(process.argv[2] ?? "build/web/park-to-station.html");
  const lesson = { pagePath, pageUrl: pathToFileURL(pagePath).href, browser: null };
  lesson.open = (options) => openLesson(lesson, options);
  before(async () => {
    assert.ok(existsSync(pagePath), `${pagePath} is missing: run scripts/web`);
    lesson.browser = await launchChromium();
  });
  after(async () => {
    await lesson.browser?.close();
  });
  return lesson;
}

export const GRID = [0, 128, 0];
export const BACK = [255, 255, 192];
export const INK = [0, 0, 0];

// A test's own init script, from outside the page: the module's calls across the WebAssembly
// boundary, recorded by wrapping WebAssembly.instantiate's imports (named as the module's
// script names them). `window.moduleCalls.waits` gets [time, deadline, returned] for each call
// of the pump's wait (a sleep calls it as it begins and again as it wakes; a sleep that wakes
// at once, once, returning then), `taken` the time of each event taken; `instances` holds each
// instance of the module weakly.
export function recordModuleCalls() {
  const calls = window.moduleCalls = { waits: [], taken: [], instances: [] };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (module, imports, ...rest) {
    for (const space of Object.values(imports ?? {})) {
      for (const [key, call] of Object.entries(space)) {
        if (call?.name === "pts_wait_for_event")
          space[key] = function (deadline) {
            const made = [performance.now(), deadline];
            calls.waits.push(made);
            try {
              return call.apply(this, arguments);
            } finally {
              made.push(performance.now());
            }
          };
        else if (call?.name === "pts_take_event")
          space[key] = function () { calls.taken.push(performance.now()); return call.apply(this, arguments); };
      }
    }
    return instantiate.call(this, module, imports, ...rest).then((made) => {
      calls.instances.push(new WeakRef(made.instance ?? made));
      return made;
    });
  };
}
// In the page, with recordModuleCalls: the module waits for the next event, having taken the
// last one.
export const moduleIdle = () => {
  const { waits, taken } = window.moduleCalls;
  const waiting = waits.findLast(([, deadline]) => deadline < 0);
  return Boolean(waiting) && waiting[0] > (taken.at(-1) ?? -Infinity);
};

// A test's own init script: the module's memory refuses to grow once the test sets
// `window.outOfMemory`, as on a device out of memory.
function memoryRefuses() {
  const grow = WebAssembly.Memory.prototype.grow;
  WebAssembly.Memory.prototype.grow = function (...args) {
    if (window.outOfMemory) throw new RangeError("out of memory");
    return grow.apply(this, args);
  };
}

// A fresh page at a window size, loaded and showing its initial screen; `record` adds
// recordModuleCalls, `memoryRefuses` memoryRefuses.
async function openLesson(lesson, { width = 1023, height = 618, scale = 1, touch = false, link = "", record = false,
                                    memoryRefuses: refuses = false } = {}) {
  const context = await lesson.browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch,
  });
  if (record) await context.addInitScript(recordModuleCalls);
  if (refuses) await context.addInitScript(memoryRefuses);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(lesson.pageUrl + link);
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

export async function close(page) {
  assert.deepEqual(page.errors, [], "no script errors");
  await page.context().close();
}

export const keep = (page, name) => page.evaluate((name) => window.keepPicture(name), name);
// The picture is pixel for pixel the one kept under `name`; after a step back, it has no ink
// that the kept one did not have.
export async function sameAs(page, name, { afterStepBack = false } = {}) {
  const { count, first } = await page.evaluate(([name, grid]) => window.differences(name, grid), [name, afterStepBack]);
  assert.equal(count, 0, `pixels differ from the picture "${name}", first ${JSON.stringify(first)}`);
}
// Colours of the page as the browser shows it (a screenshot), at CSS pixels.
export async function screenPixels(page, points) {
  const png = (await page.screenshot()).toString("base64");
  await readPicturesIn(page);
  return page.evaluate(async ([png, points]) => {
    const context = await window.pictureContext(`data:image/png;base64,${png}`);
    const ratio = context.canvas.width / window.innerWidth;
    return points.map(([x, y]) => [...context.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data.slice(0, 3)]);
  }, [png, points]);
}
export const pixel = (page, x, y) => page.evaluate(([x, y]) => window.formPixel(x, y), [x, y]);
export const text1 = (page) => page.inputValue("#Text1");
export const waitForMinute = (page, minute, timeout = 15000) =>
  page.waitForFunction((text) => document.getElementById("Text1").value === text,
                       minute < 0 ? String(minute) : ` ${minute}`, { timeout });

// A's point at a minute: X 70 + 8t, from 4000 m down by 50 m a minute.
export const aPoint = (t) => [70 + 8 * t, 420 - 0.08 * (4000 - 50 * t)];

export async function setSpeed(page, text) {
  await page.fill("#Combo1", text);
}

export async function centreOf(page, selector) {
  const r = await page.locator(selector).boundingBox();
  return [r.x + r.width / 2, r.y + r.height / 2];
}

export function hasTool(name) {
  try {
    execFileSync("sh", ["-c", `command -v ${name}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}
