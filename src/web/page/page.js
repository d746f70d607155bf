// The page's script, the entry of its modules: the lesson's window on a stage of DOM elements
// (web_window.js, the calls the module makes), started afresh for each start of the module
// (start.js). The page's two later scripts hand it the module's WebAssembly and its
// Emscripten factory through `parkToStation`, the page's one name in the window's scope.
//
// Beyond LessonWindow the page implements: the graph's menu (graph_menu.js), the graph
// copied and saved as a picture (graph_picture.js), the scene's link (graph_menu.js), the
// worksheet and its answer key printed (worksheet.js), full screen (full_screen.js) and the
// notices of what could not be done (notices.js).

import { LessonStart } from "./start.js";

const lesson = new LessonStart();

window.addEventListener("error", (event) => lesson.fail(event.error ?? event.message));
window.addEventListener("unhandledrejection", (event) => lesson.fail(event.reason));
window.addEventListener("hashchange", () => lesson.restart());
for (const id of ["restart", "failed-restart"]) document.getElementById(id).addEventListener("click", () => location.reload());
document.getElementById("link-notice-close").addEventListener("click", () => {
  document.getElementById("link-notice").hidden = true;
});
// Escape closes the link's notice too, wherever the focus is.
document.addEventListener("keydown", (event) => {
  if (event.key === "Escape") document.getElementById("link-notice").hidden = true;
});

globalThis.parkToStation = Object.freeze({
  compile: (wasmBase64) => lesson.compile(wasmBase64),
  run: (factory) => lesson.run(factory),
});
