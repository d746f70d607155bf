// Presenting: the module writes at the lesson's pace, the page shows it at the display's. What
// the lesson changed (texts, places, lines, gamen's pixels) is kept until the next frame and
// written then, all at once; the stage is fitted to the viewport, and gamen's printed text is
// rasterised by the browser with the page's font.

import { builtLabels } from "./first_screen_facts.js";
import { FONT } from "./stage.js";

export class Presenter {
  // `stage` holds the controls; `requestFrame` asks the pump for a frame.
  constructor(stage, requestFrame) {
    this.stage = stage;
    this.requestFrame = requestFrame;
    this.changes = { texts: new Map(), places: new Map(), lines: new Map(), gamen: null };
    this.scale = 1;
    this.stageTransform = "";
    this.viewport = null;
    this.coverageCache = new Map();
  }

  // --- what the lesson writes ------------------------------------------------------------
  setText(name, text) {
    this.changes.texts.set(name, text);
    this.requestFrame();
  }
  text(name) { return this.changes.texts.get(name) ?? this.stage.inputs.get(name).value; }
  move(name, left, top) {
    const place = this.changes.places.get(name) ?? { left: NaN, top: NaN };
    if (!Number.isNaN(left)) place.left = left;
    if (!Number.isNaN(top)) place.top = top;
    this.changes.places.set(name, place);
    this.requestFrame();
  }
  setLine(name, x1, y1, x2, y2) {
    this.changes.lines.set(name, [x1, y1, x2, y2]);
    this.requestFrame();
  }
  // gamen's changed area, in the module's buffer: kept until the next frame, united with
  // what changes before it. `heap` gives the module's memory as it is then, since the memory
  // may grow in between.
  showPixels(heap, pointer, width, height, x, y, w, h) {
    const last = this.changes.gamen;
    if (last && last.pointer === pointer && last.width === width && last.height === height) {
      const right = Math.max(last.x + last.w, x + w), bottom = Math.max(last.y + last.h, y + h);
      last.x = Math.min(last.x, x);
      last.y = Math.min(last.y, y);
      last.w = right - last.x;
      last.h = bottom - last.y;
    } else {
      this.changes.gamen = { pointer, width, height, x, y, w, h };
    }
    this.heap = heap;
    this.requestFrame();
  }

  // --- the stage in the viewport -----------------------------------------------------------
  // The layout viewport's size, read again only after the browser said it changed: the pump
  // asks at every turn, and a read after the page was written lays the page out there and then.
  viewportSize() {
    if (!this.viewport) {
      const root = document.documentElement;
      this.viewport = { width: root.clientWidth, height: root.clientHeight };
    }
    return this.viewport;
  }
  viewportChanged() { this.viewport = null; }
  // The module fits the stage at each pump; gamen is drawn afresh when its scale changed.
  placeStage(scale, left, top) {
    // Compared as written, not as the browser gives it back: that rounds the numbers.
    const transform = `translate(${left}px, ${top}px) scale(${scale})`;
    const deviceScale = this.deviceScale();
    this.scale = scale;
    // Printed text is rasterised afresh at a new scale; the old sizes are not needed again.
    if (this.deviceScale() !== deviceScale) this.coverageCache.clear();
    if (this.stageTransform === transform) return;
    this.stageTransform = transform;
    const stage = this.stage.stage;
    stage.style.transform = transform;
    stage.style.setProperty("--stage-scale", String(scale));
  }
  deviceScale() { return this.scale * (window.devicePixelRatio || 1); }

  // --- the frame -------------------------------------------------------------------------
  // Writes what the lesson changed since the last frame: every write first, then the one
  // read that right-aligned boxes need, so the page lays out once a frame.
  present() {
    const { texts, places, lines } = this.changes;
    const stage = this.stage;
    const rightAligned = [];
    for (const [name, text] of texts) {
      const input = stage.writeValue(name, text);
      if (input.style.textAlign === "right") rightAligned.push(input);
    }
    for (const [name, { left, top }] of places) {
      const element = stage.elements.get(name);
      if (!Number.isNaN(left)) element.style.left = `${left}px`;
      if (!Number.isNaN(top)) element.style.top = `${top}px`;
      if (stage.boxesInGamen.has(name)) stage.keepTabStop(element);
    }
    for (const [name, [x1, y1, x2, y2]] of lines) {
      const line = stage.lines.get(name);
      line.setAttribute("x1", x1);
      line.setAttribute("y1", y1);
      line.setAttribute("x2", x2);
      line.setAttribute("y2", y2);
    }
    texts.clear();
    places.clear();
    lines.clear();
    this.presentGamen();
    // A number text's leading blank may not fit a narrow box: its digits show, as on the
    // desktop (" 80" in the time label). Scrolled only when it changes, since every scroll
    // makes the browser test again what lies under the mouse.
    for (const input of rightAligned) {
      const end = input.scrollWidth - input.clientWidth;
      if (input.scrollLeft !== end) input.scrollLeft = end;
    }
  }
  presentGamen() {
    const changed = this.changes.gamen;
    if (!changed) return;
    this.changes.gamen = null;
    const { pointer, width, height } = changed;
    let { x, y, w, h } = changed;
    const canvas = this.stage.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      x = 0; y = 0; w = width; h = height;
    }
    // A view of the module's buffer, no copy: made again only when the buffer moves.
    const buffer = this.heap().buffer;
    let image = this.gamenImage;
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== pointer || image.width !== width || image.height !== height) {
      image = this.gamenImage = new ImageData(new Uint8ClampedArray(buffer, pointer, width * height * 4), width, height);
    }
    this.stage.context.putImageData(image, 0, 0, x, y, w, h);
  }

  // --- gamen's printed text --------------------------------------------------------------
  // The same labels are printed at every reset: each is rasterised once per size.
  textCoverage(text, pixelSize, condense) {
    const key = `${pixelSize} ${condense} ${text}`;
    let coverage = this.coverageCache.get(key) ?? builtLabels.get(key);
    if (!coverage) {
      coverage = this.rasteriseText(text, pixelSize, condense);
      this.coverageCache.set(key, coverage);
    }
    return coverage;
  }
  // On one canvas that only grows: a canvas resized for every label costs a new buffer and a
  // fresh context each time.
  rasteriseText(text, pixelSize, condense) {
    if (!this.textContext) {
      this.textCanvas = document.createElement("canvas");
      this.textContext = this.textCanvas.getContext("2d", { willReadFrequently: true });
    }
    const canvas = this.textCanvas;
    const context = this.textContext;
    const font = `${pixelSize}px ${FONT}`;
    context.font = font;
    const metrics = context.measureText(text);
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent);
    const width = Math.max(1, Math.ceil(metrics.width * condense) + 2);
    const height = Math.max(1, ascent + Math.ceil(metrics.fontBoundingBoxDescent));
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
      context.font = font;  // a resize resets the context's state
    }
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, width, height);
    context.fillStyle = "#fff";
    context.textBaseline = "alphabetic";
    context.setTransform(condense, 0, 0, 1, 0, 0);
    context.fillText(text, 0, ascent);
    const rgba = context.getImageData(0, 0, width, height).data;
    const data = new Uint8Array(width * height);
    for (let i = 0; i < data.length; ++i) data[i] = rgba[i * 4 + 3];
    return { width, height, data };
  }
}
