// The three engines of the pupils' devices behind one small interface, so that one sequence of
// steps runs in each: Chromium through playwright-core, Firefox (Gecko) through puppeteer-core
// over WebDriver BiDi, WebKitGTK's MiniBrowser through selenium-webdriver (webkit.mjs).
// `scale` is the device pixel ratio. Every tab offers:
//   goto(url), evaluate(source, ...args) — source is a function's text, run in the page —
//   click(selector), rightClick(selector), press(key) with key "ArrowRight", "ArrowLeft" or
//   "Shift+ArrowLeft", screenshot() (the viewport as a PNG in a Buffer),
//   close().
import { execFileSync } from "node:child_process";

import { chromium } from "playwright-core";
import puppeteer from "puppeteer-core";
import { Key } from "selenium-webdriver";

import { findMiniBrowser, openWebKit } from "./webkit.mjs";

function findProgram(names) {
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

export const ENGINES = {
  chromium: { find: () => process.env.CHROMIUM || findProgram(["chromium", "chromium-browser"]), open: openChromium },
  firefox: { find: () => process.env.FIREFOX || findProgram(["firefox-esr", "firefox"]), open: openFirefox },
  webkit: { find: findMiniBrowser, open: openWebKitTab },
};

const call = (source, args) => `return (${source})(...${JSON.stringify(args)});`;

// Debian's Chromium through playwright-core, headless, quiet towards the network.
export async function launchChromium() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: ENGINES.chromium.find(), args });
}

async function openChromium({ scale = 1, width = 1023, height = 618 } = {}) {
  const browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale });
  const page = await context.newPage();
  return {
    page,
    goto: (url) => page.goto(url),
    evaluate: (source, ...args) => page.evaluate(new Function(call(source, args))),
    click: (selector) => page.click(selector),
    rightClick: (selector) => page.click(selector, { button: "right" }),
    press: (key) => page.keyboard.press(key),
    screenshot: () => page.screenshot(),
    close: () => browser.close(),
  };
}

// Puppeteer's setViewport sends WebDriver BiDi's emulation.setScreenOrientationOverride beside
// the size; Firefox ESR 140 (Debian 12's main archive) does not know that command and the size
// is then not set either. There, the size alone is asked for, and what was set is checked.
async function setFirefoxViewport(page, { width, height }) {
  try {
    await page.setViewport({ width, height });
  } catch (error) {
    if (!/unknown command emulation\.setScreenOrientationOverride/.test(error.message)) throw error;
    await page.mainFrame().browsingContext.setViewport({ viewport: { width, height } });
  }
  // The page may take the new size a frame later.
  const deadline = Date.now() + 5000;
  for (;;) {
    const set = await page.evaluate(() => [innerWidth, innerHeight]);
    if (set[0] === width && set[1] === height) return;
    if (Date.now() > deadline) throw new Error(`Firefox's viewport is ${set.join(" × ")}, not ${width} × ${height}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

async function openFirefox({ scale = 1, width = 1023, height = 618 } = {}) {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: ENGINES.firefox.find(),
    headless: true,
    // Firefox's own pixel ratio: the screen of a high-density device.
    extraPrefsFirefox: { "layout.css.devPixelsPerPx": String(scale) },
    args: [`--width=${width}`, `--height=${height}`],
  });
  let page;
  try {
    page = await browser.newPage();
    await setFirefoxViewport(page, { width, height });
  } catch (error) {
    // A browser left running would hold the test's process until its time runs out.
    await browser.close();
    throw error;
  }
  return {
    page,
    goto: (url) => page.goto(url),
    evaluate: (source, ...args) => page.evaluate(new Function(call(source, args))),
    click: (selector) => page.click(selector),
    rightClick: (selector) => page.click(selector, { button: "right" }),
    async press(key) {
      const [modifier, name] = key.includes("+") ? key.split("+") : [null, key];
      if (modifier) await page.keyboard.down(modifier);
      await page.keyboard.press(name);
      if (modifier) await page.keyboard.up(modifier);
    },
    screenshot: async () => Buffer.from(await page.screenshot()),
    close: () => browser.close(),
  };
}

async function openWebKitTab({ scale = 1, width = 1023, height = 618 } = {}) {
  // The display a little larger than the window and its frame, in the screen's pixels.
  const browser = await openWebKit({ scale, width: (width + 64) * scale, height: (height + 128) * scale });
  const { driver } = browser;
  // The window's size is its frame's: the page's viewport is made the size asked for.
  const [innerWidth, innerHeight] = await driver.executeScript("return [innerWidth, innerHeight]");
  const outer = await driver.manage().window().getRect();
  await driver.manage().window().setRect({
    x: 0, y: 0, width: outer.width + width - innerWidth, height: outer.height + height - innerHeight,
  });
  const KEYS = { ArrowRight: Key.ARROW_RIGHT, ArrowLeft: Key.ARROW_LEFT, Shift: Key.SHIFT };
  return {
    driver,
    goto: (url) => driver.get(url),
    evaluate: (source, ...args) => driver.executeScript(call(source, args)),
    click: async (selector) => (await driver.findElement({ css: selector })).click(),
    rightClick: async (selector) => driver.actions().contextClick(await driver.findElement({ css: selector })).perform(),
    async press(key) {
      const names = key.split("+");
      let actions = driver.actions();
      for (const name of names.slice(0, -1)) actions = actions.keyDown(KEYS[name]);
      actions = actions.keyDown(KEYS[names.at(-1)]).keyUp(KEYS[names.at(-1)]);
      for (const name of names.slice(0, -1).reverse()) actions = actions.keyUp(KEYS[name]);
      await actions.perform();
    },
    screenshot: async () => Buffer.from(await driver.takeScreenshot(), "base64"),
    close: () => browser.close(),
  };
}

// Polls a condition in the page (a function's text) until it holds.
export async function waitUntil(tab, source, args = [], { timeout = 20000, what = source } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    if (await tab.evaluate(source, ...args)) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}
