// The lesson's page in Debian's Chromium from file://, on a slow device as on a fast one: the
// CPU throttled 1×, 4× and 6× through the DevTools protocol (6× is about a 4 GB Celeron
// Chromebook) at pixel ratios 1 and 2. Start-up, seen from inside the page by an init script
// (the first lesson frame painted, the lesson ready, a first tap on 手動 Ａさん given at that
// first paint and its answer), beside its floor in the same run: the same first screen as a
// static document with its font given before the first layout. The automatic run's pace at
// display speeds 100 and 10, beside a floor page that only sleeps as the page does; the waits'
// precision at full speed, the pace in a hidden tab (a visible Chromium under Xvfb: headless
// pages never become hidden), the page's CPU while a manual run waits, and the page's size.
// Prints Markdown rows as the other benchmarks do.
// Usage: node bench/bench_web.mjs build/web/park-to-station.html [starts per case]
// BENCH_BEFORE=earlier.html starts an earlier build of the page in turns with this one and
// gives its start-up beside this one's, in the same run under the same load.
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";

import { a1Run, lessonRunning, visibleChromium } from "../tests/web/hidden_tab.mjs";

// playwright-core is pinned with the page's tests.
const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const pagePath = resolve(process.argv[2] ?? "build/web/park-to-station.html");
const pageUrl = pathToFileURL(pagePath).href;
const STARTS = Number(process.argv[3] ?? 15);
const beforeUrl = process.env.BENCH_BEFORE ? pathToFileURL(resolve(process.env.BENCH_BEFORE)).href : null;
const executablePath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-gpu"];
if (process.getuid?.() === 0) args.push("--no-sandbox");

// BENCH_ONLY=start,pace,waits,idle,hidden runs only those parts; BENCH_RATES=6 and
// BENCH_RATIOS=1 only those throttlings and pixel ratios.
const only = (part) => !process.env.BENCH_ONLY || process.env.BENCH_ONLY.split(",").includes(part);
const RATES = (process.env.BENCH_RATES ?? "1,4,6").split(",").map(Number);
const RATIOS = (process.env.BENCH_RATIOS ?? "1,2").split(",").map(Number);
const SLOWEST = 6;
const VIEWPORT = { width: 1023, height: 618 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};
const row = (what, figure, target, met) =>
  console.log(`| ${what} | ${figure} | ${target ?? "—"} | ${met === undefined ? "" : met ? "met" : "**short**"} |`);
const at = (rate, ratio) => `CPU ${rate}×, ratio ${ratio}`;
const ms = (value) => (value === undefined || Number.isNaN(value) ? "—" : `${value.toFixed(0)} ms`);

// Runs in every document before its own scripts: what the page shows, on its own clock
// (performance.now(), from the start of navigation), with nothing polled. The first
// contentful paint (the page has nothing contentful before the lesson's stage); the moment
// the body says the lesson runs; the moment → is enabled (a manual run waits for its step);
// and, once `bench.recordMinutes` is set, every minute written into Text1's box, which the
// page writes when it draws a frame.
const OBSERVER = `(() => {
  const bench = window.bench = { paint: NaN, picture: NaN, ready: NaN, stepEnabled: NaN, recordMinutes: false, minutes: [], onMinute: null };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name !== "first-contentful-paint") continue;
      bench.paint = entry.startTime;
      if (window.benchPainted) window.benchPainted(entry.startTime);
    }
  }).observe({ type: "paint", buffered: true });
  // gamen as a picture (a static first screen's) paints in its own time, perhaps after the
  // captions: the frame counts once both are painted. A canvas has no element timing; it is
  // drawn in the task that builds the stage, painted with it.
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.element?.closest("#stage") && Number.isNaN(bench.picture)) bench.picture = entry.renderTime || entry.loadTime;
  }).observe({ type: "element", buffered: true });
  new MutationObserver((records) => {
    for (const { addedNodes } of records)
      for (const node of addedNodes) if (node.nodeName === "IMG") node.setAttribute("elementtiming", "picture");
  }).observe(document, { subtree: true, childList: true });
  new MutationObserver((records) => {
    for (const { target, attributeName } of records) {
      if (attributeName === "data-state" && target === document.body && target.dataset.state === "running" &&
          Number.isNaN(bench.ready)) bench.ready = performance.now();
      if (attributeName === "disabled" && target.id === "tugihe" && !target.disabled && Number.isNaN(bench.stepEnabled))
        bench.stepEnabled = performance.now();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-state", "disabled"] });
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
  Object.defineProperty(HTMLInputElement.prototype, "value", { ...value, set(text) {
    value.set.call(this, text);
    if (bench.recordMinutes && this.id === "Text1") {
      bench.minutes.push([performance.now(), Number(text)]);
      if (bench.onMinute) bench.onMinute(Number(text));
    }
  } });
})();`;

