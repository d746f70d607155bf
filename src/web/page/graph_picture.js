// The graph as a picture, as the desktop offers it to a teacher: gamen as it shows (the
// drawing, the line controls and the boxes and label over it), copied to the clipboard, saved
// as a PNG or shared, from the graph's menu or by Ctrl+C.

import { FONT } from "./stage.js";
import { textBoxCanvas } from "./desktop_look.js";
import { facts } from "./facts.js";

// The boxes and the label that lie over gamen's drawing, and what clips them to its place.
const OVER_GAMEN = ".picture > .textbox, .picture > .label, .picture-layer > .textbox, .picture-layer > .label";
const GAMEN_CLIP = ".picture, .picture-layer";

export class GraphPicture {
  // `page` is the window: its stage, scale and notices.
  constructor(page) {
    this.page = page;
    this.edgesBySize = new Map();
  }

  // gamen as it shows: the drawing, the line controls and the boxes and label over it. At
  // least gamen's size in form pixels, at the screen's pixels where the graph shows larger.
  picture() {
    const gamen = facts.gamen;
    const drawing = this.page.stage.canvas;
    const width = Math.max(gamen.width, drawing.width);
    const height = Math.round(gamen.height * width / gamen.width);
    const k = width / gamen.width;
    const picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    const context = picture.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(drawing, 0, 0, width, height);
    context.lineCap = "round";
    for (const line of this.page.stage.lines.values()) {
      const at = (name) => (Number(line.getAttribute(name)) + 0.5) * k;
      context.strokeStyle = line.getAttribute("stroke");
      context.lineWidth = Number(line.getAttribute("stroke-width")) * k;
      context.beginPath();
      context.moveTo(at("x1"), at("y1"));
      context.lineTo(at("x2"), at("y2"));
      context.stroke();
    }
    // Placed by where they show: a box over gamen may lie in a layer of gamen's place.
    const stage = this.page.stage;
    const scale = this.page.presenter.scale;
    const graph = stage.elements.get("gamen").getBoundingClientRect();
    for (const element of stage.stage.querySelectorAll(OVER_GAMEN)) {
      const r = element.getBoundingClientRect();
      const box = [(r.left - graph.left) / scale, (r.top - graph.top) / scale,
                   element.offsetWidth, element.offsetHeight];
      if (box[0] >= gamen.width || box[1] >= gamen.height || box[0] + box[2] <= 0 || box[1] + box[3] <= 0) continue;
      this.paintBox(context, element, box.map((v) => v * k), k);
    }
    return picture;
  }
  // A box or label over gamen: its background, edges and text, as the page shows them.
  paintBox(context, element, [x, y, w, h], k) {
    const style = getComputedStyle(element);
    context.fillStyle = style.backgroundColor;
    context.fillRect(x, y, w, h);
    if (element.classList.contains("textbox"))
      context.drawImage(this.textBoxEdges(element.offsetWidth, element.offsetHeight), x, y, w, h);
    const text = element.value ?? element.textContent;
    context.fillStyle = style.color;
    context.font = `${style.fontWeight} ${parseFloat(style.fontSize) * k}px ${FONT}`;
    context.textBaseline = "middle";
    const right = style.textAlign === "right" || style.textAlign === "end";
    context.textAlign = right ? "right" : "left";
    const inset = parseFloat(style.paddingLeft) * k;
    context.save();
    context.beginPath();
    context.rect(x, y, w, h);
    context.clip();
    context.fillText(text, right ? x + w - inset : x + inset, y + h / 2);
    context.restore();
  }
  blob() {
    return new Promise((resolve, reject) =>
      this.picture().toBlob((blob) => (blob ? resolve(blob) : reject(new Error("toBlob"))), "image/png"));
  }

  copy() {
    const failed = () => this.page.notices.show(`グラフをコピーできませんでした。「${facts.menu.save}」で保存してから使ってください。`);
    if (!window.isSecureContext || !navigator.clipboard?.write || typeof ClipboardItem === "undefined") {
      failed();
      return;
    }
    // The item takes the picture as a promise, made at once: Safari allows the write only
    // within the click or key press that asked for it.
    navigator.clipboard.write([new ClipboardItem({ "image/png": this.blob() })]).catch(failed);
  }

  // A download; on a touch device that can share files (an iPad), the share sheet, which
  // saves to Photos or Files or sends the picture on.
  async save() {
    const name = "グラフ.png";
    let blob;
    try {
      blob = await this.blob();
    } catch {
      this.page.notices.show("グラフの画像を作れませんでした。");
      return;
    }
    const file = typeof File === "function" ? new File([blob], name, { type: "image/png" }) : null;
    if (file && matchMedia("(pointer: coarse)").matches && navigator.canShare?.({ files: [file] })) {
      try {
        await navigator.share({ files: [file], title: name });
        return;
      } catch (error) {
        if (error?.name === "AbortError") return;  // the user closed the sheet
      }
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // Ctrl+C copies the graph, as on the desktop, unless a box that the user sees has the focus:
  // there it copies text as always. Every run gives the focus to Text5, out of sight.
  copies(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== "c") return false;
    const focused = document.activeElement;
    if (focused?.tagName !== "INPUT" || focused.type !== "text") return true;
    const clip = focused.closest(GAMEN_CLIP);
    if (!clip) return false;
    const box = focused.getBoundingClientRect(), shown = clip.getBoundingClientRect();
    const seen = box.right > shown.left && box.left < shown.right && box.bottom > shown.top && box.top < shown.bottom;
    return !seen;
  }

  // A text box's edges by size, once each: the picture draws the value boxes over gamen.
  textBoxEdges(width, height) {
    const size = `${width}x${height}`;
    if (!this.edgesBySize.has(size)) this.edgesBySize.set(size, textBoxCanvas(width, height));
    return this.edgesBySize.get(size);
  }
}
