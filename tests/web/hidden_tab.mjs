// A visible Chromium on a private X display, driven over the DevTools protocol on a pipe, for
// what happens in a hidden tab: headless pages never become hidden, and Playwright keeps every
// page that it drives visible, so this drives the browser with the protocol alone.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { startDisplay } from "./display.mjs";

// The protocol on Chromium's pipe: commands on its fd 3, answers and events on its fd 4, each
// message JSON ended by a NUL. `send` answers a command; `next(method, sessionId)` resolves at
// the next event of that name in that session.
function protocol(toBrowser, fromBrowser) {
  let next = 0, buffered = "";
  const answers = new Map();
  const awaited = [];
  fromBrowser.on("data", (data) => {
    buffered += data;
    for (let end; (end = buffered.indexOf("\0")) >= 0; buffered = buffered.slice(end + 1)) {
      const message = JSON.parse(buffered.slice(0, end));
      if (message.id === undefined) {
        const waiting = awaited.findIndex((w) => w.method === message.method && w.sessionId === message.sessionId);
        if (waiting >= 0) awaited.splice(waiting, 1)[0].done(message.params);
        continue;
      }
      const answer = answers.get(message.id);
      if (!answer) continue;
      answers.delete(message.id);
      if (message.error) answer.failed(new Error(`${answer.method}: ${message.error.message}`));
      else answer.done(message.result);
    }
  });
  const send = (method, params = {}, sessionId = undefined) => new Promise((done, failed) => {
    const id = ++next;
    answers.set(id, { done, failed, method });
    toBrowser.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
  });
  const nextEvent = (method, sessionId) => new Promise((done) => awaited.push({ method, sessionId, done }));
  return { send, nextEvent };
}

// Starts the browser; `tab(url)` opens a tab in front of the others and gives
// `evaluate(expression)` (its value, promises awaited) and `send(method, params)` in it, and
// `activate()`, which brings it to the front again, and `close()`.
export async function visibleChromium(executablePath) {
  const display = await startDisplay();
  const profile = mkdtempSync(join(tmpdir(), "pts-chromium-"));
  const args = ["--remote-debugging-pipe", `--user-data-dir=${profile}`, "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--window-size=1100,760", "about:blank"];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.unshift("--no-sandbox");
  const browser = spawn(executablePath, args, { env: { ...process.env, DISPLAY: display.name },
                                                stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
  const { send, nextEvent } = protocol(browser.stdio[3], browser.stdio[4]);
  const tab = async (url) => {
    // Opened blank and then sent to the address, so that nothing is evaluated in the blank
    // document that the navigation replaces (its context would be destroyed under the call).
    const { targetId } = await send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    const inTab = (method, params) => send(method, params, sessionId);
    if (url !== "about:blank") {
      await inTab("Page.enable");
      const loaded = nextEvent("Page.loadEventFired", sessionId);
      const { errorText } = await inTab("Page.navigate", { url });
      if (errorText) throw new Error(`${url}: ${errorText}`);
      await loaded;
    }
    const evaluate = async (expression) => {
      const { result, exceptionDetails } = await inTab("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
      return result.value;
    };
    const activate = () => send("Target.activateTarget", { targetId });
    const close = () => send("Target.closeTarget", { targetId });
    return { send: inTab, evaluate, activate, close };
  };
  const close = async () => {
    await send("Browser.close").catch(() => {});
    await new Promise((done) => (browser.exitCode !== null ? done() : browser.on("exit", done)));
    await display.stop();
    rmSync(profile, { recursive: true, force: true });
  };
  return { tab, close };
}

// In the page: resolves once the lesson runs; then tells `runEnded` when a screen reader
// hears that a run has ended (the page says so at once, in a hidden tab too, where the boxes
// wait for a frame that is never drawn).
export const lessonRunning = `new Promise((done) => {
  const check = () => document.body?.dataset.state === "running" ? done(true) : setTimeout(check, 20);
  check();
}).then(() => {
  const announcer = document.getElementById("announcer");
  new MutationObserver(() => {
    if (announcer.textContent.includes("グラフの実行が終わりました")) window.runEnded?.(performance.now());
  }).observe(announcer, { childList: true, characterData: true, subtree: true });
  return true;
})`;

// In the page: a1 at a display speed, by the button's own click; resolves with the time from
// the click to the run's end as heard, in milliseconds. Told, not polled: a poll would take
// the page's thread during the run that it measures.
export const a1Run = (speed) => `new Promise((done) => {
  let clicked;
  window.runEnded = (at) => {
    window.runEnded = null;
    done(at - clicked);
  };
  document.getElementById("Combo1").value = "${speed}";
  clicked = performance.now();
  document.getElementById("a1").click();
})`;
