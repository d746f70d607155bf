// Start and failure: the module's WebAssembly compiled once for the page, each start of the
// module with a fresh window (a scene link opened in this tab, a fault before the lesson has
// shown itself), and the end of the lesson when it cannot go on.

import { WebWindow } from "./web_window.js";
import { decodeBuiltLabels } from "./first_screen_facts.js";
import { FONT } from "./stage.js";

// A fault before the lesson has shown itself gets fresh instances of the module, this many in
// all, before the page gives up: WebKit's optimising tier has been seen to trap in the first
// drawing now and then, and a pupil must not meet that.
const STARTS = 3;

// The WebAssembly travels in the page as base64 text: decoded at once (natively where the
// engine can), then compiled off the page's thread. Fetching it as a data: URL costs more on
// a slow device: the browser parses and copies the whole long URL more than once.
function webAssemblyBytes(base64) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

export class LessonStart {
  constructor() {
    this.compiled = null;
    this.factory = null;
    this.window = null;
    // Starts since the page or a scene link started the lesson.
    this.starts = 0;
    // Each start of the module has its number: what an older one asked for (its instance, its
    // failure) comes too late and is dropped.
    this.generation = 0;
  }

  // The module's WebAssembly compiles while the rest of the page is parsed and its font loads,
  // once for every instance of the module; an instance starts once both are ready, since the
  // graph prints its labels with the font.
  compile(wasmBase64) {
    const fontReady = document.fonts.load(`16px ${FONT}`, "０").catch(() => {});
    const module = Promise.resolve().then(() => WebAssembly.compile(webAssemblyBytes(wasmBase64)));
    // The labels that came with the page are decoded meanwhile; without them they are
    // rasterised as they are printed.
    const labels = decodeBuiltLabels().catch(() => {});
    this.compiled = Promise.all([module, fontReady, labels]).then(([module]) => module);
  }
  // `factory` is the module's script, built by Emscripten: each call makes a fresh instance of
  // the module, which runs main once the compilation and the font are ready.
  run(factory) {
    this.factory = factory;
    this.start();
  }

  start() {
    ++this.starts;
    const generation = ++this.generation;
    const current = () => generation === this.generation;
    this.window?.close();
    const page = this.window = new WebWindow();
    const instantiateWasm = (imports, receiveInstance) => {
      this.compiled.then((module) => current() && WebAssembly.instantiate(module, imports).then((instance) => current() && receiveInstance(instance, module)))
        .catch((error) => current() && this.fail(error));
      return {};
    };
    const module = {
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => current() && this.fail(what),
      instantiateWasm,
    };
    page.module = module;
    try {
      this.factory(module);
    } catch (error) {
      this.fail(error);
    }
  }
  // A scene link opened in this tab (the address bar's fragment changed): the lesson starts on
  // it afresh, as when the link is opened, whatever the lesson was doing. The instance that
  // ran is asleep in its pump and is left there, never woken: its run neither goes on nor
  // draws into the fresh stage, and nothing holds it any more.
  restart() {
    this.window?.menu.close();
    for (const id of ["ended", "failed", "link-notice", "notice"]) document.getElementById(id).hidden = true;
    document.body.dataset.state = "loading";
    this.starts = 0;
    this.start();
  }
  // Any trap, abort, exception or unhandled rejection: the lesson cannot go on, and says so
  // instead of showing controls that no longer answer.
  fail(reason) {
    const state = document.body.dataset.state;
    if (state === "failed" || state === "ended") return;
    const detail = reason instanceof Error ? `${reason.name}: ${reason.message}` : String(reason ?? "");
    console.error("park-to-station:", detail);
    if (state === "loading" && this.starts < STARTS) {
      this.window?.close();
      // Unless a scene link has started the module afresh in the meantime.
      const generation = this.generation;
      setTimeout(() => { if (generation === this.generation) this.start(); }, 0);
      return;
    }
    const page = this.window;
    page?.pump.stop();
    document.body.dataset.state = "failed";
    document.getElementById("stage").inert = true;
    page?.stage.disableAll();
    document.getElementById("notice").hidden = true;
    document.getElementById("failed-detail").textContent = detail;
    document.getElementById("failed").hidden = false;
    document.getElementById("failed-restart").focus();
  }
}
