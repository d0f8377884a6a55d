"""An X session of the tests' own: Xvfb on a display it picks itself (-displayfd),
optionally the openbox window manager, and optionally the accessibility bus
(AT-SPI) started up front, so that a program finds it at once. The one place
where the tests, the benchmarks and scripts/screenshot start an X server.

From Python:
    with XSession((1280, 800), window_manager=True) as session:
        subprocess.run([...], env=session.env)

From a shell script, running a command in a session and returning its exit status:
    python3 tests/testkit/xsession.py --screen 1280x800 --window-manager -- COMMAND ARGS...
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

if __package__ in (None, ""):  # run as a script
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from testkit.wait import Failure, holds, wait_for  # noqa: E402

# Longest time the X server, the window manager or the buses may take to start.
START_SECONDS = 20.0


def die_with_parent():
    """Runs in each child before exec: no X server or program outlives its test."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def stop(process, seconds=5):
    """Ends a process we started: asks, then, after seconds, insists."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XSession:
    """Xvfb (24-bit, 96 dots per inch) with a private environment: DISPLAY, and
    runtime, configuration and cache folders of its own, none of the caller's Qt,
    Wayland or XDG settings. env is that environment; display is ":N"."""

    def __init__(self, screen=(1280, 800), window_manager=False, accessibility=False, backing_store=True,
                 workdir=None):
        self.processes = []
        self._own_workdir = None
        if workdir is None:
            self._own_workdir = tempfile.TemporaryDirectory(prefix="frondivia-x-")
            workdir = self._own_workdir.name
        self.workdir = workdir
        self.screen = screen
        for name in ("runtime", "config"):
            os.makedirs(os.path.join(workdir, name), 0o700, exist_ok=True)
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "WAYLAND_", "XDG_"))}
        self.env.update(
            XDG_RUNTIME_DIR=os.path.join(workdir, "runtime"),
            XDG_CONFIG_HOME=os.path.join(workdir, "config"),  # so openbox reads only the system's rc.xml
            XDG_CACHE_HOME=os.path.join(workdir, "cache"),
        )
        try:
            self.display = self._start_x_server(backing_store)
            self.env["DISPLAY"] = self.display
            if window_manager:
                self._start_window_manager()
            if accessibility:
                self._start_accessibility_bus()
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def log(self, name):
        return os.path.join(self.workdir, name)

    def _start_x_server(self, backing_store):
        width, height = self.screen
        ready_read, ready_write = os.pipe()
        argv = ["Xvfb", "-displayfd", str(ready_write), "-nolisten", "tcp", "-screen", "0", f"{width}x{height}x24",
                "-dpi", "96", "-noreset"]
        if not backing_store:
            argv.append("-bs")
        with open(self.log("xvfb.log"), "wb") as log:
            xvfb = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(ready_write,),
                                    preexec_fn=die_with_parent, env=self.env)
        self.processes.append(xvfb)
        os.close(ready_write)
        # Xvfb picks a free display, and writes its number and a line break once
        # it accepts clients. The pipe stays open until then: Xvfb gives up if it
        # cannot write.
        announced = b""
        end = time.monotonic() + START_SECONDS
        while not announced.endswith(b"\n") and time.monotonic() < end:
            readable, _, _ = select.select([ready_read], [], [], 0.5)
            if readable:
                chunk = os.read(ready_read, 64)
                if not chunk:
                    break
                announced += chunk
        os.close(ready_read)
        if not announced.strip().isdigit():
            with open(self.log("xvfb.log"), errors="replace") as log:
                raise Failure(f"Xvfb did not start: {log.read().strip()}")
        return ":" + announced.strip().decode()

    def x(self, *argv):
        """Runs an X client on this display and returns what it printed."""
        try:
            done = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=START_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(argv)} did not finish in {START_SECONDS:g} s") from None
        if done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def _start_window_manager(self):
        with open(self.log("openbox.log"), "wb") as log:
            self.processes.append(subprocess.Popen(
                ["openbox", "--sm-disable"], stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=die_with_parent, env=self.env))

        def managed():
            out = self.x("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA")
            return holds("window id" in out and "_NET_WORKAREA =" in out, out.strip())
        wait_for(managed, START_SECONDS, "openbox to manage the screen")

    def _start_accessibility_bus(self):
        # The session bus (DBUS_SESSION_BUS_ADDRESS, a dbus-run-session of the
        # caller's) starts the accessibility bus on demand. Give it the private
        # folders (its socket goes there), then start it before any program.
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        timeout = int(START_SECONDS * 1000)
        session.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "UpdateActivationEnvironment",
            GLib.Variant("(a{ss})", ({k: self.env[k] for k in (
                "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME")},)),
            None, Gio.DBusCallFlags.NONE, timeout, None)
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, timeout, None)

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        self.processes = []
        if self._own_workdir:
            self._own_workdir.cleanup()
            self._own_workdir = None


MISSING_TOOLS = {"Xvfb": "xvfb", "openbox": "openbox", "xprop": "x11-utils"}


def main():
    parser = argparse.ArgumentParser(description="Runs a command in an X session of its own.")
    parser.add_argument("--screen", default="1280x800", help="WIDTHxHEIGHT (1280x800)")
    parser.add_argument("--window-manager", action="store_true", help="under openbox")
    parser.add_argument("--no-backing-store", action="store_true", help="Xvfb without backing store")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    wanted = ["Xvfb"] + (["openbox", "xprop"] if args.window_manager else [])
    missing = [f"{tool} (Debian package {MISSING_TOOLS[tool]})" for tool in wanted if not shutil.which(tool)]
    if missing:
        print(f"xsession: missing {', '.join(missing)}; scripts/install-deps test installs them", file=sys.stderr)
        return 1
    width, height = (int(n) for n in args.screen.split("x"))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    try:
        with XSession((width, height), window_manager=args.window_manager,
                      backing_store=not args.no_backing_store) as session:
            return subprocess.run(args.command, env=session.env).returncode
    except Failure as failure:
        print(f"xsession: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
