// The lesson's page from the keyboard: Enter, the speed list's keys and PageDown/PageUp in a
// headless Chromium; then the browser's own shortcuts, Backspace and a real paste in a visible
// Chromium on a private X display.
// Usage: node keys_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

import { startDisplay } from "./display.mjs";
import { ENGINES } from "./engines.mjs";

import {
  close, hasTool, lessonInChromium, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;
const { pageUrl } = lesson;
const findChromium = ENGINES.chromium.find;

describe("every pupil", () => {
  test("Enter presses a focused button; the speed list works from the keyboard", async () => {
    const page = await openLesson();
    await page.focus("#a2");
    await page.keyboard.press("Enter");
    await waitForMinute(page, 0);
    await page.focus("#tugihe");
    await page.keyboard.press("Enter");
    await waitForMinute(page, 1);

    await page.focus("#Combo1");
    const listShown = () => page.isVisible("[role=listbox]");
    const highlighted = () => page.textContent("[role=option][aria-selected=true]");
    await page.keyboard.press("Alt+ArrowDown");
    assert.ok(await listShown(), "Alt+Down opens");
    assert.equal(await highlighted(), "100");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowUp");
    assert.equal(await highlighted(), "150");
    assert.equal(await page.getAttribute("#Combo1", "aria-activedescendant"),
                 await page.$eval("[role=option][aria-selected=true]", (e) => e.id));
    await page.keyboard.press("Enter");
    assert.ok(!(await listShown()), "Enter picks and closes");
    assert.equal(await page.inputValue("#Combo1"), "150");
    await page.keyboard.press("F4");
    assert.ok(await listShown(), "F4 opens");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Escape");
    assert.ok(!(await listShown()), "Escape closes");
    assert.equal(await page.inputValue("#Combo1"), "150", "without picking");
    await close(page);
  });
});

describe("a teacher's kit", () => {
  test("PageDown and PageUp step like Right and Left, also with the speed list open", async () => {
    const page = await openLesson({ link: "#run=ab2&minute=3" });
    await waitForMinute(page, 3);
    await page.keyboard.press("PageDown");
    await waitForMinute(page, 4);
    await page.keyboard.press("PageUp");
    await waitForMinute(page, 3);
    await page.click("#Combo1 + .arrow");
    assert.ok(await page.isVisible("#Combo1-list"));
    await page.keyboard.press("PageDown");
    await waitForMinute(page, 4);
    await page.keyboard.press("PageUp");
    await waitForMinute(page, 3);
    assert.ok(await page.isVisible("#Combo1-list"), "the list stays open");
    assert.equal(await page.inputValue("#Combo1"), "100", "the speed stays");
    await close(page);
  });
});

// A headless browser does not act on its own shortcuts (Alt+Left for back): these keys go as
// real key presses through an X server to a visible Chromium, opened from a link so that there
// is somewhere to go back to.
describe("keys in a visible browser", { skip: !hasTool("Xvfb") || !hasTool("xdotool") }, () => {
  let display, visible, page;
  const xdotool = (...args) => execFileSync("xdotool", args, { env: { ...process.env, DISPLAY: display.name }, encoding: "utf8" }).trim();

  before(async () => {
    display = await startDisplay({ width: 1100, height: 700 });
    const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-position=0,0", "--window-size=1100,700"];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    visible = await chromium.launch({ executablePath: findChromium(), headless: false, args,
                                      env: { ...process.env, DISPLAY: display.name, WAYLAND_DISPLAY: "" } });
    const directory = mkdtempSync(join(tmpdir(), "pts-link-"));
    const linkPage = join(directory, "school.html");
    writeFileSync(linkPage, `<!doctype html><meta charset="utf-8"><a id="go" href="${pageUrl}">公園から駅へ</a>`);
    page = await visible.newPage();
    await page.goto(pathToFileURL(linkPage).href);
    await page.click("#go");
    await page.waitForFunction(() => document.body.dataset.state === "running");
    const window = xdotool("search", "--sync", "--onlyvisible", "--class", "chromium").split("\n")[0];
    xdotool("windowfocus", "--sync", window);
  });
  after(async () => {
    await visible?.close();
    await display?.stop();
  });

  const press = (keys) => xdotool("key", "--delay", "30", keys);

  test("the step keys with any modifier step the run and never leave the lesson", async () => {
    await page.click("#a2");
    await waitForMinute(page, 0);
    await page.focus("#gamen");
    let minute = 0;
    for (const [keys, step] of [["Right", 1], ["alt+Right", 1], ["ctrl+Right", 1], ["super+Right", 1],
                                ["alt+Left", -1], ["shift+Left", -1], ["ctrl+Left", -1], ["Right", 1]]) {
      press(keys);
      minute += step;
      await waitForMinute(page, minute, 5000);
      assert.equal(page.url(), pageUrl, `${keys} left the lesson`);
    }
    // In the speed box the caret still moves; Alt+Left only steps.
    await page.click("#Combo1");
    await page.evaluate(() => document.getElementById("Combo1").setSelectionRange(3, 3));
    press("Left");
    await waitForMinute(page, --minute, 5000);
    assert.equal(await page.evaluate(() => document.getElementById("Combo1").selectionStart), 2);
    press("alt+Left");
    await waitForMinute(page, --minute, 5000);
    assert.equal(page.url(), pageUrl);
  });

  // A real paste: the browser itself would put a blank where the break was ("3 0", read as 3).
  test("a line break pasted into the speed box is dropped", { skip: !hasTool("xclip") }, async () => {
    // xclip in the foreground owns the clipboard until it is ended.
    const owner = spawn("xclip", ["-selection", "clipboard", "-quiet"],
                        { stdio: ["pipe", "ignore", "ignore"], env: { ...process.env, DISPLAY: display.name } });
    owner.stdin.end("3\r0");
    await new Promise((resolve) => setTimeout(resolve, 300));
    try {
      await page.click("#Combo1");
      await page.evaluate(() => document.getElementById("Combo1").select());
      press("ctrl+v");
      await page.waitForFunction(() => !["100", "10"].includes(document.getElementById("Combo1").value), null,
                                 { timeout: 5000 });
    } finally {
      owner.kill();
    }
    assert.equal(await page.inputValue("#Combo1"), "30");
    await page.fill("#Combo1", "100");
  });

  test("Backspace outside a text box never navigates; inside one it deletes", async () => {
    await page.focus("#gamen");
    press("BackSpace");
    await page.focus("#a1");
    press("BackSpace");
    await page.waitForTimeout(300);
    assert.equal(page.url(), pageUrl);
    await page.click("#Combo1");
    await page.evaluate(() => document.getElementById("Combo1").setSelectionRange(3, 3));
    press("BackSpace");
    await page.waitForFunction(() => document.getElementById("Combo1").value === "10");
    assert.equal(page.url(), pageUrl);
  });
});
