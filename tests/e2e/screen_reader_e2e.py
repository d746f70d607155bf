#!/usr/bin/python3
"""What a screen reader hears of the real program: a private session bus and accessibility bus
(at-spi2-core), the program under Xvfb with Qt's AT-SPI bridge on, and a listener that records
what AT-SPI tells, as Orca would hear it. A manual run is started and stepped through the X
server; the object with the focus must tell each new minute as its name.

Needs Debian's python3 with python3-pyatspi (the listener imports it).
Usage: screen_reader_e2e.py PROGRAM
"""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import LessonSession, SessionError, clean_environment, stop_process  # noqa: E402


LAUNCHER = next((path for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                 if os.path.exists(path)), "at-spi-bus-launcher")


def listen():
    """The listener, in a process of its own: one JSON line per name change or focus, with the
    object's role and whether it has the focus."""
    import pyatspi

    def report(event):
        try:
            source = event.source
            focused = source.getState().contains(pyatspi.STATE_FOCUSED)
            record = {"type": event.type, "role": source.getRoleName(), "name": source.name, "focused": focused}
        except Exception as error:  # an object gone meanwhile: nothing to tell
            record = {"type": event.type, "error": str(error)}
        print(json.dumps(record, ensure_ascii=False), flush=True)

    pyatspi.Registry.registerEventListener(report, "object:property-change:accessible-name",
                                           "object:state-changed:focused")
    print(json.dumps({"type": "ready"}), flush=True)
    pyatspi.Registry.start()


class Buses:
    """A session bus of our own and the accessibility bus that at-spi-bus-launcher starts on it."""

    def __init__(self, runtime_dir):
        self.runtime_dir = runtime_dir
        self.processes = []
        self.address = None

    def __enter__(self):
        try:
            read_end, write_end = os.pipe()
            daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                       f"--print-address={write_end}"],
                                      pass_fds=[write_end], env=self.environment(), stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
            self.processes.append(daemon)
            os.close(write_end)
            with os.fdopen(read_end) as pipe:
                self.address = pipe.readline().strip()
            if not self.address:
                raise SessionError("dbus-daemon reported no address")
            self.processes.append(subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                                   env=self.environment(), stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL))
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop_process(process)
        return False

    def environment(self):
        env = dict(clean_environment(), XDG_RUNTIME_DIR=self.runtime_dir)
        if self.address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return env


class Listener:
    def __init__(self, env):
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--listen"], env=env,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.events.put(json.loads(line))

    def wait_for(self, condition, timeout, what):
        """The first event for which the condition holds; the events before it are passed."""
        deadline = time.monotonic() + timeout
        seen = []
        while True:
            left = deadline - time.monotonic()
            try:
                event = self.events.get(timeout=max(0.05, left))
            except queue.Empty:
                event = None
            if event is not None:
                seen.append(event)
                if condition(event):
                    return event
            if time.monotonic() > deadline:
                raise SessionError(f"no {what} within {timeout} s; heard {seen[-8:]}")

    def stop(self):
        stop_process(self.process)


def name_heard(text):
    def matches(event):
        return (event.get("type") == "object:property-change:accessible-name" and event.get("name") == text
                and event.get("focused"))
    return matches


def main(argv):
    if len(argv) == 2 and argv[1] == "--listen":
        listen()
        return 0
    if len(argv) != 2:
        print(f"usage: {argv[0]} PROGRAM", file=sys.stderr)
        return 2
    runtime_dir = tempfile.mkdtemp(prefix="pts-a11y-")
    try:
        with Buses(runtime_dir) as buses:
            listener = Listener(buses.environment())
            try:
                listener.wait_for(lambda e: e["type"] == "ready", 20, "listener")
                program_env = {"DBUS_SESSION_BUS_ADDRESS": buses.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
                with LessonSession(argv[1], program_env=program_env) as session:
                    session.click("a2")
                    # The run gives Text5 the focus and tells its first minute there.
                    listener.wait_for(name_heard("0分：Ａさん 4000 m"), 20, "minute 0 told by the focused object")
                    session.key("Right")
                    listener.wait_for(name_heard("1分：Ａさん 3950 m"), 20, "minute 1 told by the focused object")
                    session.key("Left")
                    listener.wait_for(name_heard("0分：Ａさん 4000 m"), 20, "minute 0 again after a step back")
                    session.click("end")
                    session.wait_for_exit(20)
            finally:
                listener.stop()
    except SessionError as error:
        print(f"FAIL screen-reader: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(runtime_dir, ignore_errors=True)
    print("PASS screen-reader: each step is told by the object with the focus")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
