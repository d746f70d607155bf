// The first screen's own script, in the page's head: it runs before the first layout, long
// before the lesson's scripts. The font is handed to the browser from its bytes (a data:
// @font-face would start loading only when that layout asks for it, and the layout would be
// done twice); the stage, put into the page when it is built, is fitted to the window as the
// module fits it; and a click on a control before the module has taken the stage over is kept
// for it, not lost (the static controls have no handlers; a check box must not tick itself).
"use strict";
(() => {
  const FORM = /*@FORM@*/ { width: 1023, height: 618 };
  const font = "/*@FONT@*/";
  let bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(font);
  } else {
    const text = atob(font);
    bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  }
  document.fonts.add(new FontFace("LessonGothic", bytes));

  const screen = {
    // The ids of the controls clicked before the module took over, in order. One pressed
    // before and released after is clicked as usual: the module keeps these elements.
    clicks: [],
    taken: false,
    // As the core's fit: the largest scale at which the form fits, the form centred. Run in
    // the head, where the window's size costs no layout of the stage; the stage's rule takes
    // these properties until the module's stage places itself.
    place() {
      if (screen.taken) return;
      const root = document.documentElement;
      const width = root.clientWidth, height = root.clientHeight;
      const factor = Math.min(width / FORM.width, height / FORM.height) || 1;
      root.style.setProperty("--first-screen-transform",
                             `translate(${(width - FORM.width * factor) / 2}px, ${(height - FORM.height * factor) / 2}px) scale(${factor})`);
      root.style.setProperty("--first-screen-scale", String(factor));
    },
    // The module takes these controls over: the clicks kept go to them.
    takeOver() {
      screen.taken = true;
      return screen.clicks;
    },
  };
  const control = (event) => event.target instanceof Element && event.target.closest("#stage [id]");
  document.addEventListener("click", (event) => {
    if (screen.taken || !control(event)) return;
    event.preventDefault();
    screen.clicks.push(control(event).id);
  }, true);
  window.addEventListener("resize", () => screen.place());
  screen.place();
  globalThis.parkToStationFirstScreen = screen;
})();
