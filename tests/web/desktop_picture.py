#!/usr/bin/env python3
"""Saves the desktop window as it shows right after start, at its form size, as a PNG: what
the page is held against. Runs the program under a private Xvfb (tests/e2e/xsession.py).
Usage: desktop_picture.py PROGRAM OUT.png"""
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))

from xsession import LessonSession, wait_until  # noqa: E402


def main():
    program, out = sys.argv[1], sys.argv[2]
    with LessonSession(program) as session:
        wait_until(lambda: session.geometry()[2:] == (1023, 618), 20, "the window at its form size")
        # Two pictures a moment apart, the same: the window has drawn itself.
        previous = None
        for _ in range(50):
            current = session.screenshot().pixels
            if current == previous:
                break
            previous = current
            time.sleep(0.2)
        session.save_screenshot(out)


if __name__ == "__main__":
    main()
