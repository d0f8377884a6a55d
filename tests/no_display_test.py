#!/usr/bin/python3
"""Started where there is no graphical desktop to show its window on, the
program says so in one line on standard error and exits with 1. Asked for a
Qt platform plugin that does not exist, on a working X display, it says that
instead, also in one line, and exits with 1.

Usage: no_display_test.py PATH-TO-FRONDIVIA
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from testkit.xsession import XSession  # noqa: E402

TIMEOUT = 60


def free_display_number():
    """An X display number with no server behind it."""
    for number in range(90, 200):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise RuntimeError("every X display number from 90 on seems taken")


@contextlib.contextmanager
def x_server():
    """A working X display (Xvfb) for as long as the block runs; None without Xvfb."""
    if not shutil.which("Xvfb"):
        yield None
        return
    with XSession() as session:
        yield session.display


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    display = f":{free_display_number()}"
    desktop = "graphical desktop"
    cases = [
        ("no display of any kind", {}, desktop),
        ("an X display with no server", {"DISPLAY": display}, desktop),
        ("X asked for, no display", {"QT_QPA_PLATFORM": "xcb"}, desktop),
        ("Wayland asked for, its socket missing", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-gone"},
         desktop),
        ("only a Wayland socket that is not there", {"WAYLAND_DISPLAY": "wayland-gone"}, desktop),
    ]
    failures = []
    with tempfile.TemporaryDirectory(prefix="no-display-") as runtime, x_server() as working:
        # Without Xvfb, on a display with no server: the plugin is still what is wrong.
        cases.append((f"a platform plugin that does not exist, on {'a working' if working else 'an absent'} display",
                      {"QT_QPA_PLATFORM": "bogus", "DISPLAY": working or display},
                      'no Qt platform plugin named "bogus"'))
        os.chmod(runtime, 0o700)
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime, "XDG_RUNTIME_DIR": runtime,
                "LANG": "C.UTF-8"}
        for name, extra, said in cases:
            try:
                done = subprocess.run([program], env={**base, **extra}, stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                failures.append(f"{name}: still running after {TIMEOUT} s")
                continue
            lines = done.stderr.splitlines()
            wrong = []
            if done.returncode != 1:
                wrong.append(f"exit code {done.returncode}, expected 1")
            if len(lines) != 1 or said not in lines[0]:
                wrong.append(f"standard error should be one line saying {said!r}")
            if done.stdout:
                wrong.append("it printed on standard output")
            if wrong:
                failures.append(f"{name}: {'; '.join(wrong)}; it printed:\n    "
                                + (done.stdout + done.stderr).strip().replace("\n", "\n    "))
            else:
                print(f"PASS {name}: {lines[0]}")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
