// The page's side of the lesson: the stage and its controls as DOM elements, the queue of
// events that the module takes off inside its event pump, the sleep that the queue ends
// early, the canvas of `gamen` and the text rasteriser of its Print.
"use strict";

const FONT = "LessonGothic";
// A fault before the lesson has shown itself gets fresh instances of the module, this many in
// all, before the page gives up: WebKit's optimising tier has been seen to trap in the first
// drawing now and then, and a pupil must not meet that.
const STARTS = 3;
// How long a notice of the lesson stays in sight.
const NOTICE_MS = 8000;
// The worksheet and its answer key as the core lays them out (core/sheet), put in when the page
// is put together: texts, rules and the graph's place in tenths of a millimetre of an A4 sheet.
const WORKSHEETS = /*@WORKSHEETS@*/ null;
// gamen on paper is drawn at 300 dots an inch of the width the sheet gives it.
const PRINT_DPI = 300;
// Line breaks that a paste can bring into a single-line box.
const LINE_BREAKS = /[\n\v\f\r\u0085\u2028\u2029]/g;

function cssColour(bgr) {
  return `rgb(${bgr & 255}, ${(bgr >>> 8) & 255}, ${(bgr >>> 16) & 255})`;
}
const DEFAULT_COLOUR = 0xffffffff;
// A wait's timer is set a little before its deadline, since timers fire late; messages to
// the page itself, which no browser clamps, cover the rest. The lead follows how late the
// timers were lately (a slow or busy device's are later), within these bounds.
const TIMER_LEAD_MS = { least: 1, most: 3 };
// How long the lesson's writes may wait for a frame with room before a wait's deadline: as
// long as a dozen frames take, so that frames drawn over deadlines take at most a twelfth of
// the thread, within these bounds (about 30 to 5 frames a second). A slow device's frame
// (15-20 ms with the CPU throttled 6×) takes longer than a wait at speed 10: there every
// frame delays a deadline by most of its drawing.
const STALEST_MS = { least: 33, most: 200 };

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

// A timer that a hidden tab does not slow down: a worker's. Browsers throttle the timers of a
// hidden page to one a second, but not those of its workers. Without workers (or where a
// blob may not start one) the page's own timer serves.
function backgroundTimer(onTime) {
  try {
    const source = "onmessage = (event) => setTimeout(() => postMessage(event.data.alarm), event.data.delay);";
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    let failed = false, last = null;
    // A worker that fails to start says so later: the alarm it was given goes to the page's
    // timer then, and so do all that follow.
    worker.onerror = () => {
      failed = true;
      if (last) setTimeout(() => onTime(last.alarm), Math.max(0, last.due - performance.now()));
    };
    worker.onmessage = (event) => onTime(event.data);
    return (delay, alarm) => {
      if (failed) {
        setTimeout(() => onTime(alarm), delay);
      } else {
        last = { alarm, due: performance.now() + delay };
        worker.postMessage({ delay, alarm });
      }
    };
  } catch {
    return (delay, alarm) => setTimeout(() => onTime(alarm), delay);
  }
}

// The first screen that the page was built with (first_screen.js shows it before any script of
// the lesson runs): the captions' sizes as the browser fits them, and the coverage of gamen's
// labels at pixel ratios 1 and 2, deflated. None in a page built without one.
const FIRST_SCREEN = (() => {
  const facts = document.getElementById("first-screen-facts");
  return facts ? JSON.parse(facts.textContent) : null;
})();

// The labels' coverage that came with the page, by the key textCoverage keeps them under.
async function builtCoverage() {
  const table = new Map();
  if (!FIRST_SCREEN || typeof DecompressionStream !== "function") return table;
  const deflated = webAssemblyBytes(FIRST_SCREEN.coverage.alpha);
  const stream = new Blob([deflated]).stream().pipeThrough(new DecompressionStream("deflate"));
  const alpha = new Uint8Array(await new Response(stream).arrayBuffer());
  let at = 0;
  for (const [key, width, height] of FIRST_SCREEN.coverage.labels) {
    table.set(key, { width, height, data: alpha.subarray(at, at + width * height) });
    at += width * height;
  }
  return table;
}

