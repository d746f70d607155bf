"""A screen reader of our own: Orca with speech-dispatcher, on a private session bus and
accessibility bus, for one X display. What Orca sends to speech is read from its debug file
(the "SPEECH OUTPUT" lines), so a test hears exactly what a pupil would hear.

Everything lives in one temporary directory: HOME, the XDG directories, the buses' sockets,
speech-dispatcher's configuration and Orca's preferences. Nothing touches the caller's home.

Orca is started through its Python modules rather than /usr/bin/orca: the launcher refuses to
start while any other Orca of the same user runs (and --replace kills them), which would make
tests that run side by side, or a teacher's own Orca, break one another.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SessionError, clean_environment, stop_process  # noqa: E402

LAUNCHER = next((path for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                 if os.path.exists(path)), "at-spi-bus-launcher")
SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"

# Orca's own main(), less the launcher's check for other instances; the debug file at full
# level is where the spoken strings are written.
ORCA_MAIN = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

# An object that took the focus, as Orca's event manager was told of it.
FOCUSED = re.compile(r"EVENT MANAGER: object:state-changed:focused for \[[^|\]]*\| ?(.*?)\] in \[.*\(1, ")
# "SPEECH OUTPUT: 'text'" and then the voice, as a dict or a list of them.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{].*$|SPEECH OUTPUT: '(.*)'$")


def japanese_locale_or_c():
    """A Japanese pupil's locale where the machine has it (scripts/setup test makes it), so that
    Qt and Chromium name the roles in Japanese; else C.UTF-8, which changes no name of ours."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return "ja_JP.UTF-8" if any(name.lower() in ("ja_jp.utf8", "ja_jp.utf-8") for name in listed) else "C.UTF-8"


