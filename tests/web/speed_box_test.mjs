// The display-speed box of the lesson's page in a headless Chromium: read as typed, picked from
// its list, pasted into, and typed into for a long lesson without the page growing.
// Usage: node speed_box_test.mjs build/web/park-to-station.html   (CHROMIUM: the browser to use)
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  close, lessonInChromium, setSpeed, text1, waitForMinute,
} from "./page_helpers.mjs";

const lesson = lessonInChromium();
const openLesson = lesson.open;

describe("waits", () => {
  test("the display-speed box is read as typed, full-width digits included", async () => {
    const page = await openLesson();
    await setSpeed(page, "20");
    const started = Date.now();
    await page.click("#a1");
    await waitForMinute(page, 80);
    const took = Date.now() - started;
    assert.ok(took >= 81 * 20 * 0.9, `81 minutes at 20 ms took ${took} ms`);

    // Picked from the list, which opens on the box's value.
    await setSpeed(page, "50");
    await page.click("#Combo1 ~ .arrow");
    assert.equal(await page.textContent("[role=option][aria-selected=true]"), "50");
    await page.getByRole("option", { name: "250" }).click();
    assert.equal(await page.inputValue("#Combo1"), "250");
    assert.ok(!(await page.isVisible("[role=listbox]")));

    await setSpeed(page, "１００");
    await page.click("#a1");
    await waitForMinute(page, 2);
    await page.waitForTimeout(1000);
    const minute = Number(await text1(page));
    // Ten minutes a second; a busy machine only slows it. As 0 or 1000 it would be 80 or 3.
    assert.ok(minute >= 5 && minute <= 16, `about ten minutes a second at "１００", was ${minute}`);
    await close(page);
  });

  // A line break pasted into the speed box is dropped, as on the desktop: "3\r0" is 30 ms.
  test("a pasted line break in the speed box is dropped", async () => {
    const page = await openLesson();
    for (const [pasted, into, expected] of [["3\r0", "", "30"], ["1\r\n5", "", "15"], ["2\u20285", "", "25"],
                                            ["0\n", "1|", "10"], ["42", "", "42"]]) {
      const [before, after] = into.split("|");
      const value = await page.evaluate(([pasted, before, after]) => {
        const field = document.getElementById("Combo1");
        field.focus();
        field.value = (before ?? "") + (after ?? "");
        field.setSelectionRange((before ?? "").length, (before ?? "").length);
        const data = new DataTransfer();
        data.setData("text/plain", pasted);
        const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
        // A synthetic paste inserts nothing by itself; the page's own handling does.
        if (field.dispatchEvent(event)) field.setRangeText(pasted, field.selectionStart, field.selectionEnd, "end");
        return field.value;
      }, [pasted, before, after]);
      assert.equal(value, expected, JSON.stringify(pasted));
    }
    await close(page);
  });
});

describe("a long lesson", () => {
  // Typing into a box that the lesson or the speed box's list writes afterwards must not keep
  // the replaced texts alive (Chromium's undo history held one node for each, up to a
  // thousand); 5,000 random actions used to take the page from about 150 nodes to 600.
  test("typing, then the lesson's writes, leave the page's node count steady", async () => {
    const page = await openLesson();
    const cdp = await page.context().newCDPSession(page);
    const liveNodes = async () => {
      await cdp.send("HeapProfiler.collectGarbage");
      return (await cdp.send("Memory.getDOMCounters")).nodes;
    };
    await setSpeed(page, "0");
    const before = await liveNodes();
    for (let i = 0; i < 60; ++i) {
      await page.click("#Text1");
      await page.keyboard.type("12");
      await page.click("#a1");  // writes Text1 at every minute
      await page.click("#Combo1");
      await page.keyboard.type("5");
      await page.click("#Combo1 ~ .arrow");
      await page.getByRole("option", { name: "10", exact: true }).click();
      await setSpeed(page, "0");
    }
    const grown = (await liveNodes()) - before;
    assert.ok(grown < 20, `${grown} nodes more after 60 rounds`);
    // The fresh boxes are the boxes: named, in the tab order, read by the runs.
    assert.equal(await page.getAttribute("#Combo1", "role"), "combobox");
    assert.equal(await page.$eval("#Text1", (e) => e.tabIndex), 0);
    await close(page);
  });
});