const page = {
  stage: document.getElementById("stage"),
  elements: new Map(),   // layout name -> element placed on the stage
  inputs: new Map(),     // layout name -> the element that takes focus, text and clicks
  lines: new Map(),
  queue: [],
  sleeper: null,
  scale: 1,
  stageTransform: "",
  canvas: null,
  context: null,
  combo: null,
  captions: new Map(),   // caption label's layout name -> the check box it names
  boxesInGamen: new Set(),  // the value boxes inside gamen, Tab stops only in sight
  created: 0,            // controls so far: a later one lies in front
  wakeChannel: new MessageChannel(),
  // The pending deadline of the pump's sleep: its number (an older timer's wake is stale) and
  // its time on performance.now(), the module's clock.
  alarm: 0,
  deadline: 0,
  alarmChannel: new MessageChannel(),
  timer: null,
  timerLead: TIMER_LEAD_MS.least,
  timerDue: 0,
  // What the lesson changed since the last frame: the module writes at the lesson's pace, the
  // page shows it at the display's, once a frame (see present).
  changes: { texts: new Map(), places: new Map(), lines: new Map(), gamen: null },
  framePending: false,
  frameRequested: false,
  // The display's frames: when the latest began and the interval between them.
  frameTime: 0,
  framePeriod: 1000 / 60,
  // On a slow device drawing a frame takes much of the thread: the page then presents only
  // every few frames, so that drawing takes at most a quarter of the time and the lesson keeps
  // its pace. The cost is measured from a frame's callback to the first message after it,
  // which runs once the frame is drawn.
  frameCost: 0,
  presentedAt: -Infinity,
  frameChannel: new MessageChannel(),
  captionsToFit: [],
  coverageCache: new Map(),

  // --- building the window -------------------------------------------------------------
  // The form's size and colour, for the page's styles.
  setForm(width, height, backColor) {
    const root = document.documentElement.style;
    root.setProperty("--form-width", `${width}px`);
    root.setProperty("--form-height", `${height}px`);
    root.setProperty("--form-colour", cssColour(backColor));
  },
  // A check box's caption is its label: a tap on it toggles the box.
  caption(label, control) { this.captions.set(label, control); },
  addControl(c) {
    const kind = c.kind;
    let outer;
    let input = null;
    switch (kind) {
      case "label":
        outer = document.createElement(this.captions.has(c.name) ? "label" : "div");
        if (this.captions.has(c.name)) {
          outer.htmlFor = this.captions.get(c.name);
          outer.style.setProperty("--width", `${c.width}px`);
          outer.style.setProperty("--height", `${c.height}px`);
        }
        outer.textContent = c.caption;
        break;
      case "textbox":
        if (c.name === "Text5") {
          // Where every run puts the focus, out of sight: a read-only text box to a screen
          // reader (so its keys reach the lesson in focus mode) whose own text "Text5" is
          // never read; the run's sentences come from the live region.
          outer = input = document.createElement("div");
          input.setAttribute("role", "textbox");
          input.setAttribute("aria-readonly", "true");
          const text = document.createElement("span");
          text.setAttribute("aria-hidden", "true");
          text.textContent = c.caption;
          input.appendChild(text);
          break;
        }
        outer = input = document.createElement("input");
        input.type = "text";
        input.value = c.caption;
        input.spellcheck = false;
        input.autocomplete = "off";
        // The lesson writes these boxes and reads none: an on-screen keyboard comes up only for
        // the speed box (a real keyboard still types into them).
        input.inputMode = "none";
        break;
      case "button":
        outer = input = document.createElement("button");
        input.type = "button";
        input.textContent = c.caption;
        input.addEventListener("click", () => this.post({ kind: "click", control: c.name }));
        break;
      case "frame": {
        // Its buttons lie beside it in the page (see place), so it groups nothing: its caption
        // is read in its place in the order, and each button's description names its group.
        outer = document.createElement("div");
        const caption = document.createElement("span");
        caption.className = "caption";
        caption.textContent = c.caption;
        outer.appendChild(caption);
        break;
      }
      case "checkbox":
        // A label around the box: a tap anywhere in it, and in the wider square its styles give
        // it, toggles the box.
        outer = document.createElement("label");
        outer.style.setProperty("--width", `${c.width}px`);
        outer.style.setProperty("--height", `${c.height}px`);
        input = document.createElement("input");
        input.type = "checkbox";
        outer.appendChild(input);
        break;
      case "combo":
        outer = document.createElement("div");
        outer.style.setProperty("--width", `${c.width}px`);
        input = this.buildCombo(outer, c);
        break;
      case "picture": {
        outer = document.createElement("div");
        input = outer;
        this.canvas = document.createElement("canvas");
        this.canvas.width = c.width;
        this.canvas.height = c.height;
        this.context = this.canvas.getContext("2d");
        outer.appendChild(this.canvas);
        const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
        svg.setAttribute("viewBox", `0 0 ${c.width} ${c.height}`);
        svg.setAttribute("aria-hidden", "true");
        // A form coordinate names a pixel: the line at Y 520 runs through its middle.
        this.lineGroup = document.createElementNS("http://www.w3.org/2000/svg", "g");
        this.lineGroup.setAttribute("transform", "translate(0.5 0.5)");
        svg.appendChild(this.lineGroup);
        outer.appendChild(svg);
        outer.setAttribute("role", "img");
        this.pictureRect = c;
        break;
      }
    }
    outer.classList.add(kind);
    // The id names the element that the user works: a check box's box, the speed box's field.
    (kind === "checkbox" || kind === "combo" ? input : outer).id = c.name;
    Object.assign(outer.style, {
      left: `${c.left}px`,
      top: `${c.top}px`,
      height: `${c.height}px`,
    });
    // Creation order decides what lies in front; the order in the page is the tab order.
    outer.style.zIndex = String(++this.created);
    // Labels grow to their caption, as the desktop's do; every other control keeps its size.
    if (kind === "label") outer.style.minWidth = `${c.width}px`;
    else outer.style.width = `${c.width}px`;
    if (c.backColor !== DEFAULT_COLOUR) outer.style.backgroundColor = cssColour(c.backColor);
    if (c.foreColor !== DEFAULT_COLOUR) outer.style.color = cssColour(c.foreColor);
    if (c.fontPixels > 0) outer.style.fontSize = `${c.fontPixels}px`;
    if (c.bold) outer.style.fontWeight = "bold";
    if (c.alignRight) outer.style.textAlign = "right";
    // Every control that takes the focus is in the tab order as the page orders it; a value
    // box inside gamen only while it is in sight (see keepTabStop).
    if (input) input.tabIndex = 0;
    this.place(outer, c);
    if (kind === "textbox" && this.elements.get(c.container)?.classList.contains("picture")) {
      this.boxesInGamen.add(c.name);
      this.keepTabStop(outer);
    }
    // The page came with the sizes its captions fit at: the stage is not laid out to find them.
    const fitted = FIRST_SCREEN?.fitted[c.name];
    if (fitted) outer.style.fontSize = `${fitted[0]}px`;
    else if (kind === "button" || kind === "label") this.captionsToFit.push({ element: outer, width: kind === "label" ? c.width : null });
    this.elements.set(c.name, outer);
    this.inputs.set(c.name, input || outer);
  },

  // Controls lie on the stage in the layout's tab order, so that Tab and a screen reader go
  // through them as the form orders them. A frame's buttons lie beside the frame, where the
  // frame puts them; gamen's value boxes each lie in a layer that clips them to gamen, since
  // their place in the order lies between controls outside gamen. Only gamen's unit label
  // stays inside it, with the graph.
  place(element, c) {
    let item = element;
    const onStage = c.container === "Form1" || c.kind !== "label";
    if (c.container !== "Form1" && onStage) {
      const container = this.elements.get(c.container);
      if (container.classList.contains("picture")) {
        item = document.createElement("div");
        item.className = "picture-layer";
        const { left, top, width, height } = this.pictureRect;
        Object.assign(item.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
        item.style.zIndex = element.style.zIndex;
        item.appendChild(element);
      } else {
        element.style.left = `${parseFloat(container.style.left) + c.left}px`;
        element.style.top = `${parseFloat(container.style.top) + c.top}px`;
      }
    }
    if (onStage) {
      item.dataset.tabOrder = c.tabIndex;
      const later = [...this.stage.children].find((other) => Number(other.dataset.tabOrder) > c.tabIndex);
      this.stage.insertBefore(item, later ?? null);
    } else {
      this.elements.get(c.container).appendChild(element);
    }
  },

  // A value box parked below gamen's visible area is no Tab stop: Tab would take the focus
  // where nobody sees it. Placed in sight, it is one again, in its place in the order. Parked,
  // it is not read either, unless it has the focus; Text5, where every run puts the focus,
  // always is.
  keepTabStop(box) {
    const { width, height } = this.pictureRect;
    const left = parseFloat(box.style.left), top = parseFloat(box.style.top);
    const inSight = left < width && top < height && left + parseFloat(box.style.width) > 0 && top + parseFloat(box.style.height) > 0;
    box.tabIndex = inSight ? 0 : -1;
    if (inSight || box.id === "Text5" || document.activeElement === box) box.removeAttribute("aria-hidden");
    else box.setAttribute("aria-hidden", "true");
  },

  // How a screen reader reads the form, line by line as it is seen, while Tab keeps the
  // layout's tab order, which is the order of the page: the reading order is made of
  // aria-owns, the form's own in #reading, a group's in its frame, the heading's in it.
  readAs(name, holder, as) {
    const element = this.elements.get(name);
    if (!element.id) element.id = `${name}-box`;  // a check box's label, the speed box's frame
    const owner = holder ? this.elements.get(holder) : document.getElementById("reading");
    owner.setAttribute("aria-owns", `${owner.getAttribute("aria-owns") ?? ""} ${element.id}`.trim());
    if (as === "heading") {
      element.setAttribute("role", "heading");
      element.setAttribute("aria-level", "1");
    } else if (as === "group") {
      // The group is named by its caption, which is not read a second time inside it.
      const caption = element.querySelector(".caption");
      caption.id = `${name}-caption`;
      caption.setAttribute("aria-hidden", "true");
      element.setAttribute("role", "group");
      element.setAttribute("aria-labelledby", caption.id);
    }
  },

  // A caption wider than its control is set a little smaller until it fits, as on the
  // desktop ("Ａさん・Ｂさん" at 9.75 points in a button 81 pixels wide, "位　　 置" before
  // its check box). Once the window is built, and all captions in rounds: each round writes
  // every size before it measures, so the page lays out once a round, not once a control.
  fitCaptions() {
    let fitting = this.captionsToFit.map(({ element, width }) => ({
      element, width: width ?? element.clientWidth, size: parseFloat(getComputedStyle(element).fontSize),
    }));
    this.captionsToFit = [];
    // The first round starts near the size that fits, since a caption's width follows its
    // size: from there on down by half pixels, to the largest size that fits.
    let first = true;
    for (;;) {
      fitting = fitting.filter((c) => {
        c.overflow = c.element.scrollWidth / c.width;
        return c.overflow > 1 && c.size > 6;
      });
      if (!fitting.length) return;
      for (const c of fitting) {
        const estimate = Math.ceil((2 * c.size) / c.overflow) / 2;
        c.size = first ? Math.max(6, Math.min(c.size - 0.5, estimate)) : c.size - 0.5;
        c.element.style.fontSize = `${c.size}px`;
      }
      first = false;
    }
  },

  addLine(name, colour, width, x1, y1, x2, y2) {
    const line = document.createElementNS("http://www.w3.org/2000/svg", "line");
    line.id = name;
    line.setAttribute("stroke", cssColour(colour));
    line.setAttribute("stroke-width", width);
    line.setAttribute("stroke-linecap", "round");
    this.lineGroup.appendChild(line);
    this.lines.set(name, line);
    this.setLine(name, x1, y1, x2, y2);
  },

  // The editable speed box: a field, an arrow that opens the list and the list, which opens
  // upwards (the box lies at the foot of the window). Picking an item only sets the text:
  // the runs read it at their next minute.
  buildCombo(outer, c) {
    const field = document.createElement("input");
    field.type = "text";
    field.value = c.caption;
    field.autocomplete = "off";
    field.spellcheck = false;
    field.setAttribute("role", "combobox");
    field.setAttribute("aria-expanded", "false");
    field.setAttribute("aria-controls", `${c.name}-list`);
    const arrow = document.createElement("button");
    arrow.type = "button";
    arrow.className = "arrow";
    arrow.tabIndex = -1;
    arrow.textContent = "▼";
    arrow.setAttribute("aria-label", "一覧を開く");
    const list = document.createElement("div");
    list.id = `${c.name}-list`;
    list.className = "list";
    list.setAttribute("role", "listbox");
    list.hidden = true;
    outer.append(field, arrow, list);
    this.combo = { field, list };
    arrow.addEventListener("click", () => this.showList(list.hidden));
    // A tap beside the narrow field, in the square around it that a finger needs, is one on it.
    outer.addEventListener("click", (event) => { if (event.target === outer) this.combo.field.focus(); });
    // On the box, not the field: writeValue() may put a fresh field in its place. As the
    // desktop's list: Alt+Down or F4 opens and closes it, Up and Down move in it, Enter picks,
    // Escape closes.
    outer.addEventListener("keydown", (event) => {
      if (event.target !== this.combo.field) return;
      if ((event.altKey && event.key === "ArrowDown") || event.key === "F4") {
        event.preventDefault();
        this.showList(list.hidden);
      } else if (event.key === "Escape") {
        this.showList(false);
      } else if (!list.hidden && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
        event.preventDefault();
        this.moveInList(event.key === "ArrowDown" ? 1 : -1);
      } else if (!list.hidden && event.key === "Enter") {
        event.preventDefault();
        const chosen = list.querySelector("[aria-selected=true]");
        if (chosen) this.writeValue("Combo1", chosen.textContent);
        this.showList(false);
      }
    });
    // A pasted line break is dropped, as on the desktop: "3\r0" reads 30. Browsers would
    // paste a blank in its place (Val then reads 3), so the paste is the page's own.
    outer.addEventListener("paste", (event) => {
      const field = this.combo.field;
      const pasted = event.clipboardData?.getData("text/plain");
      if (event.target !== field || pasted === undefined || pasted.search(LINE_BREAKS) < 0) return;
      event.preventDefault();
      field.setRangeText(pasted.replace(LINE_BREAKS, ""), field.selectionStart, field.selectionEnd, "end");
      field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    outer.addEventListener("input", () => {
      const field = this.combo.field;
      if (field.value.search(LINE_BREAKS) < 0) return;
      const caret = field.value.slice(0, field.selectionStart ?? field.value.length).replace(LINE_BREAKS, "").length;
      field.value = field.value.replace(LINE_BREAKS, "");
      field.setSelectionRange(caret, caret);
    });
    return field;
  },
  showList(open) {
    if (!this.combo) return;
    const { field, list } = this.combo;
    list.hidden = !open;
    field.setAttribute("aria-expanded", String(open));
    for (const option of list.children) option.setAttribute("aria-selected", String(option.textContent === field.value));
    this.markActive(open ? list.querySelector("[aria-selected=true]") : null);
  },
  // The highlighted item, one up or down; from the field's own text, the nearest end.
  moveInList(by) {
    const options = [...this.combo.list.children];
    const at = options.findIndex((option) => option.getAttribute("aria-selected") === "true");
    const next = at < 0 ? (by > 0 ? 0 : options.length - 1) : Math.min(options.length - 1, Math.max(0, at + by));
    for (const [i, option] of options.entries()) option.setAttribute("aria-selected", String(i === next));
    this.markActive(options[next]);
  },
  markActive(option) {
    if (option) this.combo.field.setAttribute("aria-activedescendant", option.id);
    else this.combo.field.removeAttribute("aria-activedescendant");
  },
  addComboItem(text) {
    const option = document.createElement("div");
    option.id = `${this.combo.list.id}-${this.combo.list.children.length}`;
    option.setAttribute("role", "option");
    option.textContent = text;
    // A pick by touch leaves the focus where it was: on the field, the on-screen keyboard
    // would come up after every pick.
    let pointer = "";
    option.addEventListener("pointerdown", (event) => { pointer = event.pointerType; });
    option.addEventListener("click", () => {
      this.writeValue("Combo1", text);
      this.showList(false);
      if (pointer !== "touch" && pointer !== "pen") this.combo.field.focus();
      pointer = "";
    });
    this.combo.list.appendChild(option);
  },

  // What a screen reader hears of a run, politely, and what gamen shows so far.
  announce(text) { document.getElementById("announcer").textContent = text; },
  describeGraph(text) { this.elements.get("gamen").setAttribute("aria-description", text); },
  // What the keys do, only while a manual run has the focus on Text5.
  describeText5(text) {
    const text5 = this.inputs.get("Text5");
    if (text) text5.setAttribute("aria-description", text);
    else text5.removeAttribute("aria-description");
  },

  describe(name, accessibleName, description) {
    const input = this.inputs.get(name);
    if (accessibleName) input.setAttribute("aria-label", accessibleName);
    if (description) input.setAttribute("aria-description", description);
  },

  // --- what the lesson does to its controls ----------------------------------------------
  setText(name, text) {
    this.changes.texts.set(name, text);
    this.requestFrame();
  },
  text(name) { return this.changes.texts.get(name) ?? this.inputs.get(name).value; },
  // Writes a box's text for the lesson or the speed box's list. A box that the pupil has
  // typed into since is first replaced by a fresh copy: Chromium's undo history of that
  // typing would keep every replaced text alive, hundreds of nodes over a lesson.
  typedInto: new WeakSet(),
  writeValue(name, text) {
    let input = this.inputs.get(name);
    if (this.typedInto.has(input)) {
      const fresh = input.cloneNode(false);
      const focused = document.activeElement === input;
      input.replaceWith(fresh);
      this.inputs.set(name, fresh);
      if (this.elements.get(name) === input) this.elements.set(name, fresh);
      if (this.combo?.field === input) this.combo.field = fresh;
      if (focused) fresh.focus({ preventScroll: true });
      input = fresh;
    }
    input.value = text;
    return input;
  },
  move(name, left, top) {
    const place = this.changes.places.get(name) ?? { left: NaN, top: NaN };
    if (!Number.isNaN(left)) place.left = left;
    if (!Number.isNaN(top)) place.top = top;
    this.changes.places.set(name, place);
    this.requestFrame();
  },
  setLine(name, x1, y1, x2, y2) {
    this.changes.lines.set(name, [x1, y1, x2, y2]);
    this.requestFrame();
  },
  isChecked(name) { return this.inputs.get(name).checked; },
  setChecked(name, checked) { this.inputs.get(name).checked = checked; },
  setEnabled(name, enabled) { this.inputs.get(name).disabled = !enabled; },
  hasFocus(name) { return document.activeElement === this.inputs.get(name); },
  focus(name) { this.inputs.get(name).focus({ preventScroll: true }); },

  // --- the event queue and the pump's sleep ----------------------------------------------
  post(event) {
    if (this.over) return;
    this.queue.push(event);
    // Never into the module from a listener: a message wakes the sleeping pump a moment later.
    if (this.sleeper) this.wakeChannel.port2.postMessage(0);
  },
  queuedEvents() { return this.queue.length; },
  takeEvent() {
    while (this.queue.length) {
      const event = this.queue.shift();
      // A disabled button ignores clicks, also one queued before it was disabled.
      if (event.kind === "click" && this.inputs.get(event.control).disabled) continue;
      this.takenAt = performance.now();
      return event;
    }
    return null;
  },
  sleep(deadline, wakeUp) {
    // When the module last began to wait for the next event, for the benchmarks.
    if (deadline < 0) this.waitingSince = performance.now();
    const wake = () => {
      if (this.sleeper !== wake) return;
      this.sleeper = null;
      ++this.alarm;  // the deadline's timer and messages, if any, are stale now
      wakeUp();
    };
    this.sleeper = wake;
    this.deadline = deadline;
    this.scheduleFrame();
    if (deadline >= 0) this.wakeAt(deadline);
  },
  // Wakes the sleeper at the deadline, neither early nor clamped: a page's timer set from a
  // timer's callback waits at least 4 ms, and a hidden page's timers fire once a second.
  wakeAt(deadline) {
    const alarm = ++this.alarm;
    const now = performance.now();
    const delay = deadline - now - this.timerLead;
    if (delay > 0) {
      this.timer ??= backgroundTimer((alarm) => this.timerFired(alarm));
      this.timerDue = now + delay;
      this.timer(delay, alarm);
    } else {
      this.approachDeadline(alarm);
    }
  },
  timerFired(alarm) {
    if (alarm !== this.alarm) return;
    // Half a millisecond more than the latest lateness; a larger lead fades by a tenth a wait.
    const late = performance.now() - this.timerDue;
    this.timerLead = Math.min(TIMER_LEAD_MS.most, Math.max(TIMER_LEAD_MS.least, late + 0.5, this.timerLead * 0.9));
    this.approachDeadline(alarm);
  },
  approachDeadline(alarm) {
    if (alarm !== this.alarm || !this.sleeper) return;
    if (performance.now() >= this.deadline) this.sleeper();
    else this.alarmChannel.port2.postMessage(alarm);
  },
  nudge() {
    if (this.sleeper) this.wakeChannel.port2.postMessage(0);
  },

  // --- the stage and gamen ---------------------------------------------------------------
  // The layout viewport's size, read again only after the browser said it changed: the pump
  // asks at every turn, and a read after the page was written lays the page out there and then.
  viewport: null,
  viewportSize() {
    if (!this.viewport) {
      const root = document.documentElement;
      this.viewport = { width: root.clientWidth, height: root.clientHeight };
    }
    return this.viewport;
  },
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
    this.stage.style.transform = transform;
    this.stage.style.setProperty("--stage-scale", String(scale));
  },
  deviceScale() { return this.scale * (window.devicePixelRatio || 1); },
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
  },
  // The module's writes wait for a frame, asked for when the module sleeps (see scheduleFrame).
  requestFrame() { this.framePending = true; },
  // A frame takes the thread for a while, on a slow device for more than a short wait: it is
  // asked for only when the display's next one can be drawn before the sleep's deadline, so
  // that no deadline waits for a frame. Otherwise the next sleep asks again; a stale picture
  // is replaced all the same, also where no wait leaves room for a frame.
  scheduleFrame() {
    if (!this.framePending || this.frameRequested) return;
    const now = performance.now();
    if (this.deadline >= 0 && !this.stale(now) && this.nextFrameAt(now) + this.frameCost > this.deadline) return;
    this.frameRequested = true;
    requestAnimationFrame((time) => this.presentFrame(time));
  },
  stale(now) {
    return now - this.presentedAt >= Math.min(STALEST_MS.most, Math.max(STALEST_MS.least, 12 * this.frameCost));
  },
  // When the display's next frame begins, from the latest and the interval between them.
  nextFrameAt(now) {
    const period = this.framePeriod;
    return this.frameTime + Math.max(1, Math.ceil((now - this.frameTime) / period)) * period;
  },
  presentFrame(time) {
    this.frameRequested = false;
    const frames = Math.round((time - this.frameTime) / this.framePeriod);
    if (frames >= 1 && frames <= 4) this.framePeriod = 0.9 * this.framePeriod + 0.1 * ((time - this.frameTime) / frames);
    this.frameTime = time;
    const now = performance.now();
    const stale = this.stale(now);
    // A frame that came late, over the deadline: the next sleep asks again.
    if (!stale && this.sleeper && this.deadline >= 0 && now + this.frameCost > this.deadline) return;
    // Drawing takes at most a quarter of the thread.
    if (!stale && time - this.presentedAt < 4 * this.frameCost) {
      this.frameRequested = true;
      requestAnimationFrame((time) => this.presentFrame(time));
      return;
    }
    this.presentedAt = time;
    this.present();
    this.frameChannel.port2.postMessage(performance.now());
  },
  // Writes what the lesson changed since the last frame: every write first, then the one
  // read that right-aligned boxes need, so the page lays out once a frame.
  present() {
    this.framePending = false;
    const { texts, places, lines } = this.changes;
    const rightAligned = [];
    for (const [name, text] of texts) {
      const input = this.writeValue(name, text);
      if (input.style.textAlign === "right") rightAligned.push(input);
    }
    for (const [name, { left, top }] of places) {
      const element = this.elements.get(name);
      if (!Number.isNaN(left)) element.style.left = `${left}px`;
      if (!Number.isNaN(top)) element.style.top = `${top}px`;
      if (this.boxesInGamen.has(name)) this.keepTabStop(element);
    }
    for (const [name, [x1, y1, x2, y2]] of lines) {
      const line = this.lines.get(name);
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
  },
  presentGamen() {
    const changed = this.changes.gamen;
    if (!changed) return;
    this.changes.gamen = null;
    const { pointer, width, height } = changed;
    let { x, y, w, h } = changed;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      x = 0; y = 0; w = width; h = height;
    }
    // A view of the module's buffer, no copy: made again only when the buffer moves.
    const buffer = this.heap().buffer;
    let image = this.gamenImage;
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== pointer || image.width !== width || image.height !== height) {
      image = this.gamenImage = new ImageData(new Uint8ClampedArray(buffer, pointer, width * height * 4), width, height);
    }
    this.context.putImageData(image, 0, 0, x, y, w, h);
  },
  // The same labels are printed at every reset: each is rasterised once per size.
  textCoverage(text, pixelSize, condense) {
    const key = `${pixelSize} ${condense} ${text}`;
    let coverage = this.coverageCache.get(key) ?? this.builtCoverage?.get(key);
    if (!coverage) {
      coverage = this.rasteriseText(text, pixelSize, condense);
      this.coverageCache.set(key, coverage);
    }
    return coverage;
  },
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
  },

  // --- the graph's menu ------------------------------------------------------------------
  // A small list of entries, opened by a right-click on gamen (or the menu key), styled like
  // the desktop's menu and scaled with the stage as it is.
  menuEntries: [
    { label: "この場面のリンクをコピー", run: () => page.copySceneLink() },
    { label: "ワークシートを印刷…", run: () => page.printWorksheet(false) },
    { label: "解答つきワークシートを印刷…", run: () => page.printWorksheet(true) },
  ],
  buildGraphMenu() {
    const menu = document.createElement("div");
    menu.id = "graph-menu";
    menu.setAttribute("role", "menu");
    menu.hidden = true;
    for (const entry of this.menuEntries) {
      const item = document.createElement("div");
      item.setAttribute("role", "menuitem");
      item.tabIndex = -1;
      item.textContent = entry.label;
      item.addEventListener("click", () => {
        this.closeGraphMenu();
        entry.run();
      });
      menu.appendChild(item);
    }
    menu.addEventListener("keydown", (event) => {
      const items = [...menu.children];
      const at = items.indexOf(document.activeElement);
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        const next = (at + (event.key === "ArrowDown" ? 1 : items.length - 1)) % items.length;
        items[next].focus();
        event.preventDefault();
      } else if (event.key === "Enter" || event.key === " ") {
        if (at >= 0) items[at].click();
        event.preventDefault();
      } else if (event.key === "Escape" || event.key === "Tab") {
        this.closeGraphMenu();
      }
    });
    this.stage.appendChild(menu);
    const gamen = this.elements.get("gamen");
    gamen.addEventListener("contextmenu", (event) => {
      if (event.target.tagName === "INPUT") return;  // a value box keeps the browser's own menu
      event.preventDefault();
      const stageBox = this.stage.getBoundingClientRect();
      // The menu key gives no pointer position: the menu opens at gamen's corner.
      const keyboard = event.clientX === 0 && event.clientY === 0;
      const x = keyboard ? gamen.offsetLeft + 8 : (event.clientX - stageBox.left) / this.scale;
      const y = keyboard ? gamen.offsetTop + 8 : (event.clientY - stageBox.top) / this.scale;
      this.openGraphMenu(x, y);
    });
    this.graphMenu = menu;
  },
  openGraphMenu(x, y) {
    const menu = this.graphMenu;
    this.menuReturnFocus = document.activeElement;
    menu.hidden = false;
    // Inside the stage, as far towards the pointer as it fits.
    menu.style.left = `${Math.min(x, this.stage.offsetWidth - menu.offsetWidth)}px`;
    menu.style.top = `${Math.min(y, this.stage.offsetHeight - menu.offsetHeight)}px`;
    menu.firstElementChild.focus({ preventScroll: true });
    // The module tells the scene's link at its next pump: boxes ticked since then are in it
    // before an entry can be chosen.
    this.nudge();
  },
  closeGraphMenu() {
    if (!this.graphMenu || this.graphMenu.hidden) return;
    this.graphMenu.hidden = true;
    this.menuReturnFocus?.focus?.({ preventScroll: true });
  },

  // The link fragment of the scene shown, as the module last told it.
  scene: "",
  setScene(fragment) { this.scene = fragment; },
  // The link of the scene, on the clipboard; the notice shows it too, to copy by hand where
  // the browser keeps the clipboard to itself. Written within the tap or key press that asked
  // for it: WebKit allows the write there only, not once the module has had its turn.
  copySceneLink() {
    const fragment = this.scene;
    const link = location.href.replace(/#.*$/, "") + (fragment ? `#${fragment}` : "");
    window.lastSceneLink = link;
    const said = (ok) => this.showNotice(ok ? "この場面のリンクをコピーしました。" : "リンクをコピーできませんでした。次のリンクを選んでコピーしてください。", link);
    if (navigator.clipboard?.writeText) navigator.clipboard.writeText(link).then(() => said(true), () => said(false));
    else said(false);
  },
  showNotice(text, link = "") {
    const notice = document.getElementById("link-notice");
    document.getElementById("link-notice-text").textContent = text;
    const shown = document.getElementById("link-notice-link");
    shown.textContent = link;
    shown.hidden = !link;
    notice.hidden = false;
  },

  // On paper gamen is drawn afresh at the printer's resolution, not the screen's: a picture
  // of its own for the print, made before the browser lays the page out for it.
  drawGamenForPrint() {
    if (document.body.dataset.state !== "running" || typeof Module._pts_draw_gamen_for_print !== "function") return;
    Module._pts_draw_gamen_for_print(this.printDeviceScale());
  },
  // Device pixels per form pixel for PRINT_DPI at the graph's printed width, from the sheet
  // the build put into the page (in tenths of a millimetre).
  printDeviceScale() {
    const millimetres = WORKSHEETS.sheet.graph[2] / 10;
    return ((millimetres / 25.4) * PRINT_DPI) / 801;
  },
  keepPrintPicture(heap, pointer, width, height) {
    const gamen = this.elements.get("gamen");
    let canvas = gamen.querySelector("canvas.print-picture");
    if (!canvas) {
      canvas = document.createElement("canvas");
      canvas.className = "print-picture";
      this.canvas.before(canvas);
    }
    canvas.width = width;
    canvas.height = height;
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height), 0, 0);
  },
  dropPrintPicture() {
    this.elements.get("gamen")?.querySelector("canvas.print-picture")?.remove();
  },

  // What the browser prints: the worksheet, or its answer key when the menu asks for it, each
  // drawn from the core's description, with gamen as it shows placed into the graph's box by
  // the print stylesheet. The browser's own print (Ctrl+P, its menu) gives the plain sheet.
  buildWorksheet() {
    const section = document.getElementById("worksheet");
    if (!WORKSHEETS || section.childElementCount) return;
    const mm = (tenths) => `${tenths / 10}mm`;
    const svg = "http://www.w3.org/2000/svg";
    for (const [kind, sheet] of Object.entries(WORKSHEETS)) {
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
    const [x, y, width, height] = WORKSHEETS.sheet.graph;
    const root = document.documentElement.style;
    root.setProperty("--sheet-graph-left", mm(x));
    root.setProperty("--sheet-graph-top", mm(y));
    root.setProperty("--sheet-graph-width", mm(width));
    root.setProperty("--sheet-graph-height", mm(height));
    // A millimetre is 96 / 25.4 CSS pixels; gamen is as wide as its canvas.
    root.setProperty("--sheet-graph-scale", String(((width / 10) * 96) / 25.4 / this.elements.get("gamen").offsetWidth));
    this.showWorksheet(false);
    window.addEventListener("afterprint", () => this.showWorksheet(false));
  },
  showWorksheet(answers) {
    document.getElementById("worksheet").dataset.show = answers ? "key" : "sheet";
  },
  printWorksheet(answers) {
    this.showWorksheet(answers);
    window.print();
  },

  // --- start, failure and end ---------------------------------------------------------------
  starts: 0,
  // The module's WebAssembly compiles while the rest of the page is parsed and its font loads,
  // once for every instance of the module; an instance starts once both are ready, since the
  // graph prints its labels with the font.
  compileModule(wasmBase64) {
    const fontReady = document.fonts.load(`16px ${FONT}`, "０").catch(() => {});
    const module = Promise.resolve().then(() => WebAssembly.compile(webAssemblyBytes(wasmBase64)));
    const coverage = builtCoverage().then((table) => { this.builtCoverage = table; }, () => {});
    this.compiled = Promise.all([module, fontReady, coverage]).then(([module]) => module);
  },
  // Each start of the module has its number: what an older one asked for (its instance, its
  // failure) comes too late and is dropped.
  generation: 0,
  start() {
    // While the first screen is in sight, the module builds its stage aside and puts it in
    // its place once it is drawn (see loaded).
    const firstScreen = globalThis.parkToStationFirstScreen;
    if (firstScreen && !firstScreen.taken && this.stage.isConnected) {
      this.stage = document.createElement("div");
      this.stage.id = "stage";
    }
    ++this.starts;
    const generation = ++this.generation;
    const current = () => generation === this.generation;
    const instantiateWasm = (imports, receiveInstance) => {
      this.compiled.then((module) => current() && WebAssembly.instantiate(module, imports).then((instance) => current() && receiveInstance(instance, module)))
        .catch((error) => current() && this.fail(error));
      return {};
    };
    Module = { page: this, print: Module.print, printErr: Module.printErr, onAbort: (what) => current() && this.fail(what), instantiateWasm };
    try {
      this.startModule(Module);
    } catch (error) {
      this.fail(error);
    }
  },
  // A scene link opened in this tab (the address bar's fragment changed): the lesson starts on
  // it afresh, as when the link is opened, whatever the lesson was doing. The instance that
  // ran is asleep in its pump and is left there, never woken: its run neither goes on nor
  // draws into the fresh stage, and nothing holds it any more.
  restart() {
    this.closeGraphMenu();
    this.clearStage();
    ++this.alarm;  // the old instance's timers are stale
    this.over = false;
    this.stage.inert = false;
    for (const id of ["ended", "failed", "link-notice", "notice"]) document.getElementById(id).hidden = true;
    document.body.dataset.state = "loading";
    this.starts = 0;
    this.start();
  },
  // Everything that the module built, for a fresh instance.
  clearStage() {
    this.stage.replaceChildren();
    document.getElementById("reading").removeAttribute("aria-owns");
    this.boxesInGamen.clear();
    for (const map of [this.elements, this.inputs, this.lines]) map.clear();
    this.queue.length = 0;
    this.sleeper = null;
    this.combo = null;
    this.stepFocus = null;
    for (const pending of [this.changes.texts, this.changes.places, this.changes.lines]) pending.clear();
    this.changes.gamen = null;
    this.gamenImage = null;
    this.captionsToFit = [];
    this.graphMenu = null;
    this.scene = "";
  },
  // Any trap, abort, exception or unhandled rejection: the lesson cannot go on, and says so
  // instead of showing controls that no longer answer.
  fail(reason) {
    const state = document.body.dataset.state;
    if (state === "failed" || state === "ended") return;
    const detail = reason instanceof Error ? `${reason.name}: ${reason.message}` : String(reason ?? "");
    console.error("park-to-station:", detail);
    if (state === "loading" && this.starts < STARTS) {
      this.clearStage();
      // Unless a scene link has started the module afresh in the meantime.
      const generation = this.generation;
      setTimeout(() => { if (generation === this.generation) this.start(); }, 0);
      return;
    }
    this.over = true;
    this.queue.length = 0;
    this.sleeper = null;
    document.body.dataset.state = "failed";
    this.stage.inert = true;
    for (const input of this.inputs.values()) if ("disabled" in input) input.disabled = true;
    document.getElementById("notice").hidden = true;
    document.getElementById("failed-detail").textContent = detail;
    document.getElementById("failed").hidden = false;
    document.getElementById("failed-restart").focus();
  },
  // A notice of the lesson's own (a click that does nothing, and why), in sight for a while
  // and read out by screen readers.
  notify(text) {
    const notice = document.getElementById("notice");
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(this.noticeTimer);
    this.noticeTimer = setTimeout(() => { notice.hidden = true; }, NOTICE_MS);
  },
  loaded() {
    this.fitCaptions();
    // The module's stage takes the first screen's place, the same pixels; the clicks given
    // on the first screen go to its controls.
    let clicks = [];
    if (!this.stage.isConnected) {
      document.getElementById("stage").replaceWith(this.stage);
      clicks = globalThis.parkToStationFirstScreen?.takeOver() ?? [];
    }
    // Check boxes' captions take a finger's square once they are fitted: the fit measures
    // the caption's own box.
    for (const caption of this.stage.querySelectorAll(":scope > label.label")) caption.classList.add("finger");
    this.present();
    this.buildGraphMenu();
    this.buildGraphTools();
    // The sheet is the page's, built once: a fresh module start keeps it.
    if (!this.worksheetBuilt) this.buildWorksheet();
    this.worksheetBuilt = true;
    document.body.dataset.state = "running";
    window.lessonReadyAt = performance.now();
    for (const id of clicks) document.getElementById(id)?.click();
  },
  ended() {
    this.present();
    this.over = true;
    this.queue.length = 0;
    document.body.dataset.state = "ended";
    const notice = document.getElementById("ended");
    notice.hidden = false;
    document.getElementById("restart").focus();
  },
};

