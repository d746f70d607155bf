// The stage's controls, one layout row at a time: each built as a DOM element, or, while the
// first screen is in sight, its element there taken over. Both give the element placed on the
// stage and the one that takes focus, text and clicks; the stage styles and places them.

import { SpeedBox } from "./speed_box.js";

// A control built afresh for the layout's row `c`.
export function builtControl(stage, c) {
  const kind = c.kind;
  let outer;
  let input = null;
  switch (kind) {
    case "label":
      outer = document.createElement(stage.captions.has(c.name) ? "label" : "div");
      if (stage.captions.has(c.name)) {
        outer.htmlFor = stage.captions.get(c.name);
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
      input.addEventListener("click", () => stage.post({ kind: "click", control: c.name }), { signal: stage.signal });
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
      stage.speedBox = new SpeedBox(stage, outer, c);
      input = stage.speedBox.field;
      break;
    case "picture": {
      outer = document.createElement("div");
      input = outer;
      stage.canvas = document.createElement("canvas");
      stage.canvas.width = c.width;
      stage.canvas.height = c.height;
      stage.context = stage.canvas.getContext("2d");
      outer.appendChild(stage.canvas);
      const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
      svg.setAttribute("viewBox", `0 0 ${c.width} ${c.height}`);
      svg.setAttribute("aria-hidden", "true");
      // A form coordinate names a pixel: the line at Y 520 runs through its middle.
      stage.lineGroup = document.createElementNS("http://www.w3.org/2000/svg", "g");
      stage.lineGroup.setAttribute("transform", "translate(0.5 0.5)");
      svg.appendChild(stage.lineGroup);
      outer.appendChild(svg);
      outer.setAttribute("role", "img");
      stage.pictureRect = c;
      break;
    }
  }
  outer.classList.add(kind);
  // The id names the element that the user works: a check box's box, the speed box's field.
  (kind === "checkbox" || kind === "combo" ? input : outer).id = c.name;
  return { outer, input };
}

// The first screen's element for the layout's row `c`, made the module's: its listeners,
// its state as this start keeps it. Its styles are written again as they stand, so that the
// lesson reads and moves them as on a stage it built.
export function adoptedControl(stage, c) {
  const kind = c.kind;
  const named = document.getElementById(c.name);
  let outer = named;
  let input = null;
  switch (kind) {
    case "textbox":
    case "button":
      input = named;
      if (kind === "button") named.addEventListener("click", () => stage.post({ kind: "click", control: c.name }), { signal: stage.signal });
      break;
    case "checkbox":
      input = named;
      outer = named.parentElement;
      break;
    case "combo":
      outer = named.parentElement;
      stage.speedBox = new SpeedBox(stage, outer, c, named);
      input = named;
      break;
    case "picture":
      input = outer;
      // The module draws into a canvas of its own; it takes the place of the first screen's
      // picture of gamen when the stage is taken over, already drawn.
      stage.canvas = document.createElement("canvas");
      stage.canvas.width = c.width;
      stage.canvas.height = c.height;
      stage.context = stage.canvas.getContext("2d");
      stage.lineGroup = outer.querySelector("svg > g");
      stage.pictureRect = c;
      break;
  }
  // As a control built afresh, until the lesson sets it: the first screen shows the state
  // the lesson gave it, which the lesson gives it again before the next frame.
  if (input instanceof HTMLInputElement) {
    if (input.type === "checkbox") input.checked = false;
    else input.value = c.caption;
  }
  if (input && "disabled" in input) input.disabled = false;
  return { outer, input };
}
