#!/usr/bin/python3
"""Installs Frondivia into a temporary prefix and checks what a desktop gets.

The files must be in place and nothing else installed; the desktop entry and
the AppStream metadata must pass their validators and agree with each other;
the icons must have their sizes. Then the installed program is started in an
X server of its own (Xvfb): its window "Frondivia 1" must appear carrying the
icon and the class its desktop entry names, and must end the program with
exit code 0 when the desktop asks it to close.

Usage: check_install.py --cmake CMAKE --build-dir DIR --app-id ID
Exit status: 0 when every check passed, 1 when one failed, 77 (skipped) when a
tool the checks need is not installed.
"""

import argparse
import ctypes
import ctypes.util
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from installed_files import ICON_SIZES, SKIPPED, WINDOW_ICON_SIZES, installed_files, missing_tool

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from testkit.wait import Failure, wait_for  # noqa: E402
from testkit.xsession import XSession, die_with_parent, stop  # noqa: E402

# Longest time the program may take to show its window or to end, on a busy machine.
DEADLINE = 20.0

CAPTION = "Frondivia 1"

TOOLS = [
    # (command, Debian package)
    ("desktop-file-validate", "desktop-file-utils"),
    ("appstreamcli", "appstream"),
    ("Xvfb", "xvfb"),
    ("xdotool", "xdotool"),
    ("xprop", "x11-utils"),
]

# What the desktop entry must say, key by key.
DESKTOP_ENTRY = {
    "Type": "Application",
    "Name": CAPTION,
    "Exec": "frondivia",
    "Terminal": "false",
}
DESKTOP_CATEGORIES = {"Education", "Languages"}
DESKTOP_COMMENTS = ["Comment", "Comment[it]"]

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
SVG_ROOT = "{http://www.w3.org/2000/svg}svg"


def run(argv, **kwargs):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          **kwargs)


# --- the installed files ---------------------------------------------------

def check_files(prefix, app_id):
    problems = []
    expected = installed_files(app_id)
    found = set()
    for root, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), prefix))
    for path in sorted(set(expected) - found):
        problems.append(f"{path} is not installed")
    for path in sorted(found - set(expected)):
        problems.append(f"{path} is installed but not expected (add it to installed_files.py)")
    for path, program in sorted(expected.items()):
        full = os.path.join(prefix, path)
        if path in found and program != os.access(full, os.X_OK):
            problems.append(f"{path} is {'not ' if program else ''}executable")
    for path in (p for p in found if p.endswith(".gz")):
        try:
            with gzip.open(os.path.join(prefix, path)) as f:
                if not f.read():
                    problems.append(f"{path} is empty")
        except OSError as e:
            problems.append(f"{path} is not gzip data: {e}")
    return problems


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                entry[key.strip()] = value.strip()
    return entry


def check_desktop_entry(prefix, app_id):
    path = os.path.join(prefix, f"share/applications/{app_id}.desktop")
    if not os.path.isfile(path):
        return {}, []  # check_files reports it
    problems = []
    result = run(["desktop-file-validate", path])
    if result.returncode != 0 or result.stdout.strip():
        problems.append(f"desktop-file-validate rejects the entry:\n{result.stdout}")
    entry = read_desktop_entry(path)
    for key, value in DESKTOP_ENTRY.items():
        if entry.get(key) != value:
            problems.append(f"desktop entry: {key} is {entry.get(key)!r}, expected {value!r}")
    categories = set(filter(None, entry.get("Categories", "").split(";")))
    if not DESKTOP_CATEGORIES <= categories:
        problems.append(f"desktop entry: Categories {sorted(categories)} lack "
                        f"{sorted(DESKTOP_CATEGORIES - categories)}")
    for key in DESKTOP_COMMENTS:
        if not entry.get(key):
            problems.append(f"desktop entry: no {key}")
    if entry.get("Comment") == entry.get("Comment[it]"):
        problems.append("desktop entry: the Italian comment is the English one")
    # The menu shows the icon the entry names: it must be one this installation provides.
    if entry.get("Icon") != app_id:
        problems.append(f"desktop entry: Icon is {entry.get('Icon')!r}, expected {app_id!r}")
    program = os.path.join(prefix, "bin", entry.get("Exec", "").split(" ")[0])
    if not os.access(program, os.X_OK):
        problems.append(f"desktop entry: Exec does not name the installed program ({program})")
    return entry, problems