class ScreenReader:
    """Buses, speech-dispatcher and Orca for the X display `display`; a context manager.
    `environment()` is what a program needs to be heard: the display, the session bus (which
    leads to the accessibility bus) and a home of the session's."""

    def __init__(self, display, locale=None):
        self.display = display
        self.locale = locale or japanese_locale_or_c()
        self.root = tempfile.mkdtemp(prefix="pts-orca-")
        self.processes = []
        self.bus_address = None
        self.debug_file = os.path.join(self.root, "orca-debug.txt")
        self._read_offset = 0
        self._pending = ""
        self.heard = []  # every string spoken so far, in order, with the time it was read
        self.focused = []  # the names of the objects that Orca was told took the focus

    def __enter__(self):
        try:
            for part in ("home", "config", "data", "cache", "runtime", "orca", "speechd", "speechd-log"):
                os.makedirs(os.path.join(self.root, part), mode=0o700)
            self._start_bus()
            self._start([LAUNCHER, "--launch-immediately"])
            self._start_speech_dispatcher()
            self._start_orca()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop_process(process)
        if os.environ.get("PTS_KEEP_ORCA_LOG"):
            shutil.copy(self.debug_file, os.environ["PTS_KEEP_ORCA_LOG"])
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def environment(self):
        """The environment of a process of this session."""
        env = dict(clean_environment(), DISPLAY=self.display, HOME=os.path.join(self.root, "home"),
                   XDG_CONFIG_HOME=os.path.join(self.root, "config"), XDG_DATA_HOME=os.path.join(self.root, "data"),
                   XDG_CACHE_HOME=os.path.join(self.root, "cache"), XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"),
                   GSETTINGS_BACKEND="memory")
        env.update(LANG=self.locale, LC_ALL=self.locale)
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def _start(self, command, **kwargs):
        process = subprocess.Popen(command, env=kwargs.pop("env", None) or self.environment(),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=kwargs.pop("stderr", subprocess.DEVNULL), **kwargs)
        self.processes.append(process)
        return process

    def _start_bus(self):
        read_end, write_end = os.pipe()
        self._start(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}"],
                    pass_fds=[write_end])
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.bus_address = pipe.readline().strip()
        if not self.bus_address:
            raise SessionError("dbus-daemon reported no address")

    def _start_speech_dispatcher(self):
        # A logging output module: what reaches speech is appended to a file, and the audio
        # goes to ALSA's null device (a test machine has no sound).
        conf = os.path.join(self.root, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        self.speech_log = os.path.join(self.root, "speechd-log", "spoken.txt")
        with open(os.path.join(conf, "speechd.conf"), "w") as out:
            out.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                      'AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\n')
        with open(os.path.join(conf, "modules", "log.conf"), "w") as out:
            out.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {self.speech_log}"\n'
                      'GenericLanguage "ja" "ja" "utf-8"\nGenericLanguage "en" "en" "utf-8"\n'
                      'AddVoice "ja" "MALE1" "ja"\nAddVoice "en" "MALE1" "en"\n')
        socket = os.path.join(self.root, "runtime", "speechd.sock")
        self._start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                     "--module-dir", SPEECHD_MODULES, "--socket-path", socket,
                     "--pid-file", os.path.join(self.root, "runtime", "speechd.pid"),
                     "--log-dir", os.path.join(self.root, "speechd-log")])
        deadline = time.monotonic() + 20
        while not os.path.exists(socket):
            if time.monotonic() > deadline or self.processes[-1].poll() is not None:
                raise SessionError("speech-dispatcher did not open its socket")
            time.sleep(0.1)
        self.speechd_address = "unix_socket:" + socket

    def _start_orca(self):
        env = dict(self.environment(), SPEECHD_ADDRESS=self.speechd_address)
        self.orca = self._start(["/usr/bin/python3", "-c", ORCA_MAIN, self.debug_file, os.path.join(self.root, "orca")],
                                env=env)
        # Orca is listening once it has said that it started.
        self.wait_for(lambda text: True, 60, "Orca to start")

    def _read(self):
        if not os.path.exists(self.debug_file):
            return
        with open(self.debug_file, encoding="utf-8", errors="replace") as log:
            log.seek(self._read_offset)
            chunk = log.read()
            self._read_offset = log.tell()
        lines = (self._pending + chunk).split("\n")
        self._pending = lines.pop()
        for line in lines:
            focus = FOCUSED.search(line)
            if focus:
                self.focused.append(focus.group(1))
            match = SPOKEN.search(line)
            if match:
                self.heard.append((time.monotonic(), match.group(1) if match.group(1) is not None else match.group(2)))

    def wait_for_focus(self, name, timeout, mark):
        """Until Orca is told that an object named `name` took the focus, after `mark`
        (from focus_mark): for a move that Orca rightly leaves unsaid."""
        deadline = time.monotonic() + timeout
        while name not in self.focused[mark:]:
            if time.monotonic() > deadline:
                raise SessionError(f"Orca was not told of the focus on {name} within {timeout} s")
            time.sleep(0.05)
            self._read()

    def focus_mark(self):
        self._read()
        return len(self.focused)

    def spoken(self):
        """Every string Orca sent to speech so far."""
        self._read()
        return [text for _, text in self.heard]

    def mark(self):
        """A point in what was heard, for `since`."""
        self._read()
        return len(self.heard)

    def since(self, mark):
        self._read()
        return [text for _, text in self.heard[mark:]]

    def wait_for(self, condition, timeout, what, mark=0):
        """The first string spoken after `mark` for which the condition holds."""
        deadline = time.monotonic() + timeout
        checked = mark
        while True:
            self._read()
            for _, text in self.heard[checked:]:
                if condition(text):
                    return text
            checked = len(self.heard)
            if self.orca.poll() is not None:
                raise SessionError(f"Orca exited with status {self.orca.returncode} while waiting for {what}")
            if time.monotonic() > deadline:
                raise SessionError(f"Orca did not say {what} within {timeout} s; it said: "
                                   f"{self.since(mark)[-12:]}")
            time.sleep(0.05)
