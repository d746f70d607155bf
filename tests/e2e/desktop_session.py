#!/usr/bin/env python3
"""The suite once more as a teacher's desktop would run it: a desktop session's X display and
Wayland compositor (decoys: a test whose program opened its window there would miss it), no
session bus address (so that Qt would autolaunch one where dbus-x11 is installed), Qt's HiDPI
variables, a GNOME session's theme and the given locale, and a home of the user's own, which
the run must leave untouched.

Usage: desktop_session.py CTEST TESTS_DIR LANG [ctest options...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import start_xvfb, stop_process


def start_decoy_wayland(runtime):
    if not shutil.which("weston"):
        return None, None
    socket = "wayland-desktop"
    compositor = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}", "--no-config",
                                   "--idle-time=0"],
                                  env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(os.path.join(runtime, socket)):
        if compositor.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("the decoy weston did not start")
        time.sleep(0.1)
    return compositor, socket


def main(argv):
    if len(argv) < 4:
        print(f"usage: {argv[0]} CTEST TESTS_DIR LANG [ctest options...]", file=sys.stderr)
        return 2
    ctest, tests_dir, lang, options = argv[1], argv[2], argv[3], argv[4:]
    servers = []
    with tempfile.TemporaryDirectory(prefix="pts-desktop-") as scratch:
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        try:
            x_server, display = start_xvfb("1280x800")
            servers.append(x_server)
            compositor, wayland_display = start_decoy_wayland(runtime)
            if compositor:
                servers.append(compositor)
            env = {key: value for key, value in os.environ.items()
                   if key != "DBUS_SESSION_BUS_ADDRESS" and not key.startswith("LC_")}
            env.update(HOME=home, XDG_RUNTIME_DIR=runtime, DISPLAY=display, XDG_SESSION_TYPE="wayland",
                       XDG_CURRENT_DESKTOP="GNOME", DESKTOP_SESSION="gnome", QT_QPA_PLATFORMTHEME="gtk3",
                       QT_SCALE_FACTOR="1.5", QT_SCREEN_SCALE_FACTORS="1.5", QT_FONT_DPI="120", LANG=lang)
            if wayland_display:
                env["WAYLAND_DISPLAY"] = wayland_display
            if lang.startswith("ja"):
                env["LANGUAGE"] = "ja"
            status = subprocess.run([ctest, "--test-dir", tests_dir, "--output-on-failure", *options],
                                    env=env).returncode
        finally:
            for server in servers:
                stop_process(server)
        left = sorted(os.path.relpath(os.path.join(folder, name), home)
                      for folder, folders, files in os.walk(home) for name in folders + files)
        if left:
            print(f"FAIL: the run wrote into the user's home: {left}", file=sys.stderr)
            return 1
    if status != 0:
        print(f"FAIL: the suite failed on a desktop session with LANG={lang}", file=sys.stderr)
        return 1
    print(f"PASS: the suite on a desktop session with LANG={lang}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
