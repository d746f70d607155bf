// The page in WebKitGTK's MiniBrowser, the engine of iPads, where it refuses what Chromium
// allows: the clipboard is written only within the tap or click that asked for it.
// Usage: node webkit_page_test.mjs build/web/park-to-station.html
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { waitUntil } from "./engines.mjs";
import { openWebKit } from "./webkit.mjs";

const pageUrl = pathToFileURL(resolve(process.argv[2] ?? "build/web/park-to-station.html")).href;

// The X clipboard of the browser's display, as another program pastes it.
function clipboard(display) {
  try {
    return execFileSync("xclip", ["-o", "-selection", "clipboard"],
                        { env: { ...process.env, DISPLAY: display }, encoding: "utf8", timeout: 5000, stdio: ["ignore", "pipe", "ignore"] });
  } catch {
    return "";
  }
}

test("「この場面のリンクをコピー」 puts the scene's link on the clipboard", { timeout: 120000 }, async (t) => {
  try { execFileSync("sh", ["-c", "command -v xclip"], { stdio: "ignore" }); } catch { return t.skip("needs xclip"); }
  const browser = await openWebKit({ scale: 1, width: 1280, height: 800 });
  try {
    const { driver } = browser;
    const tab = { evaluate: (source, ...args) => driver.executeScript(`return (${source})(...${JSON.stringify(args)});`) };
    await driver.get(`${pageUrl}#run=a2&minute=3`);
    await waitUntil(tab, "() => document.getElementById('Text1')?.value === ' 3'", [], { what: "minute 3" });
    // Ticked after the run's last step, before the menu: the link has it all the same.
    await driver.findElement({ css: "#jikan" }).click();
    await driver.actions().contextClick(await driver.findElement({ css: "#gamen" })).perform();
    const entries = await driver.findElements({ css: "#graph-menu [role=menuitem]" });
    const names = await Promise.all(entries.map((entry) => entry.getText()));
    const entry = entries[names.indexOf("この場面のリンクをコピー")];
    assert.ok(entry, `the menu offers it: ${names}`);
    await entry.click();
    await waitUntil(tab, "() => !document.getElementById('link-notice').hidden", [], { what: "the notice" });
    const link = `${pageUrl}#speed=100&show=jikan&run=a2&minute=3`;
    assert.equal(await tab.evaluate("() => document.getElementById('link-notice-text').textContent"),
                 "この場面のリンクをコピーしました。");
    assert.equal(clipboard(browser.display), link);
  } finally {
    await browser.close();
  }
});
