// The lesson's page on touch screens (an iPad both ways round, a Chromebook) in a headless
// Chromium: taps as clicks, the check boxes' and every control's 24 × 24 targets, the speed
// list by touch without the on-screen keyboard, captions that cannot be selected.
// Usage: node touch_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  centreOf, close, lessonInChromium, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;

describe("runs", () => {
  test("a tap is a click on a tablet", async () => {
    const page = await openLesson({ width: 1180, height: 820, scale: 2, touch: true });
    await page.tap("#a2");
    await waitForMinute(page, 0);
    await page.tap("#tugihe");
    await waitForMinute(page, 1);
    await close(page);
  });
});

describe("every pupil", () => {
  // An iPad both ways round and a Chromebook: the 24 × 24 CSS pixels around a check box are
  // its target, to its corners, and taps at their edges and corners and on its caption toggle
  // it and no other. (Chromium moves a tap near a corner between two boxes to the one it
  // thinks likelier: upright, it took 6 of these taps to a neighbour.)
  for (const [width, height, scale] of [[1024, 768, 2], [768, 1024, 2], [1366, 768, 1.25]]) {
    test(`${width} × ${height} at ${scale}: taps around a check box and on its caption toggle it`, async () => {
      const page = await openLesson({ width, height, scale, touch: true });
      const boxes = ["iti", "atai2", "jikan", "atai"];
      const ticked = () => page.evaluate((boxes) => boxes.filter((b) => document.getElementById(b).checked), boxes);
      const centre = async (selector) => {
        const r = await page.locator(selector).boundingBox();
        return [r.x + r.width / 2, r.y + r.height / 2];
      };
      for (const box of boxes) {
        const [x, y] = await centre(`#${box}`);
        let expected = false;
        for (const [dx, dy] of [[-11.5, -11.5], [11.5, -11.5], [11.5, 11.5], [-11.5, 11.5]]) {
          await page.mouse.click(x + dx, y + dy);
          expected = !expected;
          assert.deepEqual(await ticked(), expected ? [box] : [], `${box}, clicked at ${dx}, ${dy}`);
        }
        for (const [dx, dy] of [[-11.5, -11.5], [11.5, -11.5], [11.5, 11.5], [-11.5, 11.5],
                                [-11.5, 0], [0, -11.5], [11.5, 0], [0, 11.5]]) {
          await page.touchscreen.tap(x + dx, y + dy);
          expected = !expected;
          assert.deepEqual(await ticked(), expected ? [box] : [], `${box}, tapped at ${dx}, ${dy}`);
        }
      }
      for (const [caption, box] of [["Label7", "iti"], ["Label19", "atai2"], ["Label9", "jikan"], ["Label10", "atai"]]) {
        const [x, y] = await centre(`#${caption}`);
        await page.touchscreen.tap(x, y);
        assert.deepEqual(await ticked(), [box], `${caption}'s caption`);
        await page.touchscreen.tap(x, y);
      }
      // The speed list's arrow, tapped at the edges of its square (the open list lies above it).
      const [ax, ay] = await centre("#Combo1 ~ .arrow");
      for (const [dx, dy] of [[-11.5, 0], [11.5, 0], [0, -11.5], [0, 11.5]]) {
        await page.touchscreen.tap(ax + dx, ay + dy);
        assert.ok(await page.isVisible("[role=listbox]"), `the list opens at ${dx}, ${dy}`);
        await page.touchscreen.tap(ax, ay);
        assert.ok(!(await page.isVisible("[role=listbox]")), `and closes`);
      }
      // Every button of the form is big enough by itself.
      const small = await page.evaluate(() => [...document.querySelectorAll("#stage button.button")]
        .filter((b) => { const r = b.getBoundingClientRect(); return r.width < 24 || r.height < 24; }).map((b) => b.id));
      assert.deepEqual(small, []);
      // The page's full-screen control answers in the free band under 終  了, to its edges.
      const band = await page.evaluate(() => {
        const button = document.getElementById("fullscreen");
        const r = button.getBoundingClientRect();
        const scale = r.height / 18;
        const top = r.top - 4 * scale + 1, bottom = r.bottom + 3 * scale - 1, x = r.left + r.width / 2;
        return { hit: [top, bottom].map((y) => document.elementFromPoint(x, y) === button),
                 height: bottom - top + 2 };
      });
      assert.deepEqual(band.hit, [true, true]);
      if (width > height) assert.ok(band.height >= 24, `the band is ${band.height} CSS px high`);
      await close(page);
    });
  }

  // Every control answers in a square of at least 24 × 24 CSS pixels (to within the pixel
  // that the probes' grid leaves), found by asking the page what lies under each point: the
  // captions of the check boxes, the speed box's field and arrow, the full-screen control.
  // The speed list's items and the graph menu's entries, one above the other, are as high.
  for (const [width, height] of [[768, 1024], [1024, 768]]) {
    test(`${width} × ${height} at 2: every control is a 24 × 24 target`, async () => {
      const page = await openLesson({ width, height, scale: 2, touch: true });
      const largest = await page.evaluate(() => {
        // What a tap at a point works: a caption its check box, the speed box's layer its field.
        const works = (x, y) => {
          const e = document.elementFromPoint(x, y);
          if (!e) return null;
          if (e.closest("#fullscreen")) return "fullscreen";
          if (e.classList.contains("arrow")) return "arrow";
          if (e.classList.contains("combo") || e.id === "Combo1") return "Combo1";
          if (e.closest("label")) return e.closest("label").control?.id ?? null;
          return e.closest("[id]")?.id ?? null;
        };
        const sides = {};
        for (const [name, selector] of [["Label7", "#Label7"], ["Label19", "#Label19"], ["Label9", "#Label9"],
                                        ["Label10", "#Label10"], ["iti", "#iti"], ["atai", "#atai"],
                                        ["Combo1", "#Combo1"], ["arrow", "#Combo1 ~ .arrow"], ["fullscreen", "#fullscreen"]]) {
          const element = document.querySelector(selector);
          const r = element.getBoundingClientRect();
          const goal = element.closest("label")?.control?.id ?? (name === "arrow" || name === "fullscreen" ? name : element.id);
          // The largest square of points 1 px apart, around the control, that all work it.
          const x0 = Math.floor(r.left) - 30, y0 = Math.floor(r.top) - 30;
          const columns = Math.ceil(r.width) + 60, rows = Math.ceil(r.height) + 60;
          const square = new Array(columns + 1).fill(0);
          let best = 0;
          for (let j = 0; j < rows; ++j) {
            let diagonal = 0;
            for (let i = 0; i < columns; ++i) {
              const above = square[i + 1];
              square[i + 1] = works(x0 + i + 0.5, y0 + j + 0.5) === goal ? 1 + Math.min(square[i], above, diagonal) : 0;
              diagonal = above;
              best = Math.max(best, square[i + 1]);
            }
          }
          sides[name] = best;
        }
        return sides;
      });
      for (const [name, side] of Object.entries(largest)) assert.ok(side >= 24, `${name}: a square of ${side} CSS px`);

      await page.touchscreen.tap(...(await centreOf(page, "#Combo1 ~ .arrow")));
      const items = await page.$$eval("[role=option]", (options) => options.map((o) => o.getBoundingClientRect().height));
      assert.ok(items.every((h) => h >= 24), `the speed list's items are ${items} CSS px high`);
      await page.touchscreen.tap(...(await centreOf(page, "[role=option]:last-child")));
      await page.click("#gamen", { button: "right", position: { x: 300, y: 200 } });
      const entries = await page.$$eval("#graph-menu [role=menuitem]", (items) => items.map((i) => i.getBoundingClientRect().height));
      assert.ok(entries.every((h) => h >= 24), `the graph menu's entries are ${entries} CSS px high`);
      await close(page);
    });
  }

  test("a speed picked by touch leaves the focus, so no on-screen keyboard comes up; a click focuses the box", async () => {
    const page = await openLesson({ width: 768, height: 1024, scale: 2, touch: true });
    const focused = () => page.evaluate(() => document.activeElement?.id ?? "");
    await page.touchscreen.tap(...(await centreOf(page, "#Combo1 ~ .arrow")));
    await page.touchscreen.tap(...(await centreOf(page, "[role=option]:last-child")));
    assert.equal(await page.inputValue("#Combo1"), "250");
    assert.ok(!(await page.isVisible("[role=listbox]")));
    assert.notEqual(await focused(), "Combo1", "a tap");
    await page.click("#Combo1 ~ .arrow");
    await page.click("[role=option]:first-child");
    assert.equal(await page.inputValue("#Combo1"), "10");
    assert.equal(await focused(), "Combo1", "a click");
    await close(page);
  });

  test("captions are not selectable and only the speed box asks for the on-screen keyboard", async () => {
    const page = await openLesson({ width: 1024, height: 768, scale: 2, touch: true });
    // (Safari's long-press callout goes with the same rule; Chromium has no such property to read.)
    const selectable = await page.$$eval("#stage .label, #stage .button, #stage .frame, #stage .checkbox",
      (elements) => elements.filter((e) => getComputedStyle(e).userSelect !== "none").map((e) => e.id || e.className));
    assert.deepEqual(selectable, []);
    const keyboards = await page.$$eval("#stage input[type=text]", (inputs) => inputs.filter((i) => i.inputMode !== "none").map((i) => i.id));
    assert.deepEqual(keyboards, ["Combo1"]);
    await close(page);
  });
});
