// The JavaScript face of the lesson's window (web_window.cpp, web_platform.cpp): one instance
// for each start of the module, reached by the module's EM_JS shims as `Module.page`. These
// are exactly the calls the module makes, and nothing else is called from the module:
//
//   building     setTitle, setForm, caption, addControl, addLine, addComboItem, describe,
//                readAs, loaded
//   the lesson   setText, text, move, setLine, isChecked, setChecked, setEnabled, hasFocus,
//                focus, notify, announce, describeGraph, describeText5
//   the stage    viewportSize, placeStage, deviceScale, showPixels, textCoverage
//   the pump     queuedEvents, takeEvent, sleep
//   the link     linkFragment, setScene, showNotice
//   print, end   keepPrintPicture, ended
//
// Beyond LessonWindow the page implements, as the desktop does: the graph's menu (a
// right-click, the menu key or a long press), the graph copied as a picture (the menu,
// Ctrl+C) and saved as a PNG or shared, the worksheet and its answer key printed, full screen
// (a control, F11) and the notices of what could not be done; and of its own, the scene's link
// copied from the menu.

import { Stage } from "./stage.js";
import { Pump } from "./pump.js";
import { Presenter } from "./presenting.js";
import { GraphMenu } from "./graph_menu.js";
import { GraphPicture } from "./graph_picture.js";
import { FullScreen } from "./full_screen.js";
import { Worksheet } from "./worksheet.js";
import { Notices } from "./notices.js";
import { listen } from "./page_input.js";

export class WebWindow {
  constructor() {
    // Every listener of this start, ended when a fresh start takes its place.
    this.listening = new AbortController();
    this.module = null;  // the module's instance, once it runs
    this.pump = new Pump({
      present: () => this.presenter.present(),
      isClickable: (name) => this.stage.isEnabled(name),
    });
    this.stage = new Stage((event) => this.pump.post(event), this.listening.signal);
    this.presenter = new Presenter(this.stage, () => this.pump.requestFrame());
    this.notices = new Notices();
    this.menu = new GraphMenu(this);
    this.picture = new GraphPicture(this);
    this.fullScreen = new FullScreen(this);
    this.worksheet = new Worksheet(this);
    listen(this, this.listening.signal);
  }

  // This start gives way to a fresh one, or failed: nothing of it answers any more.
  close() {
    this.listening.abort();
    this.pump.close();
    this.notices.close();
  }

  // --- building the window ---------------------------------------------------------------
  setTitle(text) { document.title = text; }
  setForm(width, height, backColor) { this.stage.setForm(width, height, backColor); }
  caption(label, control) { this.stage.caption(label, control); }
  addControl(c) { this.stage.addControl(c); }
  addLine(name, colour, width, x1, y1, x2, y2) {
    this.stage.addLine(name, colour, width);
    this.presenter.setLine(name, x1, y1, x2, y2);
  }
  addComboItem(text) { this.stage.speedBox.addItem(text); }
  describe(name, accessibleName, description) { this.stage.describe(name, accessibleName, description); }
  readAs(name, holder, as) { this.stage.readAs(name, holder, as); }
  loaded() {
    this.stage.fitCaptions();
    const clicks = this.stage.takeOver();
    this.pump.presentNow();
    this.menu.build(this.listening.signal);
    this.fullScreen.build(this.listening.signal);
    this.worksheet.build(this.listening.signal);
    document.body.dataset.state = "running";
    // A click given on the first screen, before the module ran, is answered now; one whose
    // press came before and whose release comes after is the control's own click, since the
    // module took over the element that was pressed.
    for (const name of clicks) document.getElementById(name)?.click();
  }

  // --- what the lesson does to its controls ----------------------------------------------
  setText(name, text) { this.presenter.setText(name, text); }
  text(name) { return this.presenter.text(name); }
  move(name, left, top) { this.presenter.move(name, left, top); }
  setLine(name, x1, y1, x2, y2) { this.presenter.setLine(name, x1, y1, x2, y2); }
  isChecked(name) { return this.stage.isChecked(name); }
  setChecked(name, checked) { this.stage.setChecked(name, checked); }
  setEnabled(name, enabled) { this.stage.setEnabled(name, enabled); }
  hasFocus(name) { return this.stage.hasFocus(name); }
  focus(name) { this.stage.focus(name); }
  notify(text) { this.notices.notify(text); }
  // What a screen reader hears of a run, politely, and what gamen shows so far.
  announce(text) { document.getElementById("announcer").textContent = text; }
  describeGraph(text) { this.stage.elements.get("gamen").setAttribute("aria-description", text); }
  // What the keys do, only while a manual run has the focus on Text5.
  describeText5(text) {
    const text5 = this.stage.inputs.get("Text5");
    if (text) text5.setAttribute("aria-description", text);
    else text5.removeAttribute("aria-description");
  }

  // --- the stage and gamen ---------------------------------------------------------------
  viewportSize() { return this.presenter.viewportSize(); }
  placeStage(scale, left, top) { this.presenter.placeStage(scale, left, top); }
  deviceScale() { return this.presenter.deviceScale(); }
  showPixels(heap, pointer, width, height, x, y, w, h) { this.presenter.showPixels(heap, pointer, width, height, x, y, w, h); }
  textCoverage(text, pixelSize, condense) { return this.presenter.textCoverage(text, pixelSize, condense); }

  // --- the pump --------------------------------------------------------------------------
  queuedEvents() { return this.pump.queuedEvents(); }
  takeEvent() { return this.pump.takeEvent(); }
  sleep(deadline, wakeUp) { this.pump.sleep(deadline, wakeUp); }

  // --- the scene's link ------------------------------------------------------------------
  // Without its '#', as the address bar holds it (percent-encoded).
  linkFragment() { return location.hash.replace(/^#/, ""); }
  setScene(fragment) { this.menu.scene = fragment; }
  showNotice(text) { this.notices.show(text); }

  // --- print and the end -----------------------------------------------------------------
  keepPrintPicture(heap, pointer, width, height) { this.worksheet.keepPicture(heap, pointer, width, height); }
  ended() {
    this.pump.presentNow();
    this.pump.stop();
    document.body.dataset.state = "ended";
    document.getElementById("ended").hidden = false;
    document.getElementById("restart").focus();
  }
}
