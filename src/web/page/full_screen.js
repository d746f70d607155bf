// Full screen from a visible control or F11: the standard call, or WebKit's prefixed one on
// iPads.

const FULL_SCREEN = "全画面";
const LEAVE_FULL_SCREEN = "全画面を終了";

export class FullScreen {
  // `page` is the window: its stage, notices and pump.
  constructor(page) {
    this.page = page;
  }

  element() { return document.fullscreenElement ?? document.webkitFullscreenElement ?? null; }
  available() {
    const root = document.documentElement;
    return Boolean(document.fullscreenEnabled ?? document.webkitFullscreenEnabled) &&
           Boolean(root.requestFullscreen || root.webkitRequestFullscreen);
  }
  toggle() {
    const root = document.documentElement;
    const failed = () => this.page.notices.show("全画面にできませんでした。ブラウザーのメニューから全画面にしてください。");
    try {
      let done;
      if (this.element()) done = (document.exitFullscreen ?? document.webkitExitFullscreen).call(document);
      else done = (root.requestFullscreen ?? root.webkitRequestFullscreen).call(root);
      done?.catch?.(failed);
    } catch {
      failed();
    }
  }
  // The control, with the listeners of this start of the module (`signal` ends them).
  build(signal) {
    if (!this.available()) return;
    const button = document.createElement("button");
    button.type = "button";
    button.id = "fullscreen";
    button.textContent = FULL_SCREEN;
    button.addEventListener("click", () => this.toggle(), { signal });
    this.page.stage.stage.appendChild(button);
    this.show();
    for (const type of ["fullscreenchange", "webkitfullscreenchange"])
      document.addEventListener(type, () => {
        this.show();
        this.page.pump.nudge();
      }, { signal });
  }
  show() {
    const button = document.getElementById("fullscreen");
    if (button) button.textContent = this.element() ? LEAVE_FULL_SCREEN : FULL_SCREEN;
  }
}
