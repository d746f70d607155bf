// The worksheet and its answer key, as the browser prints them: each drawn from the core's
// description (put into the page when it is put together), with gamen as it shows placed into
// the graph's box by the print stylesheet and drawn afresh at the printer's resolution. The
// browser's own print (Ctrl+P, its menu) gives the plain sheet.

import { facts } from "./facts.js";

// gamen on paper is drawn at 300 dots an inch of the width the sheet gives it.
const PRINT_DPI = 300;

export class Worksheet {
  // `page` is the window: its stage and its module.
  constructor(page) {
    this.page = page;
  }

  build(signal) {
    window.addEventListener("afterprint", () => this.show(false), { signal });
  }
  // The sheet is the page's, built once, when it is first printed (not at the start, where a
  // pupil waits for the lesson): a fresh start of the module keeps it.
  ensureBuilt() {
    const section = document.getElementById("worksheet");
    const worksheets = facts.worksheets;
    if (!section.childElementCount) {
      const mm = (tenths) => `${tenths / 10}mm`;
      const svg = "http://www.w3.org/2000/svg";
      for (const [kind, sheet] of Object.entries(worksheets)) {
        const paper = document.createElement("div");
        paper.className = "sheet";
        paper.dataset.kind = kind;
        const rules = document.createElementNS(svg, "svg");
        rules.setAttribute("viewBox", "0 0 2100 2970");
        for (const [x1, y1, x2, y2, width, grey] of sheet.rules) {
          const line = document.createElementNS(svg, "line");
          for (const [name, value] of Object.entries({ x1, y1, x2, y2 })) line.setAttribute(name, value);
          line.setAttribute("stroke", `rgb(${grey},${grey},${grey})`);
          line.setAttribute("stroke-width", width);
          rules.appendChild(line);
        }
        paper.appendChild(rules);
        for (const [x, y, width, height, text, size, bold, align] of sheet.texts) {
          const item = document.createElement("div");
          item.textContent = text;
          Object.assign(item.style, {
            left: mm(x), top: mm(y), width: mm(width), height: mm(height), lineHeight: mm(height),
            fontSize: mm(size), textAlign: align, fontWeight: bold ? "bold" : "normal",
          });
          paper.appendChild(item);
        }
        section.appendChild(paper);
      }
      // gamen's place on the sheet: the same in both.
      const [x, y, width, height] = worksheets.sheet.graph;
      const root = document.documentElement.style;
      root.setProperty("--sheet-graph-left", mm(x));
      root.setProperty("--sheet-graph-top", mm(y));
      root.setProperty("--sheet-graph-width", mm(width));
      root.setProperty("--sheet-graph-height", mm(height));
      // A millimetre is 96 / 25.4 CSS pixels; gamen is as wide as its canvas.
      root.setProperty("--sheet-graph-scale", String(((width / 10) * 96) / 25.4 / this.page.stage.elements.get("gamen").offsetWidth));
      this.show(false);
    }
  }
  show(answers) {
    document.getElementById("worksheet").dataset.show = answers ? "key" : "sheet";
  }
  print(answers) {
    this.ensureBuilt();
    this.show(answers);
    window.print();
  }

  // On paper gamen is drawn afresh at the printer's resolution, not the screen's: a picture
  // of its own for the print, made before the browser lays the page out for it.
  drawGamenForPrint() {
    this.ensureBuilt();
    const module = this.page.module;
    if (document.body.dataset.state !== "running" || typeof module?._pts_draw_gamen_for_print !== "function") return;
    module._pts_draw_gamen_for_print(this.printDeviceScale());
  }
  // Device pixels per form pixel for PRINT_DPI at the graph's printed width, from the sheet
  // the build put into the page (in tenths of a millimetre).
  printDeviceScale() {
    const millimetres = facts.worksheets.sheet.graph[2] / 10;
    return ((millimetres / 25.4) * PRINT_DPI) / facts.gamen.width;
  }
  keepPicture(heap, pointer, width, height) {
    const gamen = this.page.stage.elements.get("gamen");
    let canvas = gamen.querySelector("canvas.print-picture");
    if (!canvas) {
      canvas = document.createElement("canvas");
      canvas.className = "print-picture";
      this.page.stage.canvas.before(canvas);
    }
    canvas.width = width;
    canvas.height = height;
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height), 0, 0);
  }
  dropPicture() {
    this.page.stage.elements.get("gamen")?.querySelector("canvas.print-picture")?.remove();
  }
}