async function fresh(browser, rate, ratio) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: ratio });
  await context.addInitScript(OBSERVER);
  const page = await context.newPage();
  page.cdp = await context.newCDPSession(page);
  await page.cdp.send("Emulation.setCPUThrottlingRate", { rate });
  return page;
}
const running = (page) => page.waitForFunction(() => document.body?.dataset.state === "running", null, { polling: 50 });

// Where 手動's Ａさん is, in the viewport's pixels: the stage fits the viewport alike at
// every start.
async function tapPoint(browser, ratio) {
  const page = await fresh(browser, 1, ratio);
  await page.goto(pageUrl);
  await running(page);
  const point = await page.evaluate(() => {
    const box = document.getElementById("a2").getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
  await page.context().close();
  return point;
}

// One start of the page: navigation to its first paint and to the lesson ready; a tap on
// 手動's Ａさん given as soon as the page tells of its first paint (the press and release sent
// to the renderer, which takes them when its thread is free), and when → became enabled.
async function pageStart(browser, rate, ratio, point, url = pageUrl) {
  const page = await fresh(browser, rate, ratio);
  let tapped;
  const tapGiven = new Promise((done) => { tapped = done; });
  await page.exposeBinding("benchPainted", () => {
    const mouse = (type) => page.cdp.send("Input.dispatchMouseEvent", { type, ...point, button: "left", clickCount: 1 });
    mouse("mousePressed").then(() => mouse("mouseReleased")).catch(() => {});
    tapped();
  });
  await page.goto(url);
  await running(page);
  await tapGiven;
  await page.waitForFunction(() => !Number.isNaN(window.bench.stepEnabled), null, { polling: 100, timeout: 20000 }).catch(() => {});
  const marks = await page.evaluate(() => ({ ...window.bench }));
  await page.context().close();
  return marks;
}

// The floor under the start: the first screen that the page shows, saved as a static document
// (gamen's canvas as a picture of its pixels) without any script but one in its head that
// hands the font to the browser from its bytes, before the first layout; a script at the end
// makes the browser lay it out and says so as the page does.
async function staticCopy(browser, ratio, folder) {
  const page = await fresh(browser, 1, ratio);
  await page.goto(pageUrl);
  await running(page);
  const html = await page.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    const canvases = document.querySelectorAll("canvas");
    copy.querySelectorAll("canvas").forEach((canvas, i) => {
      const picture = document.createElement("img");
      for (const { name, value } of canvas.attributes) picture.setAttribute(name, value);
      picture.src = canvases[i].toDataURL();
      picture.setAttribute("elementtiming", "picture");
      canvas.replaceWith(picture);
    });
    for (const script of copy.querySelectorAll("script")) script.remove();
    copy.querySelector('meta[http-equiv="Content-Security-Policy"]')?.remove();
    const body = copy.querySelector("body");
    body.dataset.state = "loading";
    body.insertAdjacentHTML("beforeend", "<script>document.body.offsetWidth; document.body.dataset.state = 'running';</" + "script>");
    return `<!doctype html>${copy.outerHTML}`;
  });
  await page.context().close();
  // The font's bytes, wherever the page carries them: WOFF2 begins "wOF2", "d09GMg" in base64.
  const font = readFileSync(pagePath, "utf8").match(/d09GMg[A-Za-z0-9+/]+=*/)[0];
  const family = "LessonGothic";
  const head = `<script>{const t=atob("${font}"),b=new Uint8Array(t.length);for(let i=0;i<t.length;++i)b[i]=t.charCodeAt(i);` +
               `const f=new FontFace("${family}",b);document.fonts.add(f);}</` + "script>";
  const withoutFontFace = html.replace(/@font-face\s*\{[^}]*\}/g, "").replace("<head>", `<head>${head}`);
  const file = join(folder, `static-copy-${ratio}.html`);
  writeFileSync(file, withoutFontFace);
  return pathToFileURL(file).href;
}
async function staticStart(browser, url, rate, ratio) {
  const page = await fresh(browser, rate, ratio);
  await page.goto(url);
  await running(page);
  await page.waitForFunction(() => !Number.isNaN(window.bench.paint) && !Number.isNaN(window.bench.picture), null, { polling: 100 });
  const marks = await page.evaluate(() => ({ ...window.bench }));
  await page.context().close();
  return marks;
}

