// The stage: the form's controls as DOM elements, built from the layout that the module hands
// over one control at a time, placed in the layout's tab order and read by screen readers
// line by line as the form is seen; and the controls' state as the lesson reads and sets it.

import { fittedSize } from "./first_screen_facts.js";
import { adoptedControl, builtControl } from "./stage_controls.js";

// The page's own font (its @font-face in page.html), for captions and gamen's printed text.
export const FONT = "LessonGothic";
export class Stage {
  // `post` queues an event for the module; `signal` ends the controls' listeners, so that
  // an earlier start's controls hold nothing of it.
  constructor(post, signal) {
    this.post = post;
    this.signal = signal;
    // The stage is built afresh for each start: an earlier start's controls go. While the
    // first screen is in sight, its own elements (the same markup, built into the page) are
    // taken over instead: found by their ids and wired, neither built nor laid out again.
    const firstScreen = globalThis.parkToStationFirstScreen;
    this.stage = document.getElementById("stage");
    this.adopting = Boolean(firstScreen && !firstScreen.taken);
    if (!this.adopting) this.stage.replaceChildren();
    this.stage.inert = false;
    document.getElementById("reading").removeAttribute("aria-owns");
    this.elements = new Map();   // layout name -> element placed on the stage
    this.inputs = new Map();     // layout name -> the element that takes focus, text and clicks
    this.lines = new Map();
    this.captions = new Map();   // caption label's layout name -> the check box it names
    this.boxesInGamen = new Set();  // the value boxes inside gamen, Tab stops only in sight
    this.created = 0;            // controls so far: a later one lies in front
    this.captionsToFit = [];
    this.speedBox = null;
    // Boxes typed into since the lesson last wrote them (see writeValue).
    this.typedInto = new WeakSet();
  }

  // The form's size and colour, for the page's styles. Colours come as the core writes them
  // for style sheets, "" for the default.
  setForm(width, height, backColor) {
    const root = document.documentElement.style;
    root.setProperty("--form-width", `${width}px`);
    root.setProperty("--form-height", `${height}px`);
    root.setProperty("--form-colour", backColor);
  }
  // A check box's caption is its label: a tap on it toggles the box.
  caption(label, control) { this.captions.set(label, control); }

  addControl(c) {
    const { outer, input } = this.adopting ? adoptedControl(this, c) : builtControl(this, c);
    this.styleControl(outer, input, c);
    if (this.adopting) this.placeAt(outer, c);
    else this.place(outer, c);
    this.keepInGamen(outer, c);
    this.elements.set(c.name, outer);
    this.inputs.set(c.name, input || outer);
  }

