// What the desktop offers a teacher around the graph, in the page: the graph as a picture
// (copied, saved as a PNG or shared), its menu opened by a right-click or a long press, Ctrl+C,
// and full screen by a visible control or F11.
"use strict";

const GRAPH_WIDTH = 801;
const GRAPH_HEIGHT = 481;
const LONG_PRESS_MS = 500;
// The boxes and the label that lie over gamen's drawing, and what clips them to its place.
const OVER_GAMEN = ".picture > .textbox, .picture > .label, .picture-layer > .textbox, .picture-layer > .label";
const GAMEN_CLIP = ".picture, .picture-layer";
const FULL_SCREEN = "全画面";
const LEAVE_FULL_SCREEN = "全画面を終了";

page.menuEntries.unshift(
  { label: "グラフをコピー", run: () => page.copyGraph() },
  { label: "グラフを画像として保存…", run: () => page.saveGraph() },
);

Object.assign(page, {
  // gamen as it shows: the drawing, the line controls and the boxes and label over it. At
  // least 801 × 481, at the screen's pixels where the graph shows larger.
  graphPicture() {
    const drawing = this.canvas;
    const width = Math.max(GRAPH_WIDTH, drawing.width);
    const height = Math.round(GRAPH_HEIGHT * width / GRAPH_WIDTH);
    const k = width / GRAPH_WIDTH;
    const picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    const context = picture.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(drawing, 0, 0, width, height);
    context.lineCap = "round";
    for (const line of this.lines.values()) {
      const at = (name) => (Number(line.getAttribute(name)) + 0.5) * k;
      context.strokeStyle = line.getAttribute("stroke");
      context.lineWidth = Number(line.getAttribute("stroke-width")) * k;
      context.beginPath();
      context.moveTo(at("x1"), at("y1"));
      context.lineTo(at("x2"), at("y2"));
      context.stroke();
    }
    // Placed by where they show: a box over gamen may lie in a layer of gamen's place.
    const graph = this.elements.get("gamen").getBoundingClientRect();
    for (const element of this.stage.querySelectorAll(OVER_GAMEN)) {
      const r = element.getBoundingClientRect();
      const box = [(r.left - graph.left) / this.scale, (r.top - graph.top) / this.scale,
                   element.offsetWidth, element.offsetHeight];
      if (box[0] >= GRAPH_WIDTH || box[1] >= GRAPH_HEIGHT || box[0] + box[2] <= 0 || box[1] + box[3] <= 0) continue;
      this.paintBox(context, element, box.map((v) => v * k), k);
    }
    return picture;
  },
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
  },
  graphBlob() {
    return new Promise((resolve, reject) =>
      this.graphPicture().toBlob((blob) => (blob ? resolve(blob) : reject(new Error("toBlob"))), "image/png"));
  },

  copyGraph() {
    const failed = () => this.showNotice("グラフをコピーできませんでした。「グラフを画像として保存…」で保存してから使ってください。");
    if (!window.isSecureContext || !navigator.clipboard?.write || typeof ClipboardItem === "undefined") {
      failed();
      return;
    }
    // The item takes the picture as a promise, made at once: Safari allows the write only
    // within the click or key press that asked for it.
    navigator.clipboard.write([new ClipboardItem({ "image/png": this.graphBlob() })])
      .then(() => { window.graphCopiedAt = performance.now(); }, failed);
  },

  // A download; on a touch device that can share files (an iPad), the share sheet, which
  // saves to Photos or Files or sends the picture on.
  async saveGraph() {
    const name = "グラフ.png";
    let blob;
    try {
      blob = await this.graphBlob();
    } catch {
      this.showNotice("グラフの画像を作れませんでした。");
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
  },

  // A long press on gamen opens its menu, as a right-click does: touch screens give no
  // right-click, and iPads no context menu event either.
  watchLongPress() {
    const gamen = this.elements.get("gamen");
    gamen.style.webkitTouchCallout = "none";
    let timer = null, start = null;
    const cancel = () => { clearTimeout(timer); timer = null; };
    gamen.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "mouse" || event.target.tagName === "INPUT") return;
      cancel();
      start = [event.clientX, event.clientY];
      timer = setTimeout(() => {
        timer = null;
        this.openGraphMenuAt(start[0], start[1]);
      }, LONG_PRESS_MS);
    });
    gamen.addEventListener("pointermove", (event) => {
      if (timer !== null && Math.hypot(event.clientX - start[0], event.clientY - start[1]) > 10) cancel();
    });
    for (const type of ["pointerup", "pointercancel", "pointerleave"]) gamen.addEventListener(type, cancel);
  },
  openGraphMenuAt(clientX, clientY) {
    if (this.graphMenu && !this.graphMenu.hidden) return;
    const stageBox = this.stage.getBoundingClientRect();
    this.openGraphMenu((clientX - stageBox.left) / this.scale, (clientY - stageBox.top) / this.scale);
  },

  // --- full screen: the standard call, or WebKit's prefixed one on iPads ------------------
  fullScreenElement() { return document.fullscreenElement ?? document.webkitFullscreenElement ?? null; },
  canFullScreen() {
    const root = document.documentElement;
    return Boolean(document.fullscreenEnabled ?? document.webkitFullscreenEnabled) &&
           Boolean(root.requestFullscreen || root.webkitRequestFullscreen);
  },
  toggleFullScreen() {
    const root = document.documentElement;
    const failed = () => this.showNotice("全画面にできませんでした。ブラウザーのメニューから全画面にしてください。");
    try {
      let done;
      if (this.fullScreenElement()) done = (document.exitFullscreen ?? document.webkitExitFullscreen).call(document);
      else done = (root.requestFullscreen ?? root.webkitRequestFullscreen).call(root);
      done?.catch?.(failed);
    } catch {
      failed();
    }
  },
  buildFullScreenControl() {
    if (!this.canFullScreen()) return;
    const button = document.createElement("button");
    button.type = "button";
    button.id = "fullscreen";
    button.textContent = FULL_SCREEN;
    button.addEventListener("click", () => this.toggleFullScreen());
    this.stage.appendChild(button);
    this.showFullScreen();
    // Once for the page: a fresh start of the module builds the control again.
    if (this.watchingFullScreen) return;
    this.watchingFullScreen = true;
    for (const type of ["fullscreenchange", "webkitfullscreenchange"])
      document.addEventListener(type, () => {
        this.showFullScreen();
        this.nudge();
      });
  },
  showFullScreen() {
    const button = document.getElementById("fullscreen");
    if (button) button.textContent = this.fullScreenElement() ? LEAVE_FULL_SCREEN : FULL_SCREEN;
  },

  // Ctrl+C copies the graph, as on the desktop, unless a box that the user sees has the focus:
  // there it copies text as always. Every run gives the focus to Text5, out of sight.
  copiesGraph(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== "c") return false;
    const focused = document.activeElement;
    if (focused?.tagName !== "INPUT" || focused.type !== "text") return true;
    const clip = focused.closest(GAMEN_CLIP);
    if (!clip) return false;
    const box = focused.getBoundingClientRect(), shown = clip.getBoundingClientRect();
    const seen = box.right > shown.left && box.left < shown.right && box.bottom > shown.top && box.top < shown.bottom;
    return !seen;
  },

  buildGraphTools() {
    this.watchLongPress();
    this.buildFullScreenControl();
  },
});

document.addEventListener("keydown", (event) => {
  // Escape closes the graph's menu wherever the focus went, as the desktop's popup does.
  if (event.key === "Escape") page.closeGraphMenu();
  if (page.copiesGraph(event)) {
    page.closeGraphMenu();
    page.copyGraph();
  } else if (event.key === "F11" && page.canFullScreen()) {
    event.preventDefault();
    page.toggleFullScreen();
  }
});
