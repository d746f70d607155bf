// Keeps the whole lesson on the device after the first visit, so that it starts without a
// network: every file of the site is cached at install and served from the cache first. A
// new build has a new cache name; its worker replaces this lesson's old cache and takes over
// open pages, which then offer to reload.
"use strict";

// The build, a hash of this worker and of every file it keeps, and each file's SHA-256.
const BUILD = "@BUILD@";
const FILES = @FILES@;
const TYPES = { html: "text/html; charset=utf-8", webmanifest: "application/manifest+json", png: "image/png" };

// One lesson may be put at several places of one server: each keeps its caches apart, and
// other programs' caches on the same origin are never touched.
const SCOPE = self.registration.scope;
const PREFIX = `park-to-station@${SCOPE}#`;
const CACHE = PREFIX + BUILD;
// The name earlier builds gave their cache, without the place.
const OLD_NAME = /^park-to-station-[0-9a-f]{16}$/;

function base64(buffer) {
  return btoa(String.fromCharCode(...new Uint8Array(buffer)));
}

// The file itself, or a failure: past the browser's HTTP cache (a server that sends only
// Last-Modified lets it answer with the old build for days), never redirected, and with the
// bytes this build wrote. A login page, an error page or a half-copied update fails the
// install, and the version the device has stays.
async function fetchChecked(name) {
  const url = new URL(name, self.location.href);
  const response = await fetch(new Request(url, { cache: "reload", redirect: "error", credentials: "same-origin" }));
  if (response.status !== 200 || response.redirected || response.type !== "basic") {
    throw new Error(`${name}: ${response.status} ${response.statusText}`);
  }
  const bytes = await response.arrayBuffer();
  const digest = base64(await crypto.subtle.digest("SHA-256", bytes));
  if (digest !== FILES[name]) throw new Error(`${name}: not the file of this build`);
  const type = TYPES[name.split(".").pop()] ?? "application/octet-stream";
  return () => new Response(bytes, { headers: { "Content-Type": type } });
}

async function install() {
  const names = Object.keys(FILES);
  const responses = await Promise.all(names.map(fetchChecked));
  await caches.delete(CACHE);
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(names.map((name, i) => cache.put(new URL(name, self.location.href), responses[i]())));
    // The site's address without a file name is its page.
    await cache.put(new URL("./", self.location.href), responses[names.indexOf("index.html")]());
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

async function isOldCacheOfThisLesson(name) {
  if (name === CACHE) return false;
  if (name.startsWith(PREFIX)) return true;
  if (!OLD_NAME.test(name)) return false;
  // An earlier build's cache is ours only if it holds the page of this place, not of a
  // folder below it.
  return (await (await caches.open(name)).match(new URL("index.html", SCOPE), { ignoreSearch: true })) !== undefined;
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (await isOldCacheOfThisLesson(name)) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || !event.request.url.startsWith(SCOPE)) return;
  // A link may carry a prepared lesson after "?" or "#": the same page.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
