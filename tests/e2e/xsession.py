"""A private X server with the lesson running in it, driven the way a person would drive it.

Standard library only, plus the command-line tools Xvfb, xdotool and ImageMagick's import.
No window manager runs, so the window sits at the screen origin and its client area is the
whole window; window coordinates are therefore also screen coordinates.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import tempfile
import time

CAPTION = "３.１次関数 (by Tovrin)"
CLIENT_SIZE = (1023, 618)
GAMEN_ORIGIN = (208, 64)

# Window rectangles (x, y, width, height) of the controls that the scripts click.
CONTROLS = {
    "a1": (24, 136, 153, 33),
    "a2": (24, 304, 153, 33),
    "tugihe": (104, 432, 65, 33),
    "modoru": (32, 432, 61, 33),
    "ab1": (24, 216, 81, 41),
    "ab2": (16, 384, 81, 41),
    "end": (904, 560, 105, 33),
    "Combo1": (120, 572, 49, 21),
    "iti": (96, 488, 17, 17),
    "atai2": (160, 488, 17, 17),
    "jikan": (96, 528, 17, 17),
    "atai": (160, 528, 17, 17),
}


START_TIMEOUT = 40


class SessionError(Exception):
    pass


# What the tools and the program take from the caller: the rest of a desktop session (its
# display, bus, locale, scaling, theme, input method) would change what they do.
KEPT_VARIABLES = ("PATH", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "PYTHONDONTWRITEBYTECODE")


def clean_environment():
    """The environment every process of a session starts from: the caller's search path and
    sanitizer options, a locale of our choosing (xdotool matches names in the locale's
    encoding; the caption is UTF-8) and no session bus (Qt would autolaunch one that writes
    into HOME and outlives the test)."""
    env = {key: value for key, value in os.environ.items() if key in KEPT_VARIABLES}
    env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", DBUS_SESSION_BUS_ADDRESS="disabled:")
    return env


def gamen_to_window(x, y):
    return x + GAMEN_ORIGIN[0], y + GAMEN_ORIGIN[1]


def stop_process(process):
    """Asks a process to end, and ends it if it does not within 5 s."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=10)


def start_xvfb(screen):
    """Starts Xvfb on a free display; returns the server's process and the display's name."""
    # -displayfd lets the server pick a free display, so parallel tests never collide.
    read_end, write_end = os.pipe()
    # -noreset: by default the server starts afresh whenever its last client goes, and
    # refuses connections meanwhile; the tools' short connections made it refuse the
    # program's (seen on a loaded 2-core machine).
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        raise SessionError("Xvfb did not report a display")
    return server, ":" + number


class FormScale:
    """Where a form pixel shows in a window of the given size: the form at scale
    s = min(w / 1023, h / 618), centred."""

    def __init__(self, width, height):
        self.factor = min(width / CLIENT_SIZE[0], height / CLIENT_SIZE[1])
        shown = (round(CLIENT_SIZE[0] * self.factor), round(CLIENT_SIZE[1] * self.factor))
        self.offset = ((width - shown[0]) // 2, (height - shown[1]) // 2)

    def window_point(self, x, y):
        return (self.offset[0] + round(x * self.factor), self.offset[1] + round(y * self.factor))

    def gamen_point(self, x, y):
        """The window pixel that shows gamen's (x, y), taken at the centre of that form pixel."""
        gx, gy = gamen_to_window(x + 0.5, y + 0.5)
        return (self.offset[0] + int(gx * self.factor), self.offset[1] + int(gy * self.factor))


def wait_until(condition, timeout, what, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SessionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Screenshot:
    """An RGB image of the window, read from a binary PPM."""

    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not match or match.group(3) != b"255":
            raise SessionError("screenshot is not an 8-bit binary PPM")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.pixels = ppm[match.end():]
        if len(self.pixels) < self.width * self.height * 3:
            raise SessionError("screenshot is truncated")

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])


def ppm_of(image_file_bytes):
    """Any image file ImageMagick reads, as a Screenshot."""
    ppm = subprocess.run(["convert", "-", "-depth", "8", "ppm:-"], input=image_file_bytes, env=clean_environment(),
                         capture_output=True, timeout=30, check=True).stdout
    return Screenshot(ppm)


