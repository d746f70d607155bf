// Takes the lesson's first screen from a page built without one, as the module builds and draws
// it in Chromium at the form's own size: the stage's markup (every control, its fitted caption
// size, the lines), the form's properties, gamen's pixels at pixel ratios 1 and 2 and the
// coverage of every label that gamen prints at those ratios. Prints it as JSON; the page is
// then put together with it, so that its first frame needs no script of the lesson.
// Usage: node src/web/build/first_screen.mjs PAGE.html CHROMIUM > first-screen.json
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [pagePath, executablePath = "chromium"] = process.argv.slice(2);
const RATIOS = [1, 2];

// Before the page's own scripts: what each label's rasterising gives, under the key by which
// the page keeps it (its pixel size, its condensing and its text), as the page reads it back:
// the alpha of each pixel.
const RECORD_COVERAGE = `(() => {
  const coverage = window.firstScreenCoverage = {};
  const P = CanvasRenderingContext2D.prototype;
  const { setTransform, fillText, getImageData } = P;
  P.setTransform = function (a, ...rest) { this.condense = a; return setTransform.call(this, a, ...rest); };
  P.fillText = function (text, ...rest) { this.printed = text; return fillText.apply(this, [text, ...rest]); };
  P.getImageData = function (x, y, w, h) {
    const image = getImageData.call(this, x, y, w, h);
    if (this.printed !== undefined) {
      const alpha = new Uint8Array(w * h);
      for (let i = 0; i < alpha.length; ++i) alpha[i] = image.data[i * 4 + 3];
      let binary = "";
      for (const byte of alpha) binary += String.fromCharCode(byte);
      coverage[parseFloat(this.font) + " " + this.condense + " " + this.printed] = [w, h, btoa(binary)];
      this.printed = undefined;
    }
    return image;
  };
  // Each caption's size in the layout, before the page fitted it: the first size that a later
  // change of its style replaced.
  const layoutSizes = window.firstScreenLayoutSizes = {};
  new MutationObserver((records) => {
    for (const { target, oldValue } of records) {
      const size = /font-size: ([0-9.]+)px/.exec(oldValue ?? "");
      if (size && target.id && !(target.id in layoutSizes)) layoutSizes[target.id] = Number(size[1]);
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["style"], attributeOldValue: true });
})();`;

// Once the lesson waits for its first event: the stage as markup, with what the module set
// as properties written as attributes (the boxes' texts, the check boxes' state), gamen's
// canvas left out (a picture takes its place), and the fitted caption sizes by control.
const TAKE = `new Promise((done) => {
  const taken = () => {
    const stage = document.getElementById("stage").cloneNode(true);
    const live = document.getElementById("stage");
    const liveInputs = live.querySelectorAll("input");
    stage.querySelectorAll("input").forEach((input, i) => {
      if (input.type === "checkbox") { if (liveInputs[i].checked) input.setAttribute("checked", ""); }
      else input.setAttribute("value", liveInputs[i].value);
    });
    const canvas = live.querySelector(".picture > canvas");
    stage.querySelector(".picture > canvas").replaceWith(document.createComment("gamen"));
    const fitted = {};
    // Each caption's fitted size and its size in the layout, which a test fits again in each
    // engine.
    for (const element of live.querySelectorAll(".button, .label")) {
      const size = parseFloat(element.style.fontSize);
      fitted[element.id] = [size, window.firstScreenLayoutSizes[element.id] ?? size];
    }
    done(JSON.stringify({
      rootStyle: document.documentElement.getAttribute("style"),
      stage: stage.outerHTML,
      gamen: canvas.toDataURL("image/png"),
      gamenSize: [canvas.width, canvas.height],
      fitted,
      coverage: window.firstScreenCoverage,
    }));
  };
  const check = () => document.body?.dataset.state === "running" ? requestAnimationFrame(() => setTimeout(taken)) : setTimeout(check, 10);
  check();
})`;

function protocol(toBrowser, fromBrowser) {
  let next = 0, buffered = "";
  const answers = new Map();
  fromBrowser.on("data", (data) => {
    buffered += data;
    for (let end; (end = buffered.indexOf("\0")) >= 0; buffered = buffered.slice(end + 1)) {
      const message = JSON.parse(buffered.slice(0, end));
      const answer = message.id !== undefined && answers.get(message.id);
      if (!answer) continue;
      answers.delete(message.id);
      if (message.error) answer.failed(new Error(`${answer.method}: ${message.error.message}`));
      else answer.done(message.result);
    }
  });
  return (method, params = {}, sessionId = undefined) => new Promise((done, failed) => {
    const id = ++next;
    answers.set(id, { done, failed, method });
    toBrowser.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
  });
}

const profile = mkdtempSync(join(tmpdir(), "pts-first-screen-"));
const args = ["--headless", "--remote-debugging-pipe", `--user-data-dir=${profile}`, "--no-first-run", "--disable-gpu",
              "--disable-background-networking", "--disable-component-update", "--disable-sync", "--hide-scrollbars",
              "about:blank"];
if (process.getuid?.() === 0) args.unshift("--no-sandbox");
const browser = spawn(executablePath, args, { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
browser.on("error", (error) => { console.error(`first_screen.mjs: ${executablePath}: ${error.message}`); process.exit(1); });
// A browser that never gets the lesson running fails the build, not holds it.
setTimeout(() => {
  console.error("first_screen.mjs: the lesson did not start in Chromium within 60 s");
  browser.kill();
  process.exit(1);
}, 60000).unref();
const send = protocol(browser.stdio[3], browser.stdio[4]);
try {
  const screens = {};
  // The form's size in CSS pixels, as the module sets it: the stage is taken at scale 1, where
  // gamen's pixels are exact at each ratio.
  let form = null;
  for (const ratio of [0, ...RATIOS]) {
    const { targetId } = await send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    const inTab = (method, params) => send(method, params, sessionId);
    if (form) await inTab("Emulation.setDeviceMetricsOverride", { width: form.width, height: form.height, deviceScaleFactor: ratio, mobile: false });
    await inTab("Page.enable");
    await inTab("Page.addScriptToEvaluateOnNewDocument", { source: RECORD_COVERAGE });
    await inTab("Page.navigate", { url: pathToFileURL(resolve(pagePath)).href });
    const { result, exceptionDetails } = await inTab("Runtime.evaluate", { expression: TAKE, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    screens[ratio] = JSON.parse(result.value);
    await send("Target.closeTarget", { targetId });
    form ??= { width: Number(new RegExp(`--form-width: (\\d+)px`).exec(screens[ratio].rootStyle)[1]),
               height: Number(new RegExp(`--form-height: (\\d+)px`).exec(screens[ratio].rootStyle)[1]) };
  }
  // The markup and the fit are the same at every ratio; gamen's pixels and the labels' are not.
  const [one, two] = [screens[1], screens[2]];
  if (one.stage !== two.stage) throw new Error("the stage's markup differs between pixel ratios 1 and 2");
  process.stdout.write(JSON.stringify({
    form, rootStyle: one.rootStyle, stage: one.stage, fitted: one.fitted,
    gamen: { 1: one.gamen, 2: two.gamen },
    coverage: { ...one.coverage, ...two.coverage },
  }) + "\n");
} finally {
  await send("Browser.close").catch(() => {});
  await new Promise((done) => (browser.exitCode !== null ? done() : browser.on("exit", done)));
  rmSync(profile, { recursive: true, force: true });
}
