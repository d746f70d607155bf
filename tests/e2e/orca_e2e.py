#!/usr/bin/python3
"""What a blind pupil hears: real Orca (with speech-dispatcher) against the lesson, on a private
X display and private buses (orca_session.py), judged by the strings Orca sends to speech.

  orca_e2e.py desktop PROGRAM          the desktop program
  orca_e2e.py page PAGE CHROMIUM       the page in Chromium, with its accessibility on

Both: Tab through the controls (each heard by its Japanese name), a check box toggled, 手動
Ａさん stepped with Right ×3 and Left ×1 (each step heard), 自動 Ａさん at speed 250 to its end
(heard once, in order). Every input waits for what the last one made Orca say.

Needs Debian's python3 with Orca's modules (orca), speech-dispatcher, dbus-daemon, at-spi2-core,
Xvfb and xdotool.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import ScreenReader  # noqa: E402
from xsession import LessonSession, SessionError, start_xvfb, stop_process, wait_until  # noqa: E402

# ---- What the lesson means to be heard (adjust here when the wording changes). ----------------

# The Tab stops in the form's order from the first one, by the name a screen reader should say.
# Whitespace is not compared (Orca may pass 「終  了」 or 「バ　ス」 on with other blanks).
DESKTOP_TAB_STOPS = [
    "終了", "Ａさん", "Ａさんが出発してからの時間", "表示速度", "Ａさん・Ｂさん", "初期画面", "位置の線を表示",
    "Ａさん", "Ａさん・Ｂさん", "時間の線を表示", "時間の値を表示", "Ｂさん", "バス", "Ａさん・バス", "Ｂさん",
    "バス", "Ａさん・バス", "位置の値を表示", "グラフ",
]
# The page: from the document's start, the same stops, then its own 「全画面」; after that Tab
# leaves the page for the browser's own controls.
PAGE_TAB_STOPS = ["グラフ", *DESKTOP_TAB_STOPS[:-1], "全画面"]

# The check box toggled with Space, and what Orca says of its state: its own words, which its
# Japanese translation leaves in English on Debian 12.
TOGGLED_BOX = "位置の値を表示"
STATE_SAID = {True: re.compile(r"^(checked|チェック済み?)\.?$"), False: re.compile(r"^(not checked|未チェック)\.?$")}

# A run's sentence for a minute: it begins with the minute, 「12分」, and holds each traveller's
# distance in metres as a whole number; any unit word and punctuation between them. An
# automatic run may say a minute alone (「40分」) to keep pace with the graph.
END_WORDS = "グラフの実行が終わりました"


def metres_of_a(minute):
    return 4000 - 50 * minute


# Never said of this lesson: the hidden box's own text "Text5" (or a character of it) and the
# check boxes' unshown captions "Check1" …. (Orca's own English words, such as "Text
# unselected." when the focus leaves a text with its text selected, are Orca's.)
NEVER_SAID = re.compile(r"Text\s*\d|^\s*Text\s*\.?\s*$|Check\s*\d")

# A character read at a caret, or Orca's word for a blank there.
CARET_READ = re.compile(r"^\s*(\S|blank|空白)\s*$")

AUTOMATIC_SPEED = "250"
SPEED_BOX = "表示速度"
MANUAL_KEYS = [("Right", 1), ("Right", 2), ("Right", 3), ("Left", 2)]

# How long Orca may take: generous, for a loaded machine; nothing waits longer than it must.
SPOKEN_WITHIN = 30
RUN_ENDS_WITHIN = 120

# ---------------------------------------------------------------------------------------------

MINUTE = re.compile(r"^\s*(\d+)\s*分")


def squeeze(text):
    return re.sub(r"\s+", "", text)


def minute_of(text):
    match = MINUTE.match(text)
    return int(match.group(1)) if match else None


def says_minute(minute, *numbers):
    def matches(text):
        if minute_of(text) != minute:
            return False
        rest = MINUTE.sub("", text)
        return all(re.search(rf"(?<!\d){number}(?!\d)", rest) for number in numbers)
    return matches


def says_name(name):
    """Orca presents a control by its name first, then its role or value: the name must be the
    whole of the first words (「Ａさん」 is not 「Ａさん・Ｂさん」); a unit may follow it, after a
    comma or in brackets."""
    pattern = re.compile(r"^\s*" + r"\s*".join(map(re.escape, squeeze(name))) + r"(?=[\s.,、（(]|$)")
    return lambda text: bool(pattern.match(text))


class Failure(Exception):
    pass


class Check:
    """Runs the steps of one front end against a screen reader and a way to press keys."""

    def __init__(self, reader, press, front_end):
        self.reader = reader
        self.press = press
        self.front_end = front_end
        self.latencies = []

    def expect(self, condition, meant, mark, timeout=SPOKEN_WITHIN):
        try:
            return self.reader.wait_for(condition, timeout, repr(meant), mark)
        except SessionError:
            raise Failure(f"{self.front_end}: the lesson meant Orca to say {meant!r}; Orca said "
                          f"{self.reader.since(mark)[-8:]!r}") from None

    def key(self, key, condition, meant):
        mark = self.reader.mark()
        pressed = time.monotonic()
        self.press(key)
        said = self.expect(condition, meant, mark)
        self.latencies.append((meant, time.monotonic() - pressed))
        return said

    def tab_through(self, stops, speed=None):
        """Tab from stop to stop; at the speed box, types the speed over its text."""
        for name in stops:
            self.key("Tab", says_name(name), name)
            if speed and name == SPEED_BOX:
                self.type_over(speed)

    def toggle(self, stops, box):
        """From the first stop on, Tab to the box; Space ticks it and clears it again."""
        for name in stops[:stops.index(box) + 1]:
            self.key("Tab", says_name(name), name)
        self.toggle_here(box)

    def walk_back(self, stops, start, end):
        """Shift+Tab from stops[start] back to stops[end]."""
        for i in range(start - 1, end - 1, -1):
            self.key("shift+Tab", says_name(stops[i]), stops[i])

    def toggle_here(self, box):
        for state in (True, False):
            said = STATE_SAID[state]
            self.key("space", lambda text, said=said: said.match(text.strip()), f"{box}: {said.pattern}")

    def type_over(self, text):
        """Types over the focused field's text, which Tab selected, a key at a time, each once
        Orca has echoed the last one."""
        for character in text:
            self.key(character, lambda said, c=character: said.strip() == c, character)

    def manual_run(self, start):
        mark = self.reader.mark()
        start()
        self.expect(says_minute(0, metres_of_a(0)), f"0分：Ａさん {metres_of_a(0)} メートル", mark)
        for key, minute in MANUAL_KEYS:
            self.key(key, says_minute(minute, metres_of_a(minute)), f"{minute}分：Ａさん {metres_of_a(minute)} メートル")
        # The arrow keys also move a caret in the focused object: Orca must not read a
        # character at it (「5」, "blank" of the hidden box's text, as it once did).
        caret = [text for text in self.reader.since(mark) if CARET_READ.match(text)]
        if caret:
            raise Failure(f"{self.front_end}: the lesson meant only the minutes heard at the steps; Orca also said "
                          f"{caret!r}")

    def automatic_run(self, start):
        mark = self.reader.mark()
        start()
        end = f"80分：Ａさん 0 メートル。{END_WORDS}"
        self.expect(lambda text: END_WORDS in text, end, mark, RUN_ENDS_WITHIN)
        # Anything said in the run's last second would be said by now.
        wait_for_quiet(self.reader)
        heard = self.reader.since(mark)
        sentences = [text for text in heard if minute_of(text) is not None]
        ends = [text for text in sentences if END_WORDS in text]
        if len(ends) != 1 or minute_of(ends[0]) != 80:
            raise Failure(f"{self.front_end}: the lesson meant the end said once, as {end!r}; Orca said {ends!r}")
        minutes = [minute_of(text) for text in sentences]
        if minutes != sorted(minutes) or len(set(minutes)) < 2 or END_WORDS not in sentences[-1]:
            raise Failure(f"{self.front_end}: the lesson meant the minutes in order, more than the end, and the "
                          f"end last; Orca said {sentences!r}")
        for text in sentences:
            minute = minute_of(text)
            numbers = re.findall(r"\d+", MINUTE.sub("", text))
            if numbers and str(metres_of_a(minute)) not in numbers:
                raise Failure(f"{self.front_end}: the lesson meant {minute}分 with Ａさん at {metres_of_a(minute)} m; "
                              f"Orca said {text!r}")

    def nothing_unsaid(self):
        said = [text for text in self.reader.spoken() if NEVER_SAID.search(text)]
        if said:
            raise Failure(f"{self.front_end}: Orca said {said!r}, which the lesson never means to be heard")


def wait_for_quiet(reader, quiet=2.0, timeout=30):
    """Until Orca has said nothing for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    count = reader.mark()
    since = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = reader.mark()
        if now != count:
            count, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return