class LessonSession:
    """Starts Xvfb on a free display and the program on it; stops both on exit."""

    def __init__(self, program, program_env=None, arguments=(), screen="1280x800", window_manager=None,
                 keep_errors=False):
        self.program = program
        self.window_manager = window_manager  # a command, for the scenarios that need one
        self.program_env = program_env or {}  # set for the program only, not for the tools
        self.arguments = list(arguments)      # its command line, such as ["--fullscreen"]
        self.screen = screen                  # the X screen's size
        self.keep_errors = keep_errors        # the program's standard error to a file, for errors()
        self.xvfb = None
        self.manager = None
        self.process = None
        self.window = None
        self._runtime_dir = tempfile.mkdtemp(prefix="pts-e2e-")

    def __enter__(self):
        # __exit__ is not called when __enter__ raises; left behind, the servers would hold
        # CTest's output pipe open until its time-out.
        try:
            self._start_xvfb()
            if self.window_manager:
                # A home of the session's own: openbox keeps its log in ~/.cache, which must
                # not be the user's.
                self.manager = subprocess.Popen(self.window_manager,
                                                env=dict(self._environment(), HOME=self._runtime_dir),
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.5)  # it must own the screen before the window maps
            self._start_program()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in (self.process, self.manager, self.xvfb):
            if process:
                # Asked first, so that the X server removes its lock file and socket: one left
                # behind can mislead the next server that picks a display.
                stop_process(process)
        shutil.rmtree(self._runtime_dir, ignore_errors=True)
        return False

    def _start_xvfb(self):
        self._start_one_xvfb()
        if not self._server_answers():
            raise SessionError("Xvfb takes no connections")

    def _server_answers(self):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            if self.xvfb.poll() is not None:
                return False
            answer = subprocess.run(["xdotool", "getdisplaygeometry"], env=self._environment(),
                                    capture_output=True, timeout=10)
            if answer.returncode == 0:
                return True
            time.sleep(0.1)
        return False

    def _start_one_xvfb(self):
        self.xvfb, self.display = start_xvfb(self.screen)

    def _environment(self):
        return dict(clean_environment(), DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                    XDG_RUNTIME_DIR=self._runtime_dir)

    def _start_program(self, prefix=()):
        errors = open(self._errors_path(), "wb") if self.keep_errors else None
        try:
            self.process = subprocess.Popen([*prefix, self.program, *self.arguments], env=self.program_environment(),
                                            stderr=errors)
        finally:
            if errors:
                errors.close()
        # One bound for the whole start, generous: on a machine with every core busy a start
        # (fonts, the first paint) has been seen to take more than 10 s.
        deadline = time.monotonic() + START_TIMEOUT
        self.window = wait_until(self._find_window, START_TIMEOUT, f"a window named {CAPTION!r}", 0.2)
        # Mapped is not yet painted: wait for the window colour to show.
        wait_until(lambda: self.screenshot().pixel(4, 4) == (0, 128, 0), max(deadline - time.monotonic(), 1),
                   "the window to be painted")

    def restart_program(self, prefix=()):
        """Ends the program and starts it afresh on the same screen, its command line behind
        `prefix` (such as taskset's)."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self._start_program(prefix)

    def program_environment(self):
        """The environment the program runs in, for starting more of it on the same screen."""
        return dict(self._environment(), **self.program_env)

    def _errors_path(self):
        return os.path.join(self._runtime_dir, "stderr")

    def errors(self):
        """What the program wrote on standard error so far (with keep_errors)."""
        with open(self._errors_path(), "rb") as written:
            return written.read().decode(errors="replace")

    def _find_window(self):
        if self.process.poll() is not None:
            number = self.display.lstrip(":")
            raise SessionError(f"the program exited early with status {self.process.returncode} "
                               f"(X server {'running' if self.xvfb.poll() is None else 'gone'}, "
                               f"socket {'there' if os.path.exists('/tmp/.X11-unix/X' + number) else 'missing'}, "
                               f"lock {'there' if os.path.exists('/tmp/.X' + number + '-lock') else 'missing'})")
        found = self.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(CAPTION) + "$",
                          check=False)
        ids = found.split()
        return ids[0] if ids else None

    def tool(self, *command, check=True):
        result = subprocess.run(command, env=self._environment(), capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise SessionError(f"{command[0]} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def geometry(self):
        """(x, y, width, height) of the window, from xdotool."""
        values = dict(line.split("=", 1) for line in
                      self.tool("xdotool", "getwindowgeometry", "--shell", self.window).split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def screenshot(self):
        ppm = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self._environment(),
                             capture_output=True, timeout=30, check=True).stdout
        return Screenshot(ppm)

    def save_screenshot(self, path):
        self.tool("import", "-window", self.window, "-strip", path)

    def click(self, control):
        x, y, width, height = CONTROLS[control]
        self.click_at(*self.scale().window_point(x + width / 2, y + height / 2))

    def scale(self):
        """The form's scale in the window as it is now."""
        _, _, width, height = self.geometry()
        return FormScale(width, height)

    def resize(self, width, height):
        """Resizes the window through the X server, as a window manager would."""
        self.tool("xdotool", "windowsize", self.window, str(width), str(height))
        wait_until(lambda: self.geometry()[2:] == (width, height) or None, 10, f"the window at {width}x{height}")

    def click_at(self, x, y):
        self.tool("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def type_speed(self, text):
        """Replaces the text of the display-speed box, as typed at the keyboard."""
        self.click("Combo1")
        self.tool("xdotool", "key", "ctrl+a", "BackSpace")
        self.tool("xdotool", "type", text)

    def key(self, *keys):
        """Keys pressed at the keyboard, with the window holding the input focus."""
        self.tool("xdotool", "windowfocus", "--sync", self.window)
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def right_click_at(self, x, y):
        self.tool("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "3")

    def find_windows(self, name):
        """Ids of the visible windows whose name is exactly `name`."""
        return self.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$",
                         check=False).split()

    def program_windows(self):
        """Ids of the program's visible windows (its popups and dialogs included), by class."""
        return set(self.tool("xdotool", "search", "--onlyvisible", "--class", "park-to-station",
                             check=False).split())

    def clipboard(self, target):
        """The clipboard's content of the given type, as bytes (empty when it offers none)."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=self._environment(),
                                capture_output=True, timeout=30)
        return result.stdout if result.returncode == 0 else b""

    def clipboard_targets(self):
        return self.clipboard("TARGETS").decode(errors="replace").split()

    def request_close(self):
        """Asks the window to close the way a window manager does: a WM_DELETE_WINDOW client message."""
        send_delete_window(self.display, int(self.window))

    def wait_for_exit(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SessionError(f"the program did not exit within {timeout} s") from None


class _ClientMessage(ctypes.Structure):
    # XClientMessageEvent with format 32; XEvent is a union padded to 24 longs.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def send_delete_window(display_name, window):
    name = ctypes.util.find_library("X11")
    if not name:
        raise SessionError("libX11 not found")
    xlib = ctypes.CDLL(name)
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_ClientMessage)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise SessionError(f"cannot open display {display_name}")
    try:
        event = _ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.format = 32
        event.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(display, window, False, 0, ctypes.byref(event)):
            raise SessionError("XSendEvent failed")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)
