// The worksheet and its answer key as Firefox prints them (Chromium's print is in worksheet_test):
// one A4 page each, the texts and the key's values where pdftotext reads them.
// Usage: node print_test.mjs build/web/park-to-station.html
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { ENGINES, waitUntil } from "./engines.mjs";

const pageUrl = pathToFileURL(resolve(process.argv[2] ?? "build/web/park-to-station.html")).href;

test("Firefox prints the worksheet, and the answer key from the graph's menu", async (t) => {
  try { execFileSync("sh", ["-c", "command -v pdftotext"]); } catch { return t.skip("needs poppler-utils"); }
  const tab = await ENGINES.firefox.open();
  const scratch = mkdtempSync(join(tmpdir(), "worksheet-"));
  const printed = async (name) => {
    const path = join(scratch, name);
    await tab.page.pdf({ path, preferCSSPageSize: true, printBackground: true });
    return execFileSync("pdftotext", ["-layout", path, "-"], { encoding: "utf8" });
  };
  try {
    await tab.goto(`${pageUrl}#run=ab2&minute=30&show=iti,atai2,jikan,atai`);
    await waitUntil(tab, "() => document.body.dataset.state === 'running' && document.getElementById('Text1').value === ' 30'",
                    [], { what: "minute 30" });
    const sheet = await printed("sheet.pdf");
    for (const text of ["１次関数の利用", "ワークシート", "名前", "問題", "Ａさんの駅までの道のり y（m）", "式と変域",
                        "バスは、Ａさんと同時に駅を出発して、分速200mで公園に向かいます。", "駅から公園へ（2回目）"])
      assert.ok(sheet.includes(text), text);
    assert.match(sheet, /時間 x（分）\s+0\s+10\s+20\s+30\s+40\s+50\s+60\s+70\s+80\n/);
    assert.ok(!sheet.includes("解答") && !sheet.includes("4750"), sheet);
    assert.equal((sheet.match(/\f/g) || []).length, 1, "one page");

    await tab.evaluate("() => { window.print = () => {}; }");
    await tab.page.click("#gamen", { button: "right", offset: { x: 400, y: 200 } });
    await waitUntil(tab, "() => !document.getElementById('graph-menu').hidden", [], { what: "the graph's menu" });
    await tab.evaluate("() => [...document.querySelectorAll('#graph-menu [role=menuitem]')].find((item) => item.textContent === '解答つきワークシートを印刷…').click()");
    const key = await printed("key.pdf");
    assert.ok(key.includes("解答つきワークシート"));
    assert.match(key, /Ｂさんの駅までの道のり y（m）\s+4000\s+4000\s+3250\s+2500\s+1750\s+1000\s+250\s+[―—]\s+[―—]\n/);
    assert.match(key, /バスの駅までの道のり y（m）\s+0\s+2000\s+4000\s+4000\s+2000\s+0\s+0\s+2000\s+4000\n/);
    assert.match(key, /公園から駅へ\s+y ?= ?−75x ?\+ ?4750\s+10 ≦ x ≦ 190\/3/);
    assert.match(key, /駅から公園へ（2回目）\s+y ?= ?200x ?− ?12000\s+60 ≦ x ≦ 80/);
    assert.equal((key.match(/\f/g) || []).length, 1, "one page");
  } finally {
    rmSync(scratch, { recursive: true, force: true });
    await tab.close();
  }
});