def manual_a(stops):
    """Where 手動 Ａさん is among the stops: the second 「Ａさん」."""
    return stops.index("Ａさん", stops.index("Ａさん") + 1)


class DesktopSession(LessonSession):
    """The lesson on the screen reader's display and buses."""

    def __init__(self, program, reader):
        super().__init__(program)
        self.reader = reader

    def _start_xvfb(self):
        self.xvfb, self.display = None, self.reader.display

    def _environment(self):
        return dict(self.reader.environment(), QT_QPA_PLATFORM="xcb")


def check_desktop(program):
    xvfb, display = start_xvfb("1280x800")
    try:
        with ScreenReader(display) as reader, DesktopSession(program, reader) as session:
            # With no window manager, the window is active once it has the input focus; Orca
            # then presents it: its title, then the control with the focus.
            session.tool("xdotool", "windowfocus", "--sync", session.window)
            reader.wait_for(says_name("グラフ"), SPOKEN_WITHIN, "the graph, which has the focus at start")
            check = Check(reader, session.key, "desktop")
            check.tab_through(DESKTOP_TAB_STOPS, speed=AUTOMATIC_SPEED)
            check.toggle(DESKTOP_TAB_STOPS, TOGGLED_BOX)
            # Back to 手動 Ａさん, started with Space as a keyboard user does; 自動 with a click.
            check.walk_back(DESKTOP_TAB_STOPS, DESKTOP_TAB_STOPS.index(TOGGLED_BOX), manual_a(DESKTOP_TAB_STOPS))
            check.manual_run(lambda: session.key("space"))
            check.automatic_run(lambda: session.click("a1"))
            check.nothing_unsaid()
            session.click("end")
            session.wait_for_exit(20)
            return check.latencies
    finally:
        stop_process(xvfb)


