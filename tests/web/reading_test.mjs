// What a pupil who cannot see the page gets of it in a headless Chromium: axe-core's findings,
// the order in which a screen reader reads the form, and the live region's words.
// Usage: node reading_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

import {
  close, lessonInChromium, setSpeed, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

describe("every pupil", () => {
  // What axe-core finds on the page, any impact, as "rule: element" lines.
  async function axeViolations(page) {
    // Evaluated, not added as a script element, which the page's policy refuses.
    if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) await page.evaluate(axeSource);
    return page.evaluate(async () => {
      const { violations } = await window.axe.run(document);
      return violations.flatMap((v) => v.nodes.map((n) => `${v.id} (${v.impact}): ${n.target.join(" ")}`));
    });
  }
  const heard = (page) => page.textContent("#announcer");

  // Its rules include the viewport's: pinch zoom must stay allowed.
  test("axe-core finds nothing at the start, in a manual wait and at the end of a run", async () => {
    const page = await openLesson();
    assert.deepEqual(await axeViolations(page), [], "at the start");
    await page.click("#ab2");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 1);
    assert.deepEqual(await axeViolations(page), [], "in a manual wait");
    await page.click("#syoki");
    await setSpeed(page, "0");
    await page.click("#abus1");
    await waitForMinute(page, 80);
    assert.deepEqual(await axeViolations(page), [], "at the end of a run");
    await close(page);
  });

  // What Chromium gives a screen reader, in its order: headings, groups and controls with
  // their names ("group > role: name" inside a group), and the texts outside them.
  async function readingOrder(page) {
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const said = ["heading", "button", "checkbox", "textbox", "combobox", "image"];
    const order = [];
    const walk = (node, group) => {
      if (!node) return;
      const role = node.role?.value, name = (node.name?.value ?? "").replace(/\s+/g, " ");
      if (!node.ignored && (said.includes(role) || role === "group" || role === "StaticText")) {
        order.push(`${group ? `${group} > ` : ""}${role === "StaticText" ? "text" : role}: ${name}`);
        if (said.includes(role)) return;  // read as one: its own texts are its name
        if (role === "group") group = name;
      }
      for (const child of node.childIds ?? []) walk(byId.get(child), group);
    };
    walk(nodes[0], "");
    return order;
  }

  // Line by line as the form is seen, while Tab keeps the layout's order: the heading first,
  // each caption before its control, 自動 and 手動 as groups of their buttons. Value boxes out
  // of sight are not read; in sight they follow the graph.
  test("a screen reader reads the form line by line", async () => {
    const page = await openLesson();
    const group = (name, buttons) => [`group: ${name}`, ...buttons.map((b) => `${name} > button: ${b}`)];
    const runs = ["Ａさん", "Ｂさん", "バ ス", "Ａさん・Ｂさん", "Ａさん・バス"];
    const expected = (boxes) => [
      "heading: １次関数の利用 公園から駅へ",
      "text: Ａさんが出発してからの時間", "textbox: Ａさんが出発してからの時間、分", "text: 分",
      "button: 初期画面",
      "image: グラフ", ...boxes, "textbox: グラフの実行中",
      ...group("自動", runs),
      ...group("手動", [...runs, "1分戻す", "1分進める"]),
      "text: 位 置", "checkbox: 位置の線を表示", "text: 値", "checkbox: 位置の値を表示",
      "text: 時 間", "checkbox: 時間の線を表示", "text: 値", "checkbox: 時間の値を表示",
      "text: 表示速度", "combobox: 表示速度、ミリ秒", "button: 一覧を開く",
      "button: 終 了",
    ];
    const upToEnd = (order) => order.slice(0, order.indexOf("button: 終 了") + 1);
    assert.deepEqual(upToEnd(await readingOrder(page)), expected([]), "at the start");
    await page.check("#atai");
    await page.check("#atai2");
    await page.click("#ab2");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 1);
    await page.waitForFunction(() => document.getElementById("Text4").tabIndex === 0);
    assert.deepEqual(upToEnd(await readingOrder(page)),
                     expected(["textbox: 時間の値、分", "textbox: 位置の値、メートル", "textbox: 二つ目の位置の値、メートル"]),
                     "in a manual run with the values shown");
    await close(page);
  });

  test("a polite live region tells each minute of a manual run and the end of an automatic one", async () => {
    const page = await openLesson();
    assert.equal(await page.getAttribute("#announcer", "aria-live"), "polite");
    const box = await page.locator("#announcer").boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, "never seen");
    await page.click("#ab2");
    await page.waitForFunction(() => document.getElementById("announcer").textContent.startsWith("0分"));
    // Where the run put the focus, what the keys do: in a manual run only.
    assert.equal(await page.evaluate(() => document.activeElement.id), "Text5");
    assert.equal(await page.getAttribute("#Text5", "aria-description"), "右矢印キーで1分進め、左矢印キーで1分戻す");
    for (let t = 1; t <= 12; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    assert.equal(await heard(page), "12分：Ａさん 3400 メートル、Ｂさん 3850 メートル");
    assert.match(await page.getAttribute("#gamen", "aria-description"),
                 /Ａさん 0分 4000 メートル から 12分 3400 メートル まで、Ｂさん 10分 4000 メートル から 12分 3850 メートル まで$/);
    await page.keyboard.press("ArrowLeft");
    await waitForMinute(page, 11);
    assert.equal(await heard(page), "11分：Ａさん 3450 メートル、Ｂさん 3925 メートル");

    // An automatic run: what the region told, in order; the last minute once, with the end.
    await page.evaluate(() => {
      window.told = [];
      const region = document.getElementById("announcer");
      new MutationObserver(() => window.told.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
    });
    await setSpeed(page, "10");
    await page.click("#a1");
    await page.waitForFunction(() => document.getElementById("announcer").textContent.includes("終わりました"));
    assert.equal(await heard(page), "80分：Ａさん 0 メートル。グラフの実行が終わりました");
    assert.equal(await page.getAttribute("#Text5", "aria-description"), null);
    const told = await page.evaluate(() => window.told.filter((text) => text));
    assert.deepEqual(told.filter((text) => text.startsWith("80分")), [told.at(-1)]);
    assert.ok(told.length < 10, told.join(" / "));
    await close(page);
  });
});
