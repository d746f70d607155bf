#!/usr/bin/env python3
"""End-to-end checks of the real program under its own X server.

Usage: lesson_e2e.py PROGRAM SCENARIO
Each scenario starts a fresh Xvfb and program, acts through the X server as a person would,
and reads what shows from screenshots. Exit status 0 when the scenario holds.
"""

import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

from xsession import (LessonSession, SessionError, CLIENT_SIZE, CONTROLS, GAMEN_ORIGIN, gamen_to_window, ppm_of,
                      wait_until)

WINDOW_GREEN = (0, 128, 0)
GAMEN_BACKGROUND = (255, 255, 192)
GRID_GREEN = (0, 128, 0)

# Pixels of gamen that a person would look at on the empty graph.
EMPTY_GRAPH = [
    ("grid cell near the origin of the time axis", (110, 380), GAMEN_BACKGROUND),
    ("grid cell in the middle", (430, 220), GAMEN_BACKGROUND),
    ("grid line of 0 m", (110, 420), GRID_GREEN),
    ("grid line of 2000 m", (510, 260), GRID_GREEN),
    ("grid line of minute 10", (150, 60), GRID_GREEN),
    ("grid line of minute 90", (790, 300), GRID_GREEN),
]

# Points on A's line, minute t at (70 + 8t, 100 + 4t), chosen off the grid lines.
A_LINE = [(5, (110, 120)), (25, (270, 200)), (45, (430, 280)), (75, (670, 400))]
A_LAST_SEGMENT_MIDDLE = (706, 418)  # minute 79.5, drawn in the run's last minute
OFF_A_LINE = [(270, 300), (670, 200)]

# Outside every control, seen in the window: only the window colour shows there.
EMPTY_WINDOW_AREAS = [(600, 580), (195, 300), (1015, 300)]

EXIT_TIMEOUT = 10


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def is_dark(rgb):
    return max(rgb) < 80


def gamen_pixel(shot, point):
    return shot.pixel(*gamen_to_window(*point))


def a_line_drawn_up_to(shot, minute):
    return all(is_dark(gamen_pixel(shot, point)) for t, point in A_LINE if t <= minute)


def check_initial_screen(session):
    x, y, width, height = session.geometry()
    check((width, height) == CLIENT_SIZE, f"client size is {width}x{height}, expected 1023x618")
    # Without a window manager the client area starts at the window's origin.
    check((x, y) == (0, 0), f"window at {x},{y}, expected at the screen origin")

    shot = session.screenshot()
    check((shot.width, shot.height) == CLIENT_SIZE, f"screenshot is {shot.width}x{shot.height}")
    for point in EMPTY_WINDOW_AREAS:
        check(shot.pixel(*point) == WINDOW_GREEN,
              f"window colour at {point} is {shot.pixel(*point)}, expected {WINDOW_GREEN}")
    for name, point, colour in EMPTY_GRAPH:
        seen = gamen_pixel(shot, point)
        check(seen == colour, f"{name}: gamen {point} is {seen}, expected {colour}")
    for t, point in A_LINE:
        check(not is_dark(gamen_pixel(shot, point)), f"A's minute {t} shows before any run")


def start_run_of_a(session, speed=None):
    if speed is not None:
        session.type_speed(speed)
    session.click("a1")
    wait_for(session, lambda shot: a_line_drawn_up_to(shot, 5), 10, "the first minutes of A's line")


