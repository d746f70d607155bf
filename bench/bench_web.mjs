// The lesson's page in Debian's Chromium from file://, on a slow device as on a fast one: the
// CPU throttled 1×, 4× and 6× through the DevTools protocol (6× is about a 4 GB Celeron
// Chromebook) at pixel ratios 1 and 2. Start-up (and, as its floor, the same document as
// static HTML without any script), the automatic run's pace at display speeds 100 and 10,
// the waits' precision at full speed, the pace in a hidden tab (a visible Chromium under
// Xvfb: headless pages never become hidden), the page's CPU while a manual run waits, and
// the page's size. Prints Markdown rows as the other benchmarks do.
// Usage: node bench/bench_web.mjs build/web/park-to-station.html
import { mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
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
const executablePath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-gpu"];
if (process.getuid?.() === 0) args.push("--no-sandbox");

const RATES = [1, 4, 6];
const RATIOS = [1, 2];
const SLOWEST = 6;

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

// A fresh page at a CPU throttling and pixel ratio, throttled before it navigates so that its
// start-up is throttled too; `ready` is the page's clock when the lesson waited for its first
// event with its initial screen drawn, from the start of navigation.
async function open(browser, rate, ratio) {
  const context = await browser.newContext({ viewport: { width: 1023, height: 618 }, deviceScaleFactor: ratio });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.state === "running", null, { polling: 50 });
  page.ready = await page.evaluate(() => window.lessonReadyAt);
  page.cdp = cdp;
  // The lesson's own pace: when the module wrote each minute into Text1 (the page shows it at
  // the next frame), and when each of its timed sleeps ended against its deadline: the moment
  // the tick counter shows the wait's milliseconds passed, the wait's own end.
  await page.evaluate(() => {
    const lesson = Module.page;
    window.minutesShown = [];
    window.sleepLateness = [];
    window.work = [];
    const setText = lesson.setText;
    lesson.setText = function (name, text) {
      if (name === "Text1") window.minutesShown.push([performance.now(), text]);
      if (name === "Text1" && text === " 80") window.minutesShown.last?.();
      return setText.call(this, name, text);
    };
    const sleep = lesson.sleep;
    let woke = null;
    lesson.sleep = function (deadline, wakeUp) {
      if (woke !== null) window.work.push(performance.now() - woke);
      return sleep.call(this, deadline, () => {
        woke = performance.now();
        // A sleep that an event ended (the next run's click in the last wait of the one
        // before) has no lateness.
        if (deadline >= 0 && lesson.queuedEvents() === 0) window.sleepLateness.push(woke - deadline);
        wakeUp();
      });
    };
  });
  return page;
}

// a1 at a display speed: from the minute display of minute 0 to that of minute 80, against
// 80 × speed; also the lateness of its sleeps. The page tells the run's end: polling for it
// would take the throttled thread, a few milliseconds at each look, during the run.
async function runA1(page, speed) {
  await page.fill("#Combo1", String(speed));
  await page.evaluate(() => { window.minutesShown = []; window.sleepLateness = []; window.work = []; });
  const ended = page.evaluate(() => new Promise((done) => { window.minutesShown.last = done; }));
  await page.click("#a1");
  await ended;
  return page.evaluate((speed) => {
    const shown = (text) => window.minutesShown.find(([, t]) => t === text)[0];
    return { pace: (shown(" 80") - shown(" 0")) / (80 * speed), lateness: window.sleepLateness, work: window.work };
  }, speed);
}

// The floor under the page's start: the document that the page has built, saved as static
// HTML without any script, read in the same way up to its first layout. What the page takes
// beyond it is its scripts and the module; the rest is the browser's work on the controls
// and the font.
async function staticCopy(browser, folder) {
  const page = await open(browser, 1, 1);
  const html = await page.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    for (const script of copy.querySelectorAll("script")) script.remove();
    const body = copy.querySelector("body");
    body.dataset.state = "loading";
    body.insertAdjacentHTML("beforeend", "<script>document.body.offsetWidth; window.lessonReadyAt = performance.now(); " +
                                         "document.body.dataset.state = 'running';</" + "script>");
    return `<!doctype html>${copy.outerHTML}`;
  });
  await page.context().close();
  const file = join(folder, "static-copy.html");
  writeFileSync(file, html);
  return pathToFileURL(file).href;
}
async function staticStartUp(browser, url, rate, ratio) {
  const context = await browser.newContext({ viewport: { width: 1023, height: 618 }, deviceScaleFactor: ratio });
  const page = await context.newPage();
  await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate });
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === "running", null, { polling: 50 });
  const ready = await page.evaluate(() => window.lessonReadyAt);
  await context.close();
  return ready;
}