class PageSession:
    """Chromium with its accessibility on, showing the page, on the screen reader's display."""

    def __init__(self, chromium, page, reader, fragment):
        self.reader = reader
        self.profile = tempfile.mkdtemp(prefix="pts-chromium-")
        # Its interface is in English where no translation of it is installed, and it would
        # offer to translate the Japanese page, in a bubble that takes the first Tab.
        os.makedirs(os.path.join(self.profile, "Default"))
        with open(os.path.join(self.profile, "Default", "Preferences"), "w") as prefs:
            prefs.write('{"translate": {"enabled": false}}')
        url = "file://" + os.path.abspath(page) + fragment
        # --test-type: no bar about the sandbox flag over the page.
        command = [chromium, "--force-renderer-accessibility", f"--user-data-dir={self.profile}", "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--lang=ja",
                   "--disable-background-networking", "--disable-component-update", "--test-type",
                   "--window-position=0,0", "--window-size=1280,800", url]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, env=reader.environment(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.window = wait_until(self._find_window, 60, "Chromium's window", 0.2)
            self.tool("xdotool", "windowfocus", "--sync", self.window)
        except BaseException:
            self.close()
            raise

    def _find_window(self):
        if self.process.poll() is not None:
            raise SessionError(f"Chromium exited early with status {self.process.returncode}")
        found = self.tool("xdotool", "search", "--onlyvisible", "--class", "chromium", check=False).split()
        return found[-1] if found else None

    def tool(self, *command, check=True):
        result = subprocess.run(command, env=self.reader.environment(), capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise SessionError(f"{command[0]} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def key(self, *keys):
        self.tool("xdotool", "windowfocus", "--sync", self.window)
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def close(self):
        stop_process(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)


def page_loaded(text):
    # Orca's own words, which its Japanese translation leaves in English on Debian 12.
    return text.startswith("Finished loading") or text.startswith("Page has")


def tab_to_first(reader, session):
    """The first Tab: Orca starts reading the page at its first object, gamen, so the Tab that
    takes the focus there has nothing new to say; Orca is told of it all the same."""
    focus = reader.focus_mark()
    session.key("Tab")
    reader.wait_for_focus(PAGE_TAB_STOPS[0], SPOKEN_WITHIN, focus)


def check_page(page, chromium):
    xvfb, display = start_xvfb("1280x800")
    try:
        with ScreenReader(display) as reader:
            mark = reader.mark()
            # The speed comes with the link, as a teacher prepares it; everything else is keys.
            session = PageSession(chromium, page, reader, f"#speed={AUTOMATIC_SPEED}")
            try:
                reader.wait_for(page_loaded, 60, "the page loaded", mark)
                check = Check(reader, session.key, "page")
                stops = PAGE_TAB_STOPS
                tab_to_first(reader, session)
                check.tab_through(stops[1:])
                # Back to the check box, and on back to 手動 Ａさん, started with Space.
                box = stops.index(TOGGLED_BOX)
                check.walk_back(stops, len(stops) - 1, box)
                check.toggle_here(TOGGLED_BOX)
                check.walk_back(stops, box, manual_a(stops))
                check.manual_run(lambda: session.key("space"))
            finally:
                session.close()
            # The page afresh, and Tab to 自動 Ａさん, the first 「Ａさん」.
            mark = reader.mark()
            session = PageSession(chromium, page, reader, f"#speed={AUTOMATIC_SPEED}")
            try:
                reader.wait_for(page_loaded, 60, "the page loaded", mark)
                check.press = session.key
                tab_to_first(reader, session)
                for name in stops[1:stops.index("Ａさん") + 1]:
                    check.key("Tab", says_name(name), name)
                check.automatic_run(lambda: session.key("space"))
                check.nothing_unsaid()
                return check.latencies
            finally:
                session.close()
    finally:
        stop_process(xvfb)


def main(argv):
    if len(argv) == 3 and argv[1] == "desktop":
        front_end, run = "desktop", lambda: check_desktop(argv[2])
    elif len(argv) == 4 and argv[1] == "page":
        front_end, run = "page", lambda: check_page(argv[2], argv[3])
    else:
        print(f"usage: {argv[0]} desktop PROGRAM | page PAGE CHROMIUM", file=sys.stderr)
        return 2
    try:
        latencies = run()
    except (Failure, SessionError) as error:
        print(f"FAIL orca-{front_end}: {error}", file=sys.stderr)
        return 1
    heard_after = ", ".join(f"{meant} {seconds:.2f} s" for meant, seconds in latencies)
    print(f"PASS orca-{front_end}: every key's effect heard, after: {heard_after}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
