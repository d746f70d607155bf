// The editable speed box (Combo1): a field, an arrow that opens the list and the list, which
// opens upwards (the box lies at the foot of the window). Picking an item only sets the text:
// the runs read it at their next minute.

import { facts } from "./facts.js";

// Line breaks that a paste can bring into a single-line box: the core's list, as a pattern.
const lineBreaks = () => new RegExp(`[${facts.lineBreaks}]`, "g");

export class SpeedBox {
  // Built into `outer` for the stage, from the layout's row `c`; or, given the first screen's
  // `adopted` field, made of the elements already there.
  constructor(stage, outer, c, adopted = null) {
    this.stage = stage;
    this.name = c.name;
    if (adopted) {
      this.field = adopted;
      this.list = outer.querySelector(".list");
      // Its items come again from the module, each with its listeners.
      this.list.replaceChildren();
      this.listen(outer, outer.querySelector(".arrow"));
      return;
    }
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
    this.field = field;
    this.list = list;
    this.listen(outer, arrow);
  }

  listen(outer, arrow) {
    const options = { signal: this.stage.signal };
    const list = this.list;
    arrow.addEventListener("click", () => this.showList(list.hidden), options);
    // A tap beside the narrow field, in the square around it that a finger needs, is one on it.
    outer.addEventListener("click", (event) => { if (event.target === outer) this.field.focus(); }, options);
    // On the box, not the field: writeValue() may put a fresh field in its place. As the
    // desktop's list: Alt+Down or F4 opens and closes it, Up and Down move in it, Enter picks,
    // Escape closes.
    outer.addEventListener("keydown", (event) => {
      if (event.target !== this.field) return;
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
        if (chosen) this.stage.writeValue(this.name, chosen.textContent);
        this.showList(false);
      }
    }, options);
    // A pasted line break is dropped, as on the desktop: "3\r0" reads 30. Browsers would
    // paste a blank in its place (Val then reads 3), so the paste is the page's own.
    const breaks = lineBreaks();
    outer.addEventListener("paste", (event) => {
      const field = this.field;
      const pasted = event.clipboardData?.getData("text/plain");
      if (event.target !== field || pasted === undefined || pasted.search(breaks) < 0) return;
      event.preventDefault();
      field.setRangeText(pasted.replace(breaks, ""), field.selectionStart, field.selectionEnd, "end");
      field.dispatchEvent(new Event("input", { bubbles: true }));
    }, options);
    outer.addEventListener("input", () => {
      const field = this.field;
      if (field.value.search(breaks) < 0) return;
      const caret = field.value.slice(0, field.selectionStart ?? field.value.length).replace(breaks, "").length;
      field.value = field.value.replace(breaks, "");
      field.setSelectionRange(caret, caret);
    }, options);
  }

  // Whether `target` is in the box (its field, arrow or list).
  contains(target) { return this.list.parentElement.contains(target); }

  showList(open) {
    const { field, list } = this;
    list.hidden = !open;
    field.setAttribute("aria-expanded", String(open));
    for (const option of list.children) option.setAttribute("aria-selected", String(option.textContent === field.value));
    this.markActive(open ? list.querySelector("[aria-selected=true]") : null);
  }
  // The highlighted item, one up or down; from the field's own text, the nearest end.
  moveInList(by) {
    const options = [...this.list.children];
    const at = options.findIndex((option) => option.getAttribute("aria-selected") === "true");
    const next = at < 0 ? (by > 0 ? 0 : options.length - 1) : Math.min(options.length - 1, Math.max(0, at + by));
    for (const [i, option] of options.entries()) option.setAttribute("aria-selected", String(i === next));
    this.markActive(options[next]);
  }
  markActive(option) {
    if (option) this.field.setAttribute("aria-activedescendant", option.id);
    else this.field.removeAttribute("aria-activedescendant");
  }
  addItem(text) {
    const option = document.createElement("div");
    option.id = `${this.list.id}-${this.list.children.length}`;
    option.setAttribute("role", "option");
    option.textContent = text;
    // A pick by touch leaves the focus where it was: on the field, the on-screen keyboard
    // would come up after every pick.
    let pointer = "";
    const options = { signal: this.stage.signal };
    option.addEventListener("pointerdown", (event) => { pointer = event.pointerType; }, options);
    option.addEventListener("click", () => {
      this.stage.writeValue(this.name, text);
      this.showList(false);
      if (pointer !== "touch" && pointer !== "pen") this.field.focus();
      pointer = "";
    }, options);
    this.list.appendChild(option);
  }
}
