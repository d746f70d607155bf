// What the page was built with besides its first screen (first_screen.js shows that before any
// script of the lesson runs): each caption's size as the browser fits it, and the coverage of
// gamen's labels at pixel ratios 1 and 2, so that the start neither lays the stage out to fit
// captions nor rasterises labels. Nothing in a page built without a first screen.

const firstScreenFacts = document.getElementById("first-screen-facts");
const FIRST_SCREEN = firstScreenFacts ? JSON.parse(firstScreenFacts.textContent) : null;

// The size a caption was fitted to when the page was built, or undefined.
export function fittedSize(name) {
  return FIRST_SCREEN?.fitted[name]?.[0];
}

// The labels' coverage by the key the presenter keeps them under ("size condense text"), once
// decoded: one deflated run of bytes, each label's width × height of it in turn.
export const builtLabels = new Map();
export async function decodeBuiltLabels() {
  if (!FIRST_SCREEN || typeof DecompressionStream !== "function") return;
  const text = atob(FIRST_SCREEN.coverage.alpha);
  const deflated = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) deflated[i] = text.charCodeAt(i);
  const stream = new Blob([deflated]).stream().pipeThrough(new DecompressionStream("deflate"));
  const alpha = new Uint8Array(await new Response(stream).arrayBuffer());
  let at = 0;
  for (const [key, width, height] of FIRST_SCREEN.coverage.labels) {
    builtLabels.set(key, { width, height, data: alpha.subarray(at, at + width * height) });
    at += width * height;
  }
}