const headless = await chromium.launch({ executablePath, args: [...args, "--headless"] });
const scratch = mkdtempSync(join(tmpdir(), "pts-bench-web-"));
const staticUrl = await staticCopy(headless, scratch);

for (const ratio of RATIOS) {
  for (const rate of RATES) {
    const loads = [];
    for (let i = 0; i < 9; ++i) {
      const page = await open(headless, rate, ratio);
      loads.push(page.ready);
      await page.context().close();
    }
    const load = median(loads);
    row(`start-up, navigation to the running lesson, ${at(rate, ratio)}, median of 9`, `${load.toFixed(0)} ms`,
        rate === SLOWEST ? "≤ 400 ms" : undefined, rate === SLOWEST ? load <= 400 : undefined);
    if (rate === SLOWEST) {
      const floors = [];
      for (let i = 0; i < 9; ++i) floors.push(await staticStartUp(headless, staticUrl, rate, ratio));
      row(`reference: the same document as static HTML, without any script, to its first layout, ${at(rate, ratio)}, median of 9`,
          `${median(floors).toFixed(0)} ms`);
    }

    const page = await open(headless, rate, ratio);
    if (ratio === 1 && rate > 1) {
      // The throttling stops the page's thread now and then: a busy loop sees the pauses.
      const pauses = await page.evaluate(() => {
        const found = [];
        let last = performance.now();
        for (const end = last + 500; last < end;) {
          const now = performance.now();
          if (now - last > 0.3) found.push(now - last);
          last = now;
        }
        return found;
      });
      row(`the throttled thread's pauses, CPU ${rate}×, seen by a busy loop for 500 ms: median / the largest`,
          `${median(pauses).toFixed(1)} / ${Math.max(...pauses).toFixed(1)} ms`);
    }
    for (const [speed, runs, target] of [[100, 3, 1.02], [10, 7, 1.10]]) {
      const paces = [], work = [], lateness = [];
      for (let i = 0; i < runs; ++i) {
        const result = await runA1(page, speed);
        paces.push(result.pace);
        work.push(...result.work);
        lateness.push(...result.lateness);
      }
      const pace = median(paces);
      row(`\`a1\` at display speed ${speed}, ${at(rate, ratio)}: minute 0 to 80 / (80 × ${speed} ms), median of ${runs}`,
          pace.toFixed(4), rate === SLOWEST ? `≤ ${target}` : undefined, rate === SLOWEST ? pace <= target : undefined);
      row(`of which, a minute: its own work (the module from its wake to its next sleep) / its sleep's end after the tick counter's deadline, means`,
          `${mean(work).toFixed(2)} / ${mean(lateness).toFixed(2)} ms`);
    }
    await page.context().close();
  }
}

// The waits at full speed: speed "2" was 2.2 × its time when a chained timer waited at least
// 4 ms; and each timed sleep's end against its deadline.
for (const ratio of RATIOS) {
  const page = await open(headless, 1, ratio);
  const paces = [], lateness = [];
  for (const speed of [2, 3, 1]) {
    for (let i = 0; i < 5; ++i) {
      const result = await runA1(page, speed);
      if (speed === 2) paces.push(result.pace);
      lateness.push(...result.lateness);
    }
  }
  const pace = median(paces);
  row(`\`a1\` at display speed 2, ${at(1, ratio)}: minute 0 to 80 / (80 × 2 ms), median of 5`, pace.toFixed(3), "≤ 1.3",
      pace <= 1.3);
  const late = median(lateness);
  row(`a sleep of 1, 2 or 3 ms (\`a1\` at those speeds), ${at(1, ratio)}: its end after the deadline, median of ${lateness.length}`,
      `${late.toFixed(2)} ms`, "≤ 0.5 ms", late <= 0.5);
  row(`the same sleeps: 90th percentile / the largest (a sleep that meets a frame's drawing ends after it)`,
      `${percentile(lateness, 0.9).toFixed(2)} / ${Math.max(...lateness).toFixed(2)} ms`);
  await page.context().close();
}

// A manual run waiting: the renderer's busy time (the page's tasks) against the wall clock.
{
  const page = await open(headless, 1, 1);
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
try {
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
