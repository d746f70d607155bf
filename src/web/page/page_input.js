// What the browser tells one start of the lesson, beyond its controls' own listeners: every
// key first (the window's key preview), what the pupil types, presses outside the open list
// and menu, the shortcuts of the graph and full screen, the viewport's size and pixel ratio,
// and printing. Each listener ends with the start (`signal`).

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

export function listen(page, signal) {
  const options = { signal };
  // Key preview: the window's KeyDown sees every key before the control with the focus, which
  // then gets it too.
  document.addEventListener("keydown", (event) => {
    const shift = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    page.pump.post({ kind: "key", keyCode: event.keyCode, shift });
    keepInLesson(event);
  }, { capture: true, signal });
  document.addEventListener("input", (event) => page.stage.typedInto.add(event.target), { capture: true, signal });
  // Closes the speed box's list, and the graph's menu, on a press anywhere else.
  document.addEventListener("pointerdown", (event) => {
    const speedBox = page.stage.speedBox;
    if (speedBox && !speedBox.contains(event.target)) speedBox.showList(false);
    if (!page.menu.contains(event.target)) page.menu.close();
  }, options);
  document.addEventListener("keydown", (event) => {
    // Escape closes the graph's menu wherever the focus went, as the desktop's popup does.
    if (event.key === "Escape") page.menu.close();
    if (page.picture.copies(event)) {
      page.menu.close();
      page.picture.copy();
    } else if (event.key === "F11" && page.fullScreen.available()) {
      event.preventDefault();
      page.fullScreen.toggle();
    }
  }, options);
  const viewportChanged = () => {
    page.presenter.viewportChanged();
    page.pump.nudge();
  };
  window.addEventListener("resize", viewportChanged, options);
  // A window moved to a screen of another pixel ratio fires no resize everywhere.
  (function watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      viewportChanged();
      watchPixelRatio();
    }, { once: true, signal });
  })();
  window.addEventListener("beforeprint", () => page.worksheet.drawGamenForPrint(), options);
  window.addEventListener("afterprint", () => page.worksheet.dropPicture(), options);
}
