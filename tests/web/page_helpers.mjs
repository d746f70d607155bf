// Small helpers that several of the page's tests share.
import { readFile, stat } from "node:fs/promises";
import { createServer as createHttpServer } from "node:http";
import { createServer } from "node:net";
import { extname, join } from "node:path";

// A TCP port on 127.0.0.1 that nothing listens on at this moment.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Gives the page `window.pictureContext(src)`: a picture (a PNG's data: URL, a file's URL)
// decoded by the browser itself and drawn on a canvas of its size, whose 2D context it returns.
export function readPicturesIn(page) {
  return page.evaluate(() => {
    window.pictureContext = async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context;
    };
  });
}

// A static server on 127.0.0.1 as a school's usually is: each file with its Last-Modified (its
// time on disk), no Cache-Control, 304 to a matching If-Modified-Since. `root` may change
// while it serves (a new build put in place); `faults` maps a path to what a misconfigured
// server answers instead ("login": a 200 login page, "redirect": a redirect to it, or a status
// number); `headers` are sent with every file. Reports posted to /csp-report are kept in
// `reports`. `stop()` ends it: the address then refuses connections, as offline.
export async function serveStatic(root, { headers = {} } = {}) {
  const TYPES = { ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json",
                  ".png": "image/png", ".js": "text/javascript; charset=utf-8" };
  const LOGIN = "<!doctype html><title>ログイン</title><form method=post><input name=user></form>";
  const site = { root, faults: new Map(), reports: [], requests: [] };
  const server = createHttpServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    site.requests.push(path);
    if (request.method === "POST" && path === "/csp-report") {
      let body = "";
      for await (const chunk of request) body += chunk;
      site.reports.push(body);
      response.writeHead(204).end();
      return;
    }
    const fault = site.faults.get(path);
    if (fault === "login" || path === "/login.html") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(LOGIN);
      return;
    }
    if (fault === "redirect") {
      response.writeHead(302, { Location: "/login.html" }).end();
      return;
    }
    if (typeof fault === "number") {
      response.writeHead(fault, { "Content-Type": "text/plain" }).end(`${fault}`);
      return;
    }
    const file = join(site.root, path.endsWith("/") ? `${path}index.html` : path);
    try {
      const [data, info] = await Promise.all([readFile(file), stat(file)]);
      const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers["if-modified-since"] ?? "");
      if (since >= modified.getTime()) {
        response.writeHead(304, { "Last-Modified": modified.toUTCString(), ...headers }).end();
        return;
      }
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
                                "Last-Modified": modified.toUTCString(), ...headers });
      response.end(request.method === "HEAD" ? undefined : data);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("404");
    }
  });
  const port = await freePort();
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  site.url = `http://127.0.0.1:${port}/`;
  let stopped = null;
  site.stop = () => {
    stopped ??= new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    });
    return stopped;
  };
  return site;
}
