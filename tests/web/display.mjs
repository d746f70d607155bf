// A private X display for browsers that must run visibly (WebKitGTK's MiniBrowser, a Chromium
// whose own shortcuts are under test): Xvfb picks a free display number itself, so parallel
// runs never meet.
import { spawn } from "node:child_process";

export async function startDisplay({ width = 1280, height = 800 } = {}) {
  // -noreset: a server that starts afresh when its last client goes refuses connections
  // meanwhile, and the tools' short connections come and go.
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp",
                                "-noreset"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let log = "";
  server.stderr.on("data", (chunk) => { log += chunk; });
  const number = await new Promise((resolve, reject) => {
    let written = "";
    server.stdio[3].on("data", (chunk) => {
      written += chunk;
      if (written.includes("\n")) resolve(written.trim());
    });
    server.on("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${log.slice(-400)}`)));
  });
  return {
    name: `:${number}`,
    async stop() {
      // Ended already, by itself or by a signal (then exitCode stays null).
      if (server.exitCode !== null || server.signalCode !== null) return;
      const ended = new Promise((resolve) => server.on("exit", resolve));
      server.kill("SIGTERM");
      await ended;
    },
  };
}