  styleControl(outer, input, c) {
    const kind = c.kind;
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
    if (c.backColor) outer.style.backgroundColor = c.backColor;
    if (c.foreColor) outer.style.color = c.foreColor;
    if (c.fontPixels > 0) outer.style.fontSize = `${c.fontPixels}px`;
    if (c.bold) outer.style.fontWeight = "bold";
    if (c.alignRight) outer.style.textAlign = "right";
    // Every control that takes the focus is in the tab order as the page orders it; a value
    // box inside gamen only while it is in sight (see keepTabStop).
    if (input) input.tabIndex = 0;
    // The page came with the sizes its captions fit at: the stage is not laid out to find them.
    const fitted = fittedSize(c.name);
    if (fitted !== undefined) outer.style.fontSize = `${fitted}px`;
    else if (kind === "button" || kind === "label") this.captionsToFit.push({ element: outer, width: kind === "label" ? c.width : null });
  }
  keepInGamen(outer, c) {
    if (c.kind === "textbox" && this.elements.get(c.container)?.classList.contains("picture")) {
      this.boxesInGamen.add(c.name);
      this.keepTabStop(outer);
    }
  }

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
  }

  // An adopted control lies where place() put it; inside a frame its place is the frame's
  // plus its own, as there.
  placeAt(element, c) {
    const container = this.elements.get(c.container);
    if (c.container === "Form1" || c.kind === "label" || container.classList.contains("picture")) return;
    element.style.left = `${parseFloat(container.style.left) + c.left}px`;
    element.style.top = `${parseFloat(container.style.top) + c.top}px`;
  }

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
  }

  // How a screen reader reads the form, line by line as it is seen, while Tab keeps the
  // layout's tab order, which is the order of the page: the reading order is made of
  // aria-owns, the form's own in #reading, a group's in its frame, the heading's in it.
  readAs(name, holder, as) {
    const element = this.elements.get(name);
    if (!element.id) element.id = `${name}-box`;  // a check box's label, the speed box's frame
    const owner = holder ? this.elements.get(holder) : document.getElementById("reading");
    const owned = (owner.getAttribute("aria-owns") ?? "").split(" ").filter(Boolean);
    // A first screen taken over comes with its groups' orders.
    if (!owned.includes(element.id)) owner.setAttribute("aria-owns", [...owned, element.id].join(" "));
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
  }

  // A caption wider than its control is set a little smaller until it fits, as on the
  // desktop (two travellers' names at 9.75 points in a button 81 pixels wide, a check box's
  // spaced caption before it). Once the window is built, and all captions in rounds: each round writes
  // every size before it measures, so the page lays out once a round, not once a control.
  // The first screen taken over becomes the module's stage: gamen's canvas, drawn, takes its
  // picture's place (the same pixels). Gives the controls clicked on the first screen.
  takeOver() {
    if (!this.adopting) return [];
    this.adopting = false;
    this.elements.get("gamen").querySelector("picture").replaceWith(this.canvas);
    // What the page adds to the stage once the lesson runs comes again, with this start's
    // listeners.
    for (const id of ["fullscreen", "graph-menu"]) document.getElementById(id)?.remove();
    return globalThis.parkToStationFirstScreen.takeOver();
  }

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
      if (!fitting.length) break;
      for (const c of fitting) {
        const estimate = Math.ceil((2 * c.size) / c.overflow) / 2;
        c.size = first ? Math.max(6, Math.min(c.size - 0.5, estimate)) : c.size - 0.5;
        c.element.style.fontSize = `${c.size}px`;
      }
      first = false;
    }
    // Check boxes' captions take a finger's square once they are fitted: the fit measures
    // the caption's own box.
    for (const caption of this.stage.querySelectorAll(":scope > label.label")) caption.classList.add("finger");
  }

  addLine(name, colour, width) {
    const adopted = this.adopting && document.getElementById(name);
    if (adopted) {
      this.lines.set(name, adopted);
      return;
    }
    const line = document.createElementNS("http://www.w3.org/2000/svg", "line");
    line.id = name;
    line.setAttribute("stroke", colour);
    line.setAttribute("stroke-width", width);
    line.setAttribute("stroke-linecap", "round");
    this.lineGroup.appendChild(line);
    this.lines.set(name, line);
  }

  describe(name, accessibleName, description) {
    const input = this.inputs.get(name);
    if (accessibleName) input.setAttribute("aria-label", accessibleName);
    if (description) input.setAttribute("aria-description", description);
  }

  // Writes a box's text for the lesson or the speed box's list. A box that the pupil has
  // typed into since is first replaced by a fresh copy: Chromium's undo history of that
  // typing would keep every replaced text alive, hundreds of nodes over a lesson.
  writeValue(name, text) {
    let input = this.inputs.get(name);
    if (this.typedInto.has(input)) {
      const fresh = input.cloneNode(false);
      const focused = document.activeElement === input;
      input.replaceWith(fresh);
      this.inputs.set(name, fresh);
      if (this.elements.get(name) === input) this.elements.set(name, fresh);
      if (this.speedBox?.field === input) this.speedBox.field = fresh;
      if (focused) fresh.focus({ preventScroll: true });
      input = fresh;
    }
    input.value = text;
    return input;
  }

  isChecked(name) { return this.inputs.get(name).checked; }
  setChecked(name, checked) { this.inputs.get(name).checked = checked; }
  setEnabled(name, enabled) { this.inputs.get(name).disabled = !enabled; }
  isEnabled(name) { return !this.inputs.get(name).disabled; }
  hasFocus(name) { return document.activeElement === this.inputs.get(name); }
  focus(name) { this.inputs.get(name).focus({ preventScroll: true }); }
  // Every control, out of use: the lesson failed.
  disableAll() {
    for (const input of this.inputs.values()) if ("disabled" in input) input.disabled = true;
  }
}
