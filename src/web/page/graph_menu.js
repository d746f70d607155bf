// The graph's menu: a small list of entries opened by a right-click on gamen, the menu key or
// a long press, styled like the desktop's menu and scaled with the stage as it is; and the
// scene's link, the one entry that the desktop has not.

import { facts } from "./facts.js";

const LONG_PRESS_MS = 500;

export class GraphMenu {
  // `page` is the window: its stage, its scale, its notices, the picture and the worksheet.
  constructor(page) {
    this.page = page;
    this.menu = null;
    this.returnFocus = null;
    // The link fragment of the scene shown, as the module last told it.
    this.scene = "";
  }

  entries() {
    const labels = facts.menu;
    const page = this.page;
    return [
      { label: labels.copy, run: () => page.picture.copy() },
      { label: labels.save, run: () => page.picture.save() },
      { label: labels.link, run: () => this.copySceneLink() },
      { label: labels.print, run: () => page.worksheet.print(false) },
      { label: labels.printAnswers, run: () => page.worksheet.print(true) },
    ];
  }

  // The menu, with the listeners of this start of the module (`signal` ends them).
  build(signal) {
    const options = { signal };
    const stage = this.page.stage.stage;
    const menu = document.createElement("div");
    menu.id = "graph-menu";
    menu.setAttribute("role", "menu");
    menu.hidden = true;
    for (const entry of this.entries()) {
      const item = document.createElement("div");
      item.setAttribute("role", "menuitem");
      item.tabIndex = -1;
      item.textContent = entry.label;
      item.addEventListener("click", () => {
        this.close();
        entry.run();
      }, options);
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
        this.close();
      }
    }, options);
    stage.appendChild(menu);
    const gamen = this.page.stage.elements.get("gamen");
    gamen.addEventListener("contextmenu", (event) => {
      if (event.target.tagName === "INPUT") return;  // a value box keeps the browser's own menu
      event.preventDefault();
      const stageBox = stage.getBoundingClientRect();
      const scale = this.page.presenter.scale;
      // The menu key gives no pointer position: the menu opens at gamen's corner.
      const keyboard = event.clientX === 0 && event.clientY === 0;
      const x = keyboard ? gamen.offsetLeft + 8 : (event.clientX - stageBox.left) / scale;
      const y = keyboard ? gamen.offsetTop + 8 : (event.clientY - stageBox.top) / scale;
      this.open(x, y);
    }, options);
    this.menu = menu;
    this.watchLongPress(gamen, options);
  }

  // Whether `target` is in the menu, once there is one.
  contains(target) { return Boolean(this.menu?.contains(target)); }

  open(x, y) {
    const menu = this.menu;
    const stage = this.page.stage.stage;
    this.returnFocus = document.activeElement;
    menu.hidden = false;
    // Inside the stage, as far towards the pointer as it fits.
    menu.style.left = `${Math.min(x, stage.offsetWidth - menu.offsetWidth)}px`;
    menu.style.top = `${Math.min(y, stage.offsetHeight - menu.offsetHeight)}px`;
    menu.firstElementChild.focus({ preventScroll: true });
    // The module tells the scene's link at its next pump: boxes ticked since then are in it
    // before an entry can be chosen.
    this.page.pump.nudge();
  }
  openAt(clientX, clientY) {
    if (this.menu && !this.menu.hidden) return;
    const stageBox = this.page.stage.stage.getBoundingClientRect();
    const scale = this.page.presenter.scale;
    this.open((clientX - stageBox.left) / scale, (clientY - stageBox.top) / scale);
  }
  close() {
    if (!this.menu || this.menu.hidden) return;
    this.menu.hidden = true;
    this.returnFocus?.focus?.({ preventScroll: true });
  }

  // A long press on gamen opens its menu, as a right-click does: touch screens give no
  // right-click, and iPads no context menu event either.
  watchLongPress(gamen, options) {
    gamen.style.webkitTouchCallout = "none";
    let timer = null, start = null;
    const cancel = () => { clearTimeout(timer); timer = null; };
    gamen.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "mouse" || event.target.tagName === "INPUT") return;
      cancel();
      start = [event.clientX, event.clientY];
      timer = setTimeout(() => {
        timer = null;
        this.openAt(start[0], start[1]);
      }, LONG_PRESS_MS);
    }, options);
    gamen.addEventListener("pointermove", (event) => {
      if (timer !== null && Math.hypot(event.clientX - start[0], event.clientY - start[1]) > 10) cancel();
    }, options);
    for (const type of ["pointerup", "pointercancel", "pointerleave"]) gamen.addEventListener(type, cancel, options);
  }

  // The link of the scene, on the clipboard; the notice shows it too, to copy by hand where
  // the browser keeps the clipboard to itself. Written within the tap or key press that asked
  // for it: WebKit allows the write there only, not once the module has had its turn.
  copySceneLink() {
    const fragment = this.scene;
    const link = location.href.replace(/#.*$/, "") + (fragment ? `#${fragment}` : "");
    const notices = this.page.notices;
    const said = (ok) => notices.show(ok ? "この場面のリンクをコピーしました。" : "リンクをコピーできませんでした。次のリンクを選んでコピーしてください。", link);
    if (navigator.clipboard?.writeText) navigator.clipboard.writeText(link).then(() => said(true), () => said(false));
    else said(false);
  }
}