def check_metainfo(prefix, app_id, entry):
    path = os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml")
    if not os.path.isfile(path):
        return []  # check_files reports it
    problems = []
    for argv in (["appstreamcli", "validate", "--no-net", "--strict", path],
                 # the whole tree: the entry the metadata launches must be installed too
                 ["appstreamcli", "validate-tree", "--no-net", "--strict", prefix]):
        result = run(argv)
        if result.returncode != 0:
            problems.append(f"{' '.join(argv[:2])} rejects the metadata:\n{result.stdout}")
    try:
        component = ET.parse(path).getroot()
    except ET.ParseError as e:
        return problems + [f"metainfo: {e}"]
    expected = [
        ("id", component.findtext("id"), app_id),
        ("launchable", component.findtext("launchable[@type='desktop-id']"), f"{app_id}.desktop"),
        ("name", component.findtext("name"), entry.get("Name")),
        ("provided program", component.findtext("provides/binary"), "frondivia"),
    ]
    for what, seen, wanted in expected:
        if seen != wanted:
            problems.append(f"metainfo: {what} is {seen!r}, expected {wanted!r}")
    for element in ("summary", "description/p"):
        languages = {e.get(XML_LANG) for e in component.findall(element)}
        if not {None, "it"} <= languages:
            problems.append(f"metainfo: {element} lacks English or Italian text")
    return problems


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise Failure(f"{path} is not a PNG image")
    return struct.unpack(">II", header[16:24])


def check_icons(prefix, app_id):
    problems = []
    for size in ICON_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png")
        try:
            width, height = png_size(path)
            if (width, height) != (size, size):
                problems.append(f"{path} is {width}x{height}, expected {size}x{size}")
        except (OSError, Failure) as e:
            problems.append(str(e))
    path = os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{app_id}.svg")
    try:
        root = ET.parse(path).getroot()
        view_box = [float(n) for n in root.get("viewBox", "").split()]
        if root.tag != SVG_ROOT or len(view_box) != 4 or view_box[2] != view_box[3]:
            problems.append(f"{path} is not a square SVG drawing")
    except (OSError, ET.ParseError, ValueError) as e:
        problems.append(f"{path}: {e}")
    return problems


# --- the installed program in an X server -----------------------------------

class Xlib:
    """The few Xlib calls the checks need, through ctypes."""

    def __init__(self):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    def ask_to_close(self, display, window):
        """Asks the window to close as a desktop's close button does: WM_DELETE_WINDOW."""

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        connection = self.lib.XOpenDisplay(display.encode())
        if not connection:
            raise Failure(f"cannot open display {display}")
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = self.lib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.lib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        self.lib.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
        self.lib.XCloseDisplay(connection)  # flushes the request


def window_icon_sizes(display, window):
    """The sizes of the icons the window hands to the desktop (_NET_WM_ICON)."""
    result = run(["xprop", "-display", display, "-id", window, "-len", "100000000", "-notype",
                  "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"])
    numbers = [int(n) for n in re.findall(r"\d+", result.stdout.partition("=")[2])]
    sizes, at = [], 0
    while at + 1 < len(numbers):
        width, height = numbers[at], numbers[at + 1]
        sizes.append((width, height))
        at += 2 + width * height
    return sorted(sizes)


def window_class(display, window):
    """The window's WM_CLASS: (instance, class)."""
    result = run(["xprop", "-display", display, "-id", window, "-notype", "WM_CLASS"])
    return tuple(re.findall(r'"([^"]*)"', result.stdout))