// The floor under the run's pace: a page that does nothing but sleep 80 times as the page's
// pump does (the deadline from the clock at each call; a worker's timer a little before it,
// then messages to itself until it is there).
const PACE_FLOOR = `<!doctype html><meta charset="utf-8"><body><script>
const worker = new Worker(URL.createObjectURL(new Blob(["onmessage = (e) => setTimeout(() => postMessage(0), e.data);"])));
const channel = new MessageChannel();
let deadline = 0, woke = null;
const approach = () => { if (performance.now() >= deadline) woke(); else channel.port2.postMessage(0); };
worker.onmessage = approach;
channel.port1.onmessage = approach;
const sleep = (ms) => new Promise((done) => {
  woke = done;
  deadline = performance.now() + ms;
  worker.postMessage(Math.max(0, ms - 1.5));
});
window.floorRun = async (speed) => {
  const start = performance.now();
  for (let minute = 0; minute < 80; ++minute) await sleep(speed);
  return (performance.now() - start) / (80 * speed);
};
</` + "script>";

// a1 at a display speed: from the first minute the page shows after the click to minute 80,
// against those minutes × speed. The page tells the run's end: polling for it would take the
// throttled thread, a few milliseconds at each look, during the run.
async function runA1(page, speed) {
  await page.fill("#Combo1", String(speed));
  const ended = page.evaluate(() => new Promise((done) => {
    window.bench.minutes = [];
    window.bench.recordMinutes = true;
    window.bench.onMinute = (minute) => { if (minute === 80) { window.bench.recordMinutes = false; done(); } };
  }));
  await page.click("#a1");
  await ended;
  return page.evaluate((speed) => {
    const minutes = window.bench.minutes;
    const start = minutes.findIndex(([, minute], i) => i === minutes.length - 1 || minutes[i + 1][1] > minute);
    const [from, first] = minutes[start], [to] = minutes[minutes.length - 1];
    return (to - from) / ((80 - first) * speed);
  }, speed);
}
// The same with the module's own writes into Text1, where the page still lets a script wrap
// them (the pages before this benchmark's rework).
async function runA1Writes(page, speed) {
  const hooked = await page.evaluate(() => {
    const lesson = window.Module?.page;
    if (!lesson?.setText) return false;
    if (lesson.benchWrapped) return true;
    const setText = lesson.setText;
    lesson.setText = function (name, text) {
      if (name === "Text1" && window.bench.writes) window.bench.writes.push([performance.now(), text]);
      if (name === "Text1" && text === " 80") window.bench.lastWrite?.();
      return setText.call(this, name, text);
    };
    lesson.benchWrapped = true;
    return true;
  });
  if (!hooked) return undefined;
  await page.fill("#Combo1", String(speed));
  const ended = page.evaluate(() => new Promise((done) => { window.bench.writes = []; window.bench.lastWrite = done; }));
  await page.click("#a1");
  await ended;
  return page.evaluate((speed) => {
    const shown = (text) => window.bench.writes.find(([, t]) => t === text)[0];
    return (shown(" 80") - shown(" 0")) / (80 * speed);
  }, speed);
}

const headless = await chromium.launch({ executablePath, args: [...args, "--headless"] });
const scratch = mkdtempSync(join(tmpdir(), "pts-bench-web-"));

