// WebKitGTK's MiniBrowser driven through W3C WebDriver (Debian's webkit2gtk-driver brings
// WebKitWebDriver) with selenium-webdriver, on a private X display. The page's tests open the
// lesson in the engine of iPads with it; `scale` is the screen's pixel ratio.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";

import { Builder } from "selenium-webdriver";

import { startDisplay } from "./display.mjs";
import { freePort } from "./page_helpers.mjs";

const MINIBROWSERS = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                      "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser",
                      "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"];

export function findMiniBrowser() {
  return MINIBROWSERS.find((path) => existsSync(path)) ?? null;
}

async function waitUntilServing(url, driver, log) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${log()}`);
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) return;
    } catch {}
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`WebKitWebDriver did not answer: ${log()}`);
}

// A browser window on its own display. close() ends the session, the driver and the display.
export async function openWebKit({ scale = 1, width = 1280, height = 800 } = {}) {
  const binary = findMiniBrowser();
  if (!binary) throw new Error("WebKitGTK's MiniBrowser is missing: scripts/setup web");
  const display = await startDisplay({ width, height });
  const port = await freePort();
  const env = { ...process.env, DISPLAY: display.name, GDK_SCALE: String(scale) };
  delete env.WAYLAND_DISPLAY;
  const server = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  server.stderr.on("data", (chunk) => { log += chunk; });
  const url = `http://127.0.0.1:${port}`;
  try {
    await waitUntilServing(url, server, () => log.slice(-400));
    const driver = await new Builder().usingServer(url).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary, args: ["--automation"] },
    }).build();
    return {
      driver,
      display: display.name,  // for the X clipboard, say
      async close() {
        await driver.quit().catch(() => {});
        const ended = new Promise((resolve) => server.on("exit", resolve));
        if (server.exitCode === null) server.kill("SIGTERM");
        await ended;
        await display.stop();
      },
    };
  } catch (error) {
    server.kill("SIGTERM");
    await display.stop();
    throw error;
  }
}
