// The page's notices: the link's notice (what a scene link, a copy or full screen could not
// do, closed by the user) and the lesson's own short notice (a click that does nothing, and
// why), in sight for a while; both are read out by screen readers.

// How long a notice of the lesson stays in sight.
const NOTICE_MS = 8000;

export class Notices {
  constructor() {
    this.timer = null;
  }

  // The link's notice, with a link to copy by hand when there is one.
  show(text, link = "") {
    const notice = document.getElementById("link-notice");
    document.getElementById("link-notice-text").textContent = text;
    const shown = document.getElementById("link-notice-link");
    shown.textContent = link;
    shown.hidden = !link;
    notice.hidden = false;
  }
  notify(text) {
    const notice = document.getElementById("notice");
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => { notice.hidden = true; }, NOTICE_MS);
  }
  // A fresh start of the module: none of the old one's notices stays.
  close() {
    clearTimeout(this.timer);
  }
}