// Start-up: the page's starts and its floor's, in turns.
const atRatio1 = {};
for (const ratio of only("start") ? RATIOS : []) {
  const point = await tapPoint(headless, ratio);
  const floorUrl = await staticCopy(headless, ratio, scratch);
  for (const rate of RATES) {
    const starts = [], floors = [], earlier = [];
    for (let i = 0; i < STARTS; ++i) {
      starts.push(await pageStart(headless, rate, ratio, point));
      floors.push(await staticStart(headless, floorUrl, rate, ratio));
      if (beforeUrl) earlier.push(await pageStart(headless, rate, ratio, point, beforeUrl));
    }
    const frame = (s) => Math.max(s.paint, Number.isNaN(s.picture) ? 0 : s.picture);
    const paint = median(starts.map(frame)), ready = median(starts.map((s) => s.ready));
    const answered = median(starts.map((s) => s.stepEnabled));
    const floorPaint = median(floors.map(frame)), floorLaidOut = median(floors.map((s) => s.ready));
    const slowest = rate === SLOWEST;
    const ratioTarget = atRatio1[rate];
    if (ratio === 1) atRatio1[rate] = { paint, answered };
    const n = `median of ${STARTS}`;
    row(`the page's first lesson frame painted, navigation to it, ${at(rate, ratio)}, ${n}`, ms(paint),
        slowest ? (ratio === 1 ? `≤ 400 ms and ≤ 1.15 × the floor (${ms(1.15 * floorPaint)})` : "≤ 1.2 × ratio 1") : undefined,
        slowest ? (ratio === 1 ? paint <= 400 && paint <= 1.15 * floorPaint : paint <= 1.2 * ratioTarget.paint) : undefined);
    row(`floor: the same first screen as a static document, its font given before the first layout, painted, ${at(rate, ratio)}, ${n}`,
        `${ms(floorPaint)} (laid out ${ms(floorLaidOut)}; the page / the floor ${(paint / floorPaint).toFixed(2)})`);
    row(`the lesson ready (its body says it runs), ${at(rate, ratio)}, ${n}`, ms(ready));
    row(`a first tap on 手動 Ａさん given at the first paint, navigation to its answer (→ enabled), ${at(rate, ratio)}, ${n}` +
        `${starts.some((s) => Number.isNaN(s.stepEnabled)) ? ` (${starts.filter((s) => Number.isNaN(s.stepEnabled)).length} taps lost)` : ""}`,
        ms(answered), slowest ? (ratio === 1 ? "≤ 700 ms" : "≤ 1.2 × ratio 1") : undefined,
        slowest ? (ratio === 1 ? answered <= 700 : answered <= 1.2 * ratioTarget.answered) : undefined);
    if (beforeUrl) {
      row(`the earlier page in turns with it: first lesson frame / lesson ready / first tap answered, ${at(rate, ratio)}, ${n}`,
          `${ms(median(earlier.map(frame)))} / ${ms(median(earlier.map((s) => s.ready)))} / ${ms(median(earlier.map((s) => s.stepEnabled)))}`);
    }
  }
}

// The runs' pace: a1 at speeds 100 and 10 on a fresh page each time (its first run, as a
// pupil meets it, then more), beside the floor page.
const paceFloorFile = join(scratch, "pace-floor.html");
writeFileSync(paceFloorFile, PACE_FLOOR);
for (const ratio of only("pace") ? RATIOS : []) {
  for (const rate of RATES) {
    for (const [speed, pages, runs, target] of [[100, 3, 1, 1.02], [10, 5, 3, 1.17]]) {
      const paces = [], writes = [], floors = [];
      for (let i = 0; i < pages; ++i) {
        const page = await fresh(headless, rate, ratio);
        await page.goto(pageUrl);
        await running(page);
        for (let r = 0; r < runs; ++r) paces.push(await runA1(page, speed));
        for (let r = 0; r < runs; ++r) {
          const write = await runA1Writes(page, speed);
          if (write !== undefined) writes.push(write);
        }
        await page.context().close();
        const floor = await fresh(headless, rate, ratio);
        await floor.goto(pathToFileURL(paceFloorFile).href);
        for (let r = 0; r < runs; ++r) floors.push(await floor.evaluate((speed) => window.floorRun(speed), speed));
        await floor.context().close();
      }
      const pace = median(paces), floor = median(floors);
      const slowest = rate === SLOWEST && ratio === 1;
      row(`\`a1\` at display speed ${speed}, ${at(rate, ratio)}: minute 0 to 80 as the page shows them / (80 × ${speed} ms), median of ${paces.length}`,
          pace.toFixed(4), slowest ? `≤ ${target}` : undefined, slowest ? pace <= target : undefined);
      row(`floor: 80 sleeps of ${speed} ms as the page sleeps, ${at(rate, ratio)}, median of ${floors.length}` +
          (writes.length ? `; the page's pace from the module's own writes, median of ${writes.length}` : ""),
          floor.toFixed(4) + (writes.length ? ` / ${median(writes).toFixed(4)}` : ""));
    }
  }
}

// The waits' precision and a waiting manual run's CPU need the page's sleep, which only pages
// that let a script wrap it (those before this benchmark's rework) show.
const wrapSleeps = (page) => page.evaluate(() => {
  const lesson = window.Module?.page;
  if (!lesson?.sleep) return false;
  window.sleepLateness = [];
  const sleep = lesson.sleep;
  lesson.sleep = function (deadline, wakeUp) {
    return sleep.call(this, deadline, () => {
      // A sleep that an event ended has no lateness.
      if (deadline >= 0 && lesson.queuedEvents() === 0) window.sleepLateness.push(performance.now() - deadline);
      wakeUp();
    });
  };
  return true;
});

