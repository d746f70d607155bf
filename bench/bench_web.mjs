// The lesson's page in Debian's Chromium, headless, from file://: load to the first drawn
// grid, the automatic run's timing at display speeds 100 and 10, the page's CPU while a
// manual run waits, and the page's size. Prints Markdown rows as the other benchmarks do.
// Usage: node bench/bench_web.mjs build/web/park-to-station.html
import { statSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";

// playwright-core is pinned with the page's tests.
const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const pagePath = resolve(process.argv[2] ?? "build/web/park-to-station.html");
const pageUrl = pathToFileURL(pagePath).href;
const executablePath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
if (process.getuid?.() === 0) args.push("--no-sandbox");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const row = (what, figure, target, met) =>
  console.log(`| ${what} | ${figure} | ${target} | ${met === undefined ? "" : met ? "met" : "**short**"} |`);

const browser = await chromium.launch({ executablePath, args });

async function open() {
  const context = await browser.newContext({ viewport: { width: 1023, height: 618 } });
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.body.dataset.state === "running");
  return page;
}

// Load: from the start of navigation to the grid drawn and on the canvas, in the page's clock.
const loads = [];
for (let i = 0; i < 11; ++i) {
  const page = await open();
  loads.push(await page.evaluate(() => window.lessonReadyAt));
  await page.context().close();
}
const load = median(loads);
row("page from file:// to the first drawn grid, median of 11 loads", `${load.toFixed(0)} ms`, "≤ 300 ms", load <= 300);

// An automatic run: from the module taking the click to its return to the idle wait.
async function runTime(page, speed) {
  await page.fill("#Combo1", String(speed));
  const before = await page.evaluate(() => Module.page.waitingSince);
  await page.click("#a1");
  await page.waitForFunction((before) => Module.page.waitingSince > before && Module.page.takenAt > before,
                             before, { timeout: 60000, polling: 50 });
  return page.evaluate(() => Module.page.waitingSince - Module.page.takenAt);
}
for (const [speed, runs, target] of [[100, 3, 1.01], [10, 9, 1.10]]) {
  const page = await open();
  const ratios = [];
  for (let i = 0; i < runs; ++i) ratios.push((await runTime(page, speed)) / (81 * speed));
  const ratio = median(ratios);
  row(`\`a1\` at display speed ${speed} in the page: wall time / (81 × ${speed} ms), median of ${runs} runs`,
      ratio.toFixed(4), `≤ ${target}`, ratio <= target);
  await page.context().close();
}

// A manual run waiting: the renderer's busy time (the page's tasks) against the wall clock.
{
  const page = await open();
  await page.click("#a2");
  await page.waitForFunction(() => document.getElementById("Text1").value === " 0");
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const taskTime = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const start = await taskTime();
  const began = Date.now();
  await new Promise((done) => setTimeout(done, 5000));
  const share = (await taskTime() - start) / ((Date.now() - began) / 1000);
  row("`a2` waiting for a step in the page, untouched for 5 s: the page's task time / wall time",
      `${(share * 100).toFixed(3)} %`, "< 1 %", share < 0.01);
  await page.context().close();
}

const size = statSync(pagePath).size;
row("the page, one file with its WebAssembly and font", `${(size / 1024).toFixed(0)} KiB`, "< 1 MiB", size < 1024 * 1024);
await browser.close();