page.wakeChannel.port1.onmessage = () => { if (page.sleeper) page.sleeper(); };
page.alarmChannel.port1.onmessage = (event) => page.approachDeadline(event.data);
page.frameChannel.port1.onmessage = (event) => {
  page.frameCost = 0.75 * page.frameCost + 0.25 * (performance.now() - event.data);
};

// Key preview: the window's KeyDown sees every key before the control with the focus, which
// then gets it too.
document.addEventListener("keydown", (event) => {
  const shift = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  page.post({ kind: "key", keyCode: event.keyCode, shift });
  keepInLesson(event);
}, true);
// The step keys with any modifier belong to the lesson: Alt+Left must not take the browser
// back and lose the run. In a box that the pupil types into, Left and Right still move the
// caret (and Ctrl with them a word); only Alt and the system key are held back there.
// Backspace outside such a box never navigates either.
function keepInLesson(event) {
  const target = event.target;
  const typing = target instanceof HTMLInputElement && target.type === "text" && target.id !== "Text5";
  const stepKey = event.keyCode === 37 || event.keyCode === 39;
  if (stepKey && (!typing || event.altKey || event.metaKey)) event.preventDefault();
  if (event.key === "Backspace" && !typing) event.preventDefault();
}
document.addEventListener("input", (event) => page.typedInto.add(event.target), true);
window.addEventListener("error", (event) => page.fail(event.error ?? event.message));
window.addEventListener("unhandledrejection", (event) => page.fail(event.reason));
// Closes the speed box's list, and the graph's menu, on a press anywhere else.
document.addEventListener("pointerdown", (event) => {
  if (page.combo && !page.combo.list.parentElement.contains(event.target)) page.showList(false);
  if (page.graphMenu && !page.graphMenu.contains(event.target)) page.closeGraphMenu();
});
window.addEventListener("hashchange", () => page.restart());
window.addEventListener("resize", () => {
  page.viewport = null;
  page.nudge();
});
// A window moved to a screen of another pixel ratio fires no resize everywhere.
(function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
    page.viewport = null;
    page.nudge();
    watchPixelRatio();
  }, { once: true });
})();
for (const id of ["restart", "failed-restart"]) document.getElementById(id).addEventListener("click", () => location.reload());
document.getElementById("link-notice-close").addEventListener("click", () => {
  document.getElementById("link-notice").hidden = true;
});
// Escape closes the link's notice too, wherever the focus is.
document.addEventListener("keydown", (event) => {
  if (event.key === "Escape") document.getElementById("link-notice").hidden = true;
});
window.addEventListener("beforeprint", () => page.drawGamenForPrint());
window.addEventListener("afterprint", () => page.dropPrintPicture());

var Module = {
  page,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