// The waits at full speed: speed "2" was 2.2 × its time when a chained timer waited at least
// 4 ms; and each timed sleep's end against its deadline.
for (const ratio of only("waits") ? RATIOS : []) {
  const page = await fresh(headless, 1, ratio);
  await page.goto(pageUrl);
  await running(page);
  const wrapped = await wrapSleeps(page);
  const paces = [], lateness = [];
  for (const speed of [2, 3, 1]) {
    for (let i = 0; i < 5; ++i) {
      if (wrapped) await page.evaluate(() => { window.sleepLateness = []; });
      const pace = await runA1(page, speed);
      if (speed === 2) paces.push(pace);
      if (wrapped) lateness.push(...await page.evaluate(() => window.sleepLateness));
    }
  }
  const pace = median(paces);
  row(`\`a1\` at display speed 2, ${at(1, ratio)}: minute 0 to 80 / (80 × 2 ms), median of 5`, pace.toFixed(3), "≤ 1.3",
      pace <= 1.3);
  if (wrapped) {
    const late = median(lateness);
    row(`a sleep of 1, 2 or 3 ms (\`a1\` at those speeds), ${at(1, ratio)}: its end after the deadline, median of ${lateness.length}`,
        `${late.toFixed(2)} ms`, "≤ 0.5 ms", late <= 0.5);
    row(`the same sleeps: 90th percentile / the largest (a sleep that meets a frame's drawing ends after it)`,
        `${percentile(lateness, 0.9).toFixed(2)} / ${Math.max(...lateness).toFixed(2)} ms`);
  }
  await page.context().close();
}

// A manual run waiting: the renderer's busy time (the page's tasks) against the wall clock.
if (only("idle")) {
  const page = await fresh(headless, 1, 1);
  await page.goto(pageUrl);
  await running(page);
  await page.click("#a2");
  await page.waitForFunction(() => document.getElementById("Text1").value === " 0");
  await page.cdp.send("Performance.enable");
  const taskTime = async () => (await page.cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const start = await taskTime();
  const began = Date.now();
  await new Promise((done) => setTimeout(done, 5000));
  const share = (await taskTime() - start) / ((Date.now() - began) / 1000);
  row("`a2` waiting for a step in the page, untouched for 5 s: the page's task time / wall time",
      `${(share * 100).toFixed(3)} %`, "< 1 %", share < 0.01);
  await page.context().close();
}
await headless.close();
rmSync(scratch, { recursive: true, force: true });

// A hidden tab: a visible Chromium on an Xvfb of its own, driven over the DevTools pipe (as
// Playwright drives a page, the page stays visible). a1 at speed 50 in front, then with
// another tab in front of it, at each throttling; the pixel ratio is the screen's, 1.
if (only("hidden")) try {
  const chrome = await visibleChromium(executablePath);
  try {
    for (const rate of RATES) {
      const lesson = await chrome.tab(pageUrl);
      await lesson.send("Emulation.setCPUThrottlingRate", { rate });
      await lesson.evaluate(lessonRunning);
      const shown = (await lesson.evaluate(a1Run(50))) / (80 * 50);
      const other = await chrome.tab("about:blank");
      const hiddenBefore = await lesson.evaluate("document.visibilityState") === "hidden";
      const hidden = (await lesson.evaluate(a1Run(50))) / (80 * 50);
      const hiddenThroughout = hiddenBefore && await lesson.evaluate("document.visibilityState") === "hidden";
      const paces = hidden / shown;
      row(`\`a1\` at display speed 50 in a hidden tab, CPU ${rate}×: its pace / the visible tab's (${hidden.toFixed(3)} / ${shown.toFixed(3)})`,
          hiddenThroughout ? paces.toFixed(3) : "the tab did not become hidden", "≤ 1.05", hiddenThroughout && paces <= 1.05);
      await other.close();
      await lesson.close();
    }
  } finally {
    await chrome.close();
  }
} catch (error) {
  console.error(`no hidden-tab rows: ${error.message}`);
}

const size = statSync(pagePath).size;
row("the page, one file with its WebAssembly and font", `${(size / 1024).toFixed(0)} KiB`, "< 1 MiB", size < 1024 * 1024);