def wait_for(session, condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition(session.screenshot()):
        check(session.process.poll() is None, f"the program exited while waiting for {what}")
        check(time.monotonic() < deadline, f"{what} did not show within {timeout} s")
        time.sleep(0.1)


def expect_clean_exit(session):
    status = session.wait_for_exit(EXIT_TIMEOUT)
    check(status == 0, f"exit status {status}, expected 0")


def scenario_run_and_end(session):
    """The initial screen, a complete automatic run of A at speed 10, then "終  了"."""
    check_initial_screen(session)
    start_run_of_a(session, speed="10")
    # 81 minutes at 10 ms each: the whole line is there within a second or two.
    wait_for(session, lambda shot: a_line_drawn_up_to(shot, 80), 15, "A's whole line")
    shot = session.screenshot()
    for point in OFF_A_LINE:
        check(gamen_pixel(shot, point) == GAMEN_BACKGROUND, f"gamen {point} off A's line was painted")
    session.click("end")
    expect_clean_exit(session)


def scenario_end_during_run(session):
    """"終  了" clicked while an automatic run pauses between minutes."""
    start_run_of_a(session)
    session.click("end")
    expect_clean_exit(session)


def scenario_close_during_run(session):
    """The window closed from outside, as a window manager closes it, in the middle of a run."""
    start_run_of_a(session)
    session.request_close()
    expect_clean_exit(session)


def scenario_sigterm_during_run(session):
    """SIGTERM, as a logout sends it, while an automatic run pauses between minutes."""
    start_run_of_a(session)
    session.process.send_signal(signal.SIGTERM)
    expect_clean_exit(session)


def scenario_sigint_in_nested_manual_wait(session):
    """Ctrl+C in the terminal (SIGINT) while a manual run waits inside another manual run's wait."""
    session.click("a2")
    wait_for(session, lambda shot: is_dark(gamen_pixel(shot, (70, 100))), 10, "the manual run's first dot")
    for minute in range(1, 6):
        step_forward(session, lambda: session.click("tugihe"), minute, 10)
    # The nested run resets the graph and waits at its own minute 0.
    session.click("ab2")
    wait_for(session, lambda shot: not is_dark(gamen_pixel(shot, A_LINE[0][1])), 10, "the nested run's reset")
    session.process.send_signal(signal.SIGINT)
    expect_clean_exit(session)


def scenario_nested_clicks(session):
    """手動 Ａさん clicked 3,000 times without a step: the runs nest up to their limit, the
    clicks beyond it do nothing and are told once, and 81 steps forward end them all."""
    session.click("a2")
    wait_for(session, lambda shot: is_dark(gamen_pixel(shot, (70, 100))), 10, "the manual run's first dot")
    x, y, width, height = CONTROLS["a2"]
    session.tool("xdotool", "mousemove", "--window", session.window, *map(str, session.scale().window_point(
        x + width / 2, y + height / 2)), "click", "--repeat", "2999", "--delay", "1", "1")
    notice = "実行ボタンの押し重ねが上限"
    wait_until(lambda: check(session.process.poll() is None, "the program ended during the clicks")
               or notice in session.errors(), 120, "the notice of the nesting limit")
    # The first step comes after every click in the X server's queue, and the 2,600 clicks past
    # the limit may still be being served: generous, for a loaded machine.
    step_forward(session, lambda: session.key("Right"), 1, 180)
    for minute in range(2, 81):
        step_forward(session, lambda: session.key("Right"), minute, 30)
    modoru_waiting = control_pixels(session.screenshot(), "modoru")
    # The 81st step ends the innermost run, and with it every run it was nested in: "←" is
    # disabled, which is all a person sees of it.
    session.key("Right")
    wait_for(session, lambda shot: control_pixels(shot, "modoru") != modoru_waiting, 30, "the runs' end")
    check(session.process.poll() is None, "the program ended")
    check(session.errors().count(notice) == 1, f"the notice was not said once: {session.errors()!r}")
    session.click("end")
    expect_clean_exit(session)


def step_forward(session, request, minute, timeout):
    """One step request, then its effect on the graph before the next: requests do not
    queue, so two that reach the run in one pump of its wait make one step."""
    request()
    wait_for(session, a_drawn_to(minute), timeout, f"A's line to minute {minute}")


def control_pixels(shot, control):
    x, y, width, height = CONTROLS[control]
    return [shot.pixel(x + dx, y + dy) for dy in range(height) for dx in range(width)]


def threads_of(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            return next(int(line.split()[1]) for line in status if line.startswith("Threads:"))
    except (FileNotFoundError, ProcessLookupError, StopIteration):
        return 0


def scenario_signals_at_start(session):
    """SIGTERM, SIGINT and SIGHUP while the program starts end it with status 0: sent as soon
    as Qt has started its first thread (inside main, the window not yet built), and a little
    later, while the window is being built and shown."""
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        for delay in (0, 0.03, 0.1):
            process = subprocess.Popen([session.program], env=session.program_environment(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                deadline = time.monotonic() + 20
                while process.poll() is None and threads_of(process.pid) < 2:
                    check(time.monotonic() < deadline, "the program started no thread within 20 s")
                    time.sleep(0.0005)
                time.sleep(delay)
                process.send_signal(signal_number)
                status = process.wait(timeout=EXIT_TIMEOUT)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            name = signal.Signals(signal_number).name
            check(status == 0, f"{name} {delay * 1000:.0f} ms after the first thread: exit status {status}, expected 0")
    session.click("end")
    expect_clean_exit(session)


GAMEN_SIZE = (801, 481)


def gamen_on_screen(session):
    shot = session.screenshot()
    x0, y0 = GAMEN_ORIGIN
    return [[shot.pixel(x0 + x, y0 + y) for x in range(GAMEN_SIZE[0])] for y in range(GAMEN_SIZE[1])]


def gamen_bytes(shot):
    x0, y0 = GAMEN_ORIGIN
    rows = (shot.pixels[((y0 + y) * shot.width + x0) * 3:((y0 + y) * shot.width + x0 + GAMEN_SIZE[0]) * 3]
            for y in range(GAMEN_SIZE[1]))
    return b"".join(rows)


def check_shows_gamen(picture, on_screen, what):
    check((picture.width, picture.height) == GAMEN_SIZE,
          f"{what} is {picture.width}x{picture.height}, the graph is {GAMEN_SIZE[0]}x{GAMEN_SIZE[1]}")
    differing = [(x, y) for y in range(GAMEN_SIZE[1]) for x in range(GAMEN_SIZE[0])
                 if picture.pixel(x, y) != on_screen[y][x]]
    check(not differing, f"{what} differs from the graph on screen at {len(differing)} pixels, "
                         f"first at {differing[:3]}")


def wait_for_run_end(session, last_marks, timeout, what):
    """Until the run has ended: the marks of its last minute show (a minute's updates are
    painted together), and then gamen no longer changes."""
    deadline = time.monotonic() + timeout
    wait_for(session, lambda shot: all(is_dark(gamen_pixel(shot, point)) for point in last_marks), timeout,
             f"the last minute of {what}")
    previous = gamen_bytes(session.screenshot())
    while True:
        time.sleep(0.2)
        now = gamen_bytes(session.screenshot())
        if now == previous:
            return
        check(session.process.poll() is None, f"the program exited at the end of {what}")
        check(time.monotonic() < deadline, f"the graph still changes {timeout} s after {what} began")
        previous = now


def run_with_indicators(session):
    for box in ("iti", "atai2", "jikan", "atai"):
        session.click(box)
    session.type_speed("10")
    session.click("ab1")
    # The run ends at minute 80 with A's segment from minute 79; B's line ended at minute 63.
    wait_for_run_end(session, [A_LAST_SEGMENT_MIDDLE], 60, "the run of A and B")


def copied_picture(session):
    png = wait_until(lambda: session.clipboard("image/png"), 10, "an image/png on the clipboard")
    check(png.startswith(b"\x89PNG"), "the clipboard's image/png is no PNG")
    return png


def scenario_copy_graph(session):
    """Ctrl+C after a run with every indicator: the clipboard holds the graph as it shows."""
    run_with_indicators(session)
    on_screen = gamen_on_screen(session)
    session.key("ctrl+c")
    check_shows_gamen(ppm_of(copied_picture(session)), on_screen, "the copied picture")
    session.click("end")
    expect_clean_exit(session)


def scenario_copy_graph_menu_open(session):
    """Ctrl+C while the graph's menu is open, as the menu shows beside グラフをコピー: the
    clipboard holds the graph, and the menu closes."""
    run_with_indicators(session)
    on_screen = gamen_on_screen(session)
    before = session.program_windows()
    session.right_click_at(*gamen_to_window(600, 300))
    menu = wait_until(lambda: session.program_windows() - before, 10, "the graph's menu")
    session.tool("xdotool", "key", "ctrl+c")  # to the menu, which holds the keyboard
    check_shows_gamen(ppm_of(copied_picture(session)), on_screen, "the copied picture")
    wait_until(lambda: not (session.program_windows() & menu), 10, "the menu to close")
    session.click("end")
    expect_clean_exit(session)


SAVE_DIALOG = "グラフを画像として保存"
FAILURE_MESSAGE = "グラフの保存"
# The dialog opens in the home folder (there is no Pictures folder in it) with this name.
SAVED_NAME = "グラフ.png"


def save_through_menu(session, before_saving=lambda: None):
    """Right-click on the graph, the menu's second entry, and the dialog's proposal taken."""
    before = session.program_windows()
    session.right_click_at(*gamen_to_window(600, 300))
    wait_until(lambda: session.program_windows() - before, 10, "the graph's menu")
    session.tool("xdotool", "key", "Down", "Down", "Return")
    dialog = wait_until(lambda: session.find_windows(SAVE_DIALOG), 10, "the save dialog")[0]
    before_saving()
    session.tool("xdotool", "windowfocus", "--sync", dialog)
    session.tool("xdotool", "key", "Return")


def scenario_save_graph(session):
    """The menu saves the graph as a PNG that shows it as on screen and equals the copied one."""
    folder = session.program_env["HOME"]
    run_with_indicators(session)
    on_screen = gamen_on_screen(session)
    save_through_menu(session)
    path = os.path.join(folder, SAVED_NAME)
    wait_until(lambda: os.path.exists(path), 10, "the saved file")
    session.key("ctrl+c")
    copied = ppm_of(copied_picture(session))
    with open(path, "rb") as saved:
        saved_picture = ppm_of(saved.read())
    check_shows_gamen(saved_picture, on_screen, "the saved picture")
    check(copied.pixels == saved_picture.pixels, "the saved picture differs from the copied one")
    session.click("end")
    expect_clean_exit(session)
    # The lesson keeps no settings: once it has ended, its home holds the picture alone.
    left = sorted(str(path.relative_to(folder)) for path in pathlib.Path(folder).rglob("*"))
    check(left == [SAVED_NAME], f"after the end the home holds {left}")


def scenario_save_graph_unwritable(session):
    """The folder goes away while the dialog is open (a USB stick pulled out): a message, and
    no file anywhere."""
    home = session.program_env["HOME"]
    run_with_indicators(session)
    save_through_menu(session, before_saving=lambda: os.rmdir(home))
    message = wait_until(lambda: session.find_windows(FAILURE_MESSAGE), 10, "the failure message")[0]
    parent = os.path.dirname(home)
    check(os.listdir(parent) == [], f"files were written beside the folder: {os.listdir(parent)}")
    session.tool("xdotool", "windowfocus", "--sync", message)
    session.tool("xdotool", "key", "Return")
    wait_until(lambda: not session.find_windows(FAILURE_MESSAGE), 10, "the message to close")
    session.click("end")
    expect_clean_exit(session)


PRINT_DIALOG = "ワークシートを印刷"


def scenario_print_after_run(session):
    """Ctrl+P early in an automatic run of A, the dialog's print to file taken once the run
    has ended: the sheet's graph is the whole run, as the window shows it when 印刷 is pressed."""
    home = session.program_env["HOME"]
    start_run_of_a(session, speed="60")
    session.key("ctrl+p")
    dialog = wait_until(lambda: session.find_windows(PRINT_DIALOG), 10, "the print dialog")[0]
    # Beside the window, so that the run's end can be seen.
    session.tool("xdotool", "windowmove", "--sync", dialog, str(CLIENT_SIZE[0] + 10), "0")
    wait_for_run_end(session, [A_LAST_SEGMENT_MIDDLE], 60, "the run of A")
    session.tool("xdotool", "windowfocus", "--sync", dialog)
    session.tool("xdotool", "key", "Return")
    wait_until(lambda: not session.find_windows(PRINT_DIALOG), 10, "the dialog to close")
    # Qt's dialog proposes the document's name in the home folder.
    def whole_sheets():
        sheets = list(pathlib.Path(home).glob("*.pdf"))
        return sheets if sheets and all(path.read_bytes().rstrip().endswith(b"%%EOF") for path in sheets) else None
    sheets = wait_until(whole_sheets, 10, "the printed sheet")
    check(len(sheets) == 1, f"printed {sheets}")
    with tempfile.TemporaryDirectory() as images:
        subprocess.run(["pdfimages", "-png", str(sheets[0]), os.path.join(images, "graph")], check=True)
        with open(os.path.join(images, "graph-000.png"), "rb") as png:
            graph = ppm_of(png.read())
    sheets[0].unlink()
    # The sheet's graph is gamen at 4 pixels per form pixel.
    x, y = A_LAST_SEGMENT_MIDDLE
    check(is_dark(graph.pixel(4 * x + 2, 4 * y + 2)), "the sheet does not show the run's last minute")
    session.click("end")
    expect_clean_exit(session)


def a_point(t):
    """A's line at minute t, in gamen's pixels."""
    return (70 + 8 * t, 100 + 4 * t)


def scaled_pixel(shot, scale, point):
    return shot.pixel(*scale.gamen_point(*point))


def scenario_resize_and_step_back(session):
    """A manual run of A, the window resized through the X server in the middle of it; the
    next step back leaves no trace of the segment it erases."""
    scale = session.scale()

    def step(key, drawn_at, what):
        # One key at a time: requests that reach a run in the same pump count as one.
        session.key(key)
        wait_for(session, lambda shot: is_dark(scaled_pixel(shot, scale, a_point(drawn_at))), 10, what)

    session.click("a2")
    wait_for(session, lambda shot: is_dark(scaled_pixel(shot, scale, a_point(0))), 10, "A's first dot")
    for minute in (1, 2, 3):
        step("Right", minute - 0.5, f"A's line up to minute {minute}")

    session.resize(1228, 742)
    scale = session.scale()
    check(abs(scale.factor - 1.2) < 0.01, f"scale {scale.factor:.3f} at 1228x742, expected 1.2")
    wait_for(session, lambda shot: is_dark(scaled_pixel(shot, scale, a_point(2.5))), 10,
             "A's line drawn again at the new scale")
    shot = session.screenshot()
    check(scaled_pixel(shot, scale, (150, 300)) == GRID_GREEN, "the grid line of minute 10 is not at its scaled place")
    check(scaled_pixel(shot, scale, (430, 220)) == GAMEN_BACKGROUND, "the middle of the graph is not background")

    for minute in (4, 5):
        step("Right", minute - 0.5, f"A's line up to minute {minute}")
    session.key("shift+Left")
    wait_for(session, lambda shot: scaled_pixel(shot, scale, a_point(4.75)) == GAMEN_BACKGROUND, 10,
             "the step back")
    shot = session.screenshot()
    # The band of the erased segment, its round cap at minute 5 included: background only.
    for tenths in range(45, 53):
        x, y = a_point(tenths / 10)
        for dy in (-2, -1, 0, 1, 2):
            seen = scaled_pixel(shot, scale, (x, y + dy))
            check(seen == GAMEN_BACKGROUND, f"residue {seen} at gamen {(x, y + dy)} after the step back")
    check(is_dark(scaled_pixel(shot, scale, a_point(3.5))), "the step back erased more than its segment")
    session.click("end")
    expect_clean_exit(session)


def scenario_small_screen(session):
    """On a 1024 x 600 screen the whole window is on screen at start, "終  了" included."""
    x, y, width, height = session.geometry()
    check(x + width <= 1024 and y + height <= 600, f"window at {x},{y} {width}x{height} exceeds 1024x600")
    check(session.scale().factor < 1, "the window did not scale down")
    session.click("end")
    expect_clean_exit(session)


def scenario_fullscreen(session):
    """`--fullscreen` on a 1920 x 1080 projector: the window covers the screen, the form at the
    largest scale, centred."""
    _, _, width, height = session.geometry()
    check((width, height) == (1920, 1080), f"full screen window is {width}x{height}")
    scale = session.scale()
    check(abs(scale.factor - 1080 / 618) < 1e-3, f"scale {scale.factor:.3f}, expected {1080 / 618:.3f}")
    shot = session.screenshot()
    check(scaled_pixel(shot, scale, (150, 300)) == GRID_GREEN, "the grid line of minute 10 is not at its scaled place")
    check(shot.pixel(10, 540) == WINDOW_GREEN, "the margin left of the form is not the form's green")
    # The speed box's arrow grows with it: ink in the middle of its button.
    cx, cy = scale.window_point(159.5, 582.5)
    check(any(is_dark(shot.pixel(cx + dx, cy + dy)) for dx in range(-4, 5) for dy in range(-4, 5)),
          "the speed box's arrow is not in the middle of its scaled button")
    session.click("end")
    expect_clean_exit(session)


def scenario_fullscreen_openbox(session):
    """`--fullscreen` under openbox on a 3840 x 2160 screen, started again and again, also
    pinned to one core that a busy process shares: every start shows the form at the full
    screen's scale, centred, not at scale 1 in a corner."""
    core = max(os.sched_getaffinity(0))
    busy = None
    try:
        for start in range(8):
            if start == 5:
                busy = subprocess.Popen(["taskset", "-c", str(core), sys.executable, "-c", "while True: pass"])
            if start > 0:
                session.restart_program(["taskset", "-c", str(core)] if busy else [])
            what = f"start {start + 1}{' on a busy core' if busy else ''}"
            wait_until(lambda: session.geometry()[2:] == (3840, 2160) or None, 10, f"{what}: full screen")
            scale = session.scale()

            def at_full_scale(shot):
                return (scaled_pixel(shot, scale, (150, 300)) == GRID_GREEN
                        and scaled_pixel(shot, scale, (430, 220)) == GAMEN_BACKGROUND
                        and shot.pixel(*scale.window_point(600, 580)) == WINDOW_GREEN)
            wait_for(session, at_full_scale, 10, f"{what}: the form at the scale of the full screen")
    finally:
        if busy:
            busy.kill()
            busy.wait()
    session.click("end")
    expect_clean_exit(session)


def a_segment_middle(minute):
    """The middle of A's segment from minute - 1 to the minute: off every grid line for
    minutes 1 to 9, and clear of the round ends that a step back erases."""
    return (66 + 8 * minute, 98 + 4 * minute)


def scenario_manual_steps(session):
    """A manual run of A stepped through the X server: Right, a click on "→", Shift+Left and a
    click on "←", each exactly one minute forward or back."""
    session.click("a2")
    wait_for(session, lambda shot: is_dark(gamen_pixel(shot, (70, 100))), 10, "A's first dot")
    for action, minute in (("Right", 1), ("tugihe", 2), ("shift+Left", 1), ("modoru", 0)):
        if action in ("tugihe", "modoru"):
            session.click(action)
        else:
            session.key(action)
        wait_for(session, a_drawn_to(minute), 10, f"minute {minute} after {action}")
        time.sleep(0.3)  # a second step, if one were made, would show by now
        check(a_drawn_to(minute)(session.screenshot()), f"{action} made more than one step")
    session.click("end")
    expect_clean_exit(session)


def a_drawn_to(minute):
    """A's line shows its segments up to the minute and not the next one."""
    def shows(shot):
        return (all(is_dark(gamen_pixel(shot, a_segment_middle(t))) for t in range(1, minute + 1))
                and not is_dark(gamen_pixel(shot, a_segment_middle(minute + 1))))
    return shows


def scenario_prepared_and_clicker(session):
    """`--run a2 --minute 12`: the run opens at minute 12; Right goes on to 13, and a presenter
    clicker's PageDown and PageUp step forward and back like Right and Left."""
    wait_for(session, a_drawn_to(12), 10, "A's line to minute 12 at start")
    for key, minute in (("Right", 13), ("Next", 14), ("Prior", 13), ("Prior", 12)):
        session.key(key)
        wait_for(session, a_drawn_to(minute), 10, f"minute {minute} after {key}")
        time.sleep(0.3)  # a second step, if one were made, would show by now
        check(a_drawn_to(minute)(session.screenshot()), f"{key} made more than one step")
    session.click("end")
    expect_clean_exit(session)


def a_minute_shown(shot):
    """The last minute to which A's line is drawn, its segments counted from minute 1."""
    minute = 0
    while minute < 80 and is_dark(gamen_pixel(shot, a_segment_middle(minute + 1))):
        minute += 1
    return minute


def wait_for_minute(session, minute, what):
    """Until A's line shows exactly up to the minute; a failure says which minute it shows."""
    try:
        wait_for(session, a_drawn_to(minute), 10, f"minute {minute} {what}")
    except CheckFailed:
        raise CheckFailed(f"{what}: the graph shows minute {a_minute_shown(session.screenshot())}, "
                          f"expected {minute}") from None


PRINT_DIALOG = "ワークシートを印刷"


def dialog_with_keyboard(session, title):
    dialog = wait_until(lambda: session.find_windows(title), 10, f"the dialog {title}")[0]
    session.tool("xdotool", "windowfocus", "--sync", dialog)
    return dialog


def close_with_escape(session, window, what):
    session.tool("xdotool", "key", "Escape")  # to the window that has the keyboard
    wait_until(lambda: window not in session.program_windows(), 10, f"{what} to close")


def scenario_keys_in_dialogs(session):
    """A manual run waits at minute 5 (`--run a2 --minute 5`). Left x4 in the file name of
    「グラフを画像として保存…」 and Right in the print dialog move in the dialogs only: after
    each dialog, one step in the window is one minute from 5."""
    wait_for_minute(session, 5, "at start")
    before = session.program_windows()
    session.right_click_at(*gamen_to_window(600, 300))
    wait_until(lambda: session.program_windows() - before, 10, "the graph's menu")
    session.tool("xdotool", "key", "Down", "Down", "Return")
    dialog = dialog_with_keyboard(session, SAVE_DIALOG)
    session.tool("xdotool", "key", "--delay", "50", "Left", "Left", "Left", "Left")
    close_with_escape(session, dialog, "the save dialog")
    session.key("Right")
    wait_for_minute(session, 6, "after Left x4 in the save dialog and Right in the window")

    session.key("ctrl+p")
    dialog = dialog_with_keyboard(session, PRINT_DIALOG)
    session.tool("xdotool", "key", "Right")
    close_with_escape(session, dialog, "the print dialog")
    session.key("Left")
    wait_for_minute(session, 5, "after Right in the print dialog and Left in the window")
    session.click("end")
    expect_clean_exit(session)


FULL_SCREEN = (1920, 1080)


def scenario_escape_in_fullscreen(session):
    """Full screen under openbox: Escape that closes the graph's menu, a text box's context
    menu, the print dialog, the save dialog or the speed list leaves the window full screen.
    An Escape that nothing else takes leaves full screen."""
    wait_until(lambda: session.geometry()[2:] == FULL_SCREEN or None, 10, "full screen")
    scale = session.scale()

    def still_full_screen(after):
        size = session.geometry()[2:]
        check(size == FULL_SCREEN, f"{after}: the window left full screen, now {size[0]}x{size[1]}")

    def menu_at(x, y):
        before = session.program_windows()
        session.right_click_at(x, y)
        return next(iter(wait_until(lambda: session.program_windows() - before, 10, "a menu")))

    def save_dialog():
        menu_at(*scale.gamen_point(600, 300))
        session.tool("xdotool", "key", "Down", "Down", "Return")
        return dialog_with_keyboard(session, SAVE_DIALOG)

    def print_dialog():
        session.key("ctrl+p")
        return dialog_with_keyboard(session, PRINT_DIALOG)

    def speed_list():
        before = session.program_windows()
        x, y, width, height = CONTROLS["Combo1"]
        session.click_at(*scale.window_point(x + width - 6, y + height / 2))  # its arrow
        return next(iter(wait_until(lambda: session.program_windows() - before, 10, "the speed list")))

    text1 = (888 + 36, 16 + 16)  # the minute's box
    # The speed list, which was right before, last: the others' faults have shown by then.
    for what, open_it in (("the graph's menu", lambda: menu_at(*scale.gamen_point(600, 300))),
                          ("the text box's context menu", lambda: menu_at(*scale.window_point(*text1))),
                          ("the print dialog", print_dialog),
                          ("the save dialog", save_dialog),
                          ("the speed list", speed_list)):
        still_full_screen(f"before {what}")
        close_with_escape(session, open_it(), what)
        still_full_screen(f"Escape closing {what}")
    session.key("Escape")
    wait_until(lambda: session.geometry()[2:] != FULL_SCREEN or None, 10, "Escape in the window to leave full screen")
    session.click("end")
    expect_clean_exit(session)


def scenario_held_keys(session):
    """A manual run at minute 6, "→" focused, the X server's auto-repeat on: Return held for
    2 s, and Space held for 2 s, each make one step; Right held steps on and on, as the
    window's key handler makes a step of every press the keyboard repeats."""
    session.tool("xset", "r", "on")
    wait_for_minute(session, 5, "at start")
    session.tool("xdotool", "windowfocus", "--sync", session.window)  # as a click activates it
    session.click("tugihe")  # the focus is on "→" from now on
    wait_for_minute(session, 6, "after a click on →")

    def hold(key, while_held=lambda: None):
        session.tool("xdotool", "keydown", key)
        held_since = time.monotonic()
        while_held()
        # Held as a hand holds it, 2 s in all: the server repeats the key meanwhile.
        time.sleep(max(0.0, 2 - (time.monotonic() - held_since)))
        session.tool("xdotool", "keyup", key)

    # Return presses the button as it goes down, Space as it comes up. Each step is awaited
    # before the next key, so that no two requests meet in one pump.
    minute = 6
    for key, pressed_on_release in (("Return", False), ("space", True)):
        step = f"the step of {key} on →"
        hold(key, (lambda: None) if pressed_on_release else (lambda: wait_for_minute(session, minute + 1, step)))
        wait_for_minute(session, minute + 1, f"{key} held for 2 s on →")
        # One step more in the window: whatever the held key did since shows by then.
        session.key("Right")
        minute += 2
        wait_for_minute(session, minute, f"after {key} held for 2 s on → and one Right")
    hold("Right")
    wait_for(session, lambda shot: a_minute_shown(shot) > minute + 1, 10, "steps from Right held down")
    session.click("end")
    expect_clean_exit(session)


# Each scenario, and the options of its session (the screen's size, the command line).
SCENARIOS = {
    "run-and-end": (scenario_run_and_end, {}),
    "end-during-run": (scenario_end_during_run, {}),
    "close-during-run": (scenario_close_during_run, {}),
    "manual-steps": (scenario_manual_steps, {}),
    "resize-and-step-back": (scenario_resize_and_step_back, {}),
    "small-screen": (scenario_small_screen, {"screen": "1024x600"}),
    # Full screen is the window manager's to grant (_NET_WM_STATE_FULLSCREEN).
    "fullscreen": (scenario_fullscreen, {"screen": "1920x1080", "arguments": ["--fullscreen"],
                                         "window_manager": ["matchbox-window-manager"]}),
    "fullscreen-openbox": (scenario_fullscreen_openbox, {"screen": "3840x2160", "arguments": ["--fullscreen"],
                                                         "window_manager": ["openbox", "--sm-disable"]}),
    "sigterm-during-run": (scenario_sigterm_during_run, {}),
    "sigint-in-nested-manual-wait": (scenario_sigint_in_nested_manual_wait, {}),
    "signals-at-start": (scenario_signals_at_start, {}),
    "nested-clicks": (scenario_nested_clicks, {"keep_errors": True}),
    "prepared-and-clicker": (scenario_prepared_and_clicker, {"arguments": ["--run", "a2", "--minute", "12"]}),
    "copy-graph": (scenario_copy_graph, {}),
    "copy-graph-menu-open": (scenario_copy_graph_menu_open, {}),
    "save-graph": (scenario_save_graph, {}),
    "save-graph-unwritable": (scenario_save_graph_unwritable, {}),
    "print-after-run": (scenario_print_after_run, {"screen": "1920x1080"}),
    "keys-in-dialogs": (scenario_keys_in_dialogs, {"arguments": ["--run", "a2", "--minute", "5"]}),
    "escape-in-fullscreen": (scenario_escape_in_fullscreen, {"screen": "1920x1080", "arguments": ["--fullscreen"],
                                                             "window_manager": ["openbox", "--sm-disable"]}),
    "held-keys": (scenario_held_keys, {"arguments": ["--run", "a2", "--minute", "5"]}),
}


def main(argv):
    if len(argv) != 3 or argv[2] not in SCENARIOS:
        print(f"usage: {argv[0]} PROGRAM {{{'|'.join(SCENARIOS)}}}", file=sys.stderr)
        return 2
    program, name = argv[1], argv[2]
    try:
        with tempfile.TemporaryDirectory() as scratch:
            home = os.path.join(scratch, "home")
            os.mkdir(home)
            scenario, options = SCENARIOS[name]
            with LessonSession(program, program_env={"HOME": home}, **options) as session:
                scenario(session)
    except (CheckFailed, SessionError) as failure:
        print(f"FAIL {name}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
