// The site's page only (file:// has no service workers): the worker that keeps the lesson on
// the device, and a notice when a new build of the site has taken over this open page.
"use strict";
(() => {
  if (!("serviceWorker" in navigator)) return;
  // A page that a worker served is the old build once another worker takes over. On the
  // first visit the first worker takes over a page from the network: nothing is new then.
  const servedByWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (servedByWorker) showNewVersion();
  });
  navigator.serviceWorker.register("service-worker.js").catch(() => {});

  function button(text, onClick) {
    const element = document.createElement("button");
    element.type = "button";
    element.textContent = text;
    element.addEventListener("click", onClick);
    return element;
  }

  // Said, never forced: a reload in the middle of a lesson would lose the pupil's run.
  function showNewVersion() {
    if (document.getElementById("update-notice")) return;
    const notice = document.createElement("div");
    notice.id = "update-notice";
    notice.setAttribute("role", "status");
    const text = document.createElement("p");
    text.textContent = "この学習の新しい版が届きました。";
    notice.append(text, button("新しい版ではじめから開く", () => location.reload()), button("あとで", () => notice.remove()));
    document.querySelector("main").append(notice);
  }
})();
