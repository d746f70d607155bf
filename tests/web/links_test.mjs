// Scene links of the lesson's page in a headless Chromium: a link opens its scene, a refused one
// says why in a notice inside the window, a link opened in the same tab starts its scene
// whatever the lesson was doing, and the graph's menu copies the link of the scene shown.
// Usage: node links_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  BACK, INK, aPoint, close, lessonInChromium, pixel, text1, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;
const { pageUrl } = lesson;

describe("a teacher's kit", () => {
  const picture = (page) => page.evaluate(() => {
    const canvas = document.querySelector("#gamen canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; ++i) sum = (sum * 31 + data[i]) >>> 0;
    return sum;
  });

  test("a link opens a manual run at minute 12; Right goes on to 13", async () => {
    const page = await openLesson({ link: "#speed=250&show=iti,atai2,jikan,atai&run=a2&minute=12" });
    await waitForMinute(page, 12);
    assert.equal(await page.inputValue("#Combo1"), "250");
    for (const box of ["iti", "atai2", "jikan", "atai"]) assert.ok(await page.isChecked(`#${box}`), box);
    assert.equal(await page.inputValue("#Text3"), " 3400");
    assert.ok(!(await page.isDisabled("#tugihe")));
    const [x, y] = aPoint(12.5);
    assert.deepEqual(await pixel(page, x, y), BACK, "minute 13's segment is not drawn yet");
    await page.keyboard.press("ArrowRight");
    await waitForMinute(page, 13);
    assert.deepEqual(await pixel(page, x, y), INK, "minute 13's segment");
    assert.equal(await page.isVisible("#link-notice"), false);
    await close(page);
  });

  test("a refused link says so in Japanese, then the lesson starts as without one", async () => {
    for (const [link, says] of [["#run=a2&minute=90", /minute の「90」は使えません/],
                                ["#show=iti,time", /show の「iti,time」は使えません/],
                                ["#colour=red", /「colour」という設定はありません/],
                                ["#show=iti&show=jikan", /show が2回以上指定されています。/],
                                ["#minute=12", /minute の「12」は手動の場面でしか使えません。/],
                                ["#run=%1B%5B2J", /run の「\\x1B\[2J」は使えません/]]) {
      const page = await openLesson({ link });
      assert.ok(await page.isVisible("#link-notice"), link);
      assert.match(await page.textContent("#link-notice-text"), says);
      assert.match(await page.textContent("#link-notice-text"), /設定なしで始めます。$/);
      assert.equal(await text1(page), "0");
      assert.equal(await page.inputValue("#Combo1"), "100");
      assert.ok(!(await page.isChecked("#iti")));
      assert.ok(await page.isDisabled("#tugihe"));
      await page.click("#link-notice-close");
      assert.equal(await page.isVisible("#link-notice"), false);
      await close(page);
    }
  });

  // A refused value is quoted, a long one in part: the notice stays inside the window and
  // closes with Escape (33 KB of a value made it 7,500 pixels high, its 閉じる out of reach).
  for (const [name, link, quoted] of [
    ["a long value", `#run=${"x".repeat(33000)}`, `「${"x".repeat(60)}…」`],
    ["a long setting's name", `#${"y".repeat(33000)}=1`, `「${"y".repeat(60)}…」`],
    ["a long value in Japanese, cut between characters", `#show=${"%E3%81%82".repeat(4000)}`, `「${"あ".repeat(60)}…」`],
    ["a value of 60 characters, whole", `#run=${"z".repeat(60)}`, `「${"z".repeat(60)}」`],
  ]) {
    test(`a refused link with ${name} gives a notice inside the window`, async () => {
      const page = await openLesson({ link, height: 500 });
      assert.ok((await page.textContent("#link-notice-text")).includes(quoted), await page.textContent("#link-notice-text"));
      const [notice, closer, viewport] = await page.evaluate(() => [
        document.getElementById("link-notice").getBoundingClientRect().toJSON(),
        document.getElementById("link-notice-close").getBoundingClientRect().toJSON(),
        [innerWidth, innerHeight]]);
      for (const [what, box] of [["the notice", notice], ["閉じる", closer]])
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport[0] && box.bottom <= viewport[1],
                  `${what} ${JSON.stringify(box)} inside ${viewport}`);
      assert.ok(closer.height >= 24, `閉じる is ${closer.height} CSS px high`);
      await page.keyboard.press("Escape");
      assert.equal(await page.isVisible("#link-notice"), false, "Escape closes it");
      assert.equal(await text1(page), "0");
      await close(page);
    });
  }

  // The address bar's fragment changed in the same tab (a link pasted there, Back): the lesson
  // starts on that scene as if the link had been opened, whatever it was doing, and the run
  // it was in neither goes on nor draws, and is let go.
  for (const [name, link, before] of [
    ["waiting in a manual run", "#run=a2&minute=30", (page) => waitForMinute(page, 30)],
    ["in an automatic run's pause", "#speed=40&run=bus1", (page) => waitForMinute(page, 5)],
    ["ended by 終  了", "", async (page) => {
      await page.click("#end");
      await page.waitForFunction(() => document.body.dataset.state === "ended");
    }],
    ["showing a refused link's notice", "#minute=90", (page) => page.waitForSelector("#link-notice:not([hidden])")],
  ]) {
    test(`a scene link opened in the same tab starts that scene, the lesson ${name}`, async () => {
      const scene = "#show=iti,jikan&run=ab2&minute=12";
      const fresh = await openLesson({ link: scene });
      await waitForMinute(fresh, 12);
      const page = await openLesson({ link, record: true });
      await before(page);
      // The instances of the module that the page still holds.
      const instances = () => page.evaluate(() => window.moduleCalls.instances.filter((instance) => instance.deref()).length);
      assert.equal(await instances(), 1, "one instance of the module before");
      // The fresh start's controls take the place of the old ones.
      await page.evaluate((scene) => {
        window.oldControl = document.getElementById("a1");
        location.hash = scene;
      }, scene);
      await page.waitForFunction(() => document.body.dataset.state === "running" && !window.oldControl.isConnected);
      await waitForMinute(page, 12);
      assert.equal(await picture(page), await picture(fresh), "the scene's graph");
      for (const box of ["iti", "atai2", "jikan", "atai"])
        assert.equal(await page.isChecked(`#${box}`), ["iti", "jikan"].includes(box), box);
      assert.equal(await page.inputValue("#Combo1"), "100", "the speed of a fresh start");
      for (const id of ["#link-notice", "#ended", "#failed"]) assert.equal(await page.isVisible(id), false, id);
      assert.equal(await page.locator("#a1").count(), 1, "one set of controls");
      for (const lesson of [page, fresh]) {
        await lesson.keyboard.press("ArrowRight");
        await waitForMinute(lesson, 13);
      }
      assert.equal(await picture(page), await picture(fresh), "a step goes on from the scene alone");
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("HeapProfiler.collectGarbage");
      assert.equal(await instances(), 1, "the old instance is let go");
      await close(page);
      await close(fresh);
    });
  }

  test("the graph's menu copies the link of the scene, which opens the same scene", async () => {
    const page = await openLesson();
    await page.check("#jikan");
    await page.click("#bus2");
    await waitForMinute(page, 0);
    for (let t = 1; t <= 25; ++t) {
      await page.keyboard.press("ArrowRight");
      await waitForMinute(page, t);
    }
    await page.click("#gamen", { button: "right", position: { x: 400, y: 200 } });
    const entries = await page.$$eval("#graph-menu [role=menuitem]", (items) => items.map((i) => i.textContent));
    assert.deepEqual(entries, ["グラフをコピー", "グラフを画像として保存…", "この場面のリンクをコピー", "ワークシートを印刷…",
                               "解答つきワークシートを印刷…"]);
    await page.getByRole("menuitem", { name: "この場面のリンクをコピー" }).click();
    // The notice shows the link too, to copy by hand.
    await page.waitForFunction(() => document.getElementById("link-notice-link").textContent);
    assert.equal(await page.isVisible("#graph-menu"), false);
    const link = await page.textContent("#link-notice-link");
    assert.equal(link, `${pageUrl}#speed=100&show=jikan&run=bus2&minute=25`);
    assert.match(await page.textContent("#link-notice"), /リンク/);
    assert.ok(!(await page.isDisabled("#tugihe")), "the run still waits");

    const again = await openLesson({ link: link.slice(pageUrl.length) });
    await waitForMinute(again, 25);
    assert.equal(await picture(again), await picture(page), "the same graph");
    assert.equal(await again.inputValue("#Text2"), await page.inputValue("#Text2"));
    await close(again);
    await close(page);
  });
});
