#!/usr/bin/env python3
"""The program on Wayland, under a private headless weston: a native Wayland window (not one
through XWayland) with the menu entry's application id and the window's caption, a buffer at
the output's scale, alive until SIGTERM, which ends it with status 0.

Usage: wayland_e2e.py PROGRAM SCALE
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xsession import clean_environment

APP_ID = "io.github.parktostation.ParkToStation"
CAPTION = "３.１次関数 (by Tovrin)"
SOCKET = "pts-wayland-e2e"


class Failure(Exception):
    pass


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.1)


def requests(log_path, interface, request):
    """The argument lists of the client's requests `interface@id.request(...)`, from WAYLAND_DEBUG."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        text = log.read()
    return re.findall(r" -> " + interface + r"@\d+\." + request + r"\((.*)\)", text)


def run(program, scale):
    runtime = tempfile.mkdtemp(prefix="pts-wayland-")
    os.chmod(runtime, 0o700)
    home = os.path.join(runtime, "home")
    os.mkdir(home)
    # No X display: the window must be a Wayland one.
    env = dict(clean_environment(), XDG_RUNTIME_DIR=runtime, HOME=home)
    weston = program_process = None
    try:
        weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--no-config", "--idle-time=0",
             "--width=1280", "--height=800", f"--scale={scale}"],
            env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(runtime, "weston.log"), "w"))
        wait_until(lambda: os.path.exists(os.path.join(runtime, SOCKET)) or weston.poll() is not None, 20,
                   "weston's socket")
        if weston.poll() is not None:
            raise Failure(f"weston exited with status {weston.returncode}")

        log_path = os.path.join(runtime, "client.log")
        client_env = dict(env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        with open(log_path, "w") as log:
            program_process = subprocess.Popen([program], env=client_env, stdout=log, stderr=log)

        # A top-level window of xdg-shell, named like the menu entry and the caption.
        wait_until(lambda: requests(log_path, "xdg_toplevel", "set_app_id") or program_process.poll() is not None,
                   30, "the window's xdg_toplevel")
        if program_process.poll() is not None:
            raise Failure(f"the program exited with status {program_process.returncode} before its window showed")
        app_ids = requests(log_path, "xdg_toplevel", "set_app_id")
        if f'"{APP_ID}"' not in app_ids:
            raise Failure(f"application id {app_ids}, expected {APP_ID}")
        wait_until(lambda: requests(log_path, "xdg_toplevel", "set_title"), 10, "the window's title")
        titles = requests(log_path, "xdg_toplevel", "set_title")
        if f'"{CAPTION}"' not in titles:
            raise Failure(f"window title {titles}, expected {CAPTION}")
        # The window's content reaches the compositor: a buffer attached and committed.
        wait_until(lambda: requests(log_path, "wl_surface", "attach"), 10, "a buffer of the window")
        if scale != 1:
            wait_until(lambda: f"{scale}" in requests(log_path, "wl_surface", "set_buffer_scale"), 10,
                       f"a buffer at scale {scale}")

        time.sleep(1)  # it lives
        if program_process.poll() is not None:
            raise Failure(f"the program exited with status {program_process.returncode}")
        program_process.send_signal(signal.SIGTERM)
        try:
            status = program_process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 10 s of SIGTERM") from None
        if status != 0:
            with open(log_path, encoding="utf-8", errors="replace") as log:
                tail = [line for line in log if " -> " not in line and " <- " not in line][-20:]
            raise Failure(f"exit status {status} after SIGTERM, expected 0\n" + "".join(tail))
    finally:
        for process in (program_process, weston):
            if process and process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        shutil.rmtree(runtime, ignore_errors=True)


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} PROGRAM SCALE", file=sys.stderr)
        return 2
    try:
        run(argv[1], int(argv[2]))
    except Failure as failure:
        print(f"FAIL wayland at scale {argv[2]}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS wayland at scale {argv[2]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