def play_installed_program(xlib, program_path, entry, display, workdir):
    """Starts the program, checks its window, closes it; returns the problems seen."""
    problems = []
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    # Only what a desktop session would give it: no session bus to reach, no
    # platform or plugin settings from the caller.
    environment = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": workdir,
        "LANG": "C.UTF-8",
        "DISPLAY": display,
        "XDG_RUNTIME_DIR": runtime,
        "DBUS_SESSION_BUS_ADDRESS": "disabled:",
    }
    with open(os.path.join(workdir, "program.log"), "w+") as log:
        program = subprocess.Popen([program_path], env=environment, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, cwd=workdir,
                                   preexec_fn=die_with_parent)
        try:
            def shown():
                if program.poll() is not None:
                    raise Failure(f"the program ended with code {program.returncode} "
                                  "before its window appeared")
                # Only the window ids on standard output; xdotool also complains
                # on standard error about windows that vanish while it looks.
                found = subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--pid", str(program.pid),
                     "--name", f"^{CAPTION}$"], env=dict(os.environ, DISPLAY=display),
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                return found.stdout.split()

            windows = wait_for(shown, DEADLINE, f'the window "{CAPTION}" to appear')
            if len(windows) != 1:
                problems.append(f'{len(windows)} windows are titled "{CAPTION}", expected one')
            window = windows[0]

            sizes = window_icon_sizes(display, window)
            if sizes != sorted((s, s) for s in WINDOW_ICON_SIZES):
                problems.append(f"the window's icon has the sizes {sizes}, expected "
                                f"{[f'{s}x{s}' for s in WINDOW_ICON_SIZES]}")
            wm_class = window_class(display, window)
            if entry.get("StartupWMClass") not in wm_class:
                problems.append(f"the window's class {wm_class} does not match the desktop "
                                f"entry's StartupWMClass {entry.get('StartupWMClass')!r}")

            xlib.ask_to_close(display, window)
            wait_for(lambda: program.poll() is not None, DEADLINE,
                     "the program to end after its window was asked to close")
            if program.returncode != 0:
                problems.append(f"closing the window ended the program with code "
                                f"{program.returncode}, expected 0")
        except Failure as e:
            problems.append(str(e))
        finally:
            stop(program)
        log.seek(0)
        output = log.read().strip()
    if problems and output:
        problems.append(f"the program wrote:\n{output}")
    return problems


def check_program_starts(prefix, entry, workdir):
    xlib = Xlib()
    try:
        session = XSession((1280, 800), workdir=workdir)
    except Failure as e:
        return [str(e)]
    with session:
        problems = play_installed_program(xlib, os.path.join(prefix, "bin/frondivia"), entry, session.display,
                                          workdir)
        if problems:
            with open(session.log("xvfb.log"), errors="replace") as log:
                problems.append(f"Xvfb on {session.display} wrote:\n{log.read().strip()}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--app-id", required=True)
    args = parser.parse_args()

    if missing_tool(TOOLS):
        return SKIPPED

    with tempfile.TemporaryDirectory(prefix="frondivia-install-") as workdir:
        prefix = os.path.join(workdir, "prefix")
        result = run([args.cmake, "--install", args.build_dir, "--prefix", prefix])
        if result.returncode != 0:
            print(f"cmake --install failed:\n{result.stdout}")
            return 1

        problems = check_files(prefix, args.app_id)
        entry, entry_problems = check_desktop_entry(prefix, args.app_id)
        problems += entry_problems
        problems += check_metainfo(prefix, args.app_id, entry)
        problems += check_icons(prefix, args.app_id)
        problems += check_program_starts(prefix, entry, workdir)

    for problem in problems:
        print(f"FAILED: {problem}")
    if not problems:
        print("installed files, desktop entry, metadata, icons and the started program are right")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
