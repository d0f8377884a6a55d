"""What the end-to-end scenarios share: a private X server with a window
manager, one run of the program at a time, its window as AT-SPI shows it to a
screen reader, and the loop that runs scenarios and reports them.

The scenario scripts (play.py, keyboard_play.py) import this module; run-e2e
starts one of them inside a D-Bus session of its own.
"""

import contextlib
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, TESTS)
sys.path.insert(0, os.path.join(TESTS, "scenarios"))
import games  # noqa: E402
from testkit.layout import from_environment  # noqa: E402
from testkit.wait import Failure, Pending, holds, wait_for  # noqa: E402,F401  (the scenarios take them from here)
from testkit.xsession import XSession, die_with_parent, stop  # noqa: E402

# Longest time any single awaited change may take on a busy machine.
DEADLINE = 20.0

# The window's layout table, which the build writes from the window's description; E2E_LAYOUT names it.
TABLE = from_environment("E2E_LAYOUT")
LAYOUT = TABLE.table
PARTS = TABLE.parts

CAPTION = LAYOUT["form"]["caption"]
# Outer frame (left, top, width, height) of the window when it is not maximized.
RESTORED_FRAME = tuple(LAYOUT["form"][key] for key in ("left", "top", "width", "height"))


place = TABLE.place


def sizes_itself(name):
    """Whether a part takes the size of its content (a label its text's), so that
    only its top left corner is fixed."""
    return PARTS[name].get("autoSize", False)


accessible_name = TABLE.accessible_name


# The answer boxes in checking order: (part name, expected word, accessible name).
BOXES = [(row["box"], row["word"], accessible_name(row["box"])) for row in LAYOUT["answerKey"]]
BOX_COUNT = len(BOXES)
WORDS = [word for _, word, _ in BOXES]
BOX_NAMES = [spoken for _, _, spoken in BOXES]

# The buttons by the command each gives; each is found by its caption at start.
BUTTONS = {"check": "Button1", "restart": "Button2", "exit": "Button3", "author": "Button4"}

# The labels by their role; each is found at its top left corner.
LABELS = {"score": "Label1", "total": "Label2", "author": "Label4"}


def caption(name):
    """A part's text at start."""
    return PARTS[name]["caption"]


def read_aloud(name, text):
    """What a screen reader reads of label name showing text: its described
    AccessibleLiveFormat ("%s su 14") with the text in it, or the text."""
    form = PARTS[name].get("accessibleLiveFormat") or "%s"
    return form.replace("%s", text)


def shown_text(name, read):
    """The text label name shows, from what a screen reader reads of it."""
    before, _, after = (PARTS[name].get("accessibleLiveFormat") or "%s").partition("%s")
    if read.startswith(before) and read.endswith(after) and len(read) >= len(before) + len(after):
        return read[len(before):len(read) - len(after)]
    return read

# Where Tab takes the focus, by what a screen reader calls each control.
TAB_ORDER = [accessible_name(name) for name in LAYOUT["tabOrder"]]

class Findings:
    """What went wrong in one scenario. Each finding gets a screenshot of that moment."""

    def __init__(self, desktop, name):
        self.desktop = desktop
        self.name = name
        self.messages = []
        self.program_output = ""
        for old in glob.glob(os.path.join(os.getcwd(), f"e2e-{name}-failure-*.png")):
            os.remove(old)

    def add(self, error):
        if isinstance(error, Failure):
            message = str(error)
        else:
            message = "the test itself broke:\n" + "".join(
                traceback.format_exception(type(error), error, error.__traceback__))
        shot = os.path.join(os.getcwd(), f"e2e-{self.name}-failure-{len(self.messages) + 1}.png")
        self.messages.append(f"{message}\n{self.desktop.screenshot(shot)}")

    @contextlib.contextmanager
    def noted(self):
        """Records a failure inside the block and goes on after it."""
        try:
            yield
        except Exception as error:
            self.add(error)


class Desktop(XSession):
    """Xvfb with openbox and the accessibility bus (testkit.xsession), and what the
    scenarios do on its screen."""

    def __init__(self, workdir, screen_size):
        super().__init__(screen_size, window_manager=True, accessibility=True, workdir=workdir)

    def screenshot(self, path):
        if shutil.which("import") is None:
            return "no screenshot: ImageMagick's import is not installed"
        try:
            done = subprocess.run(["import", "-window", "root", path], env=self.env,
                                  capture_output=True, text=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            return "no screenshot: import did not finish"
        if done.returncode != 0:
            return f"no screenshot: import failed: {done.stderr.strip()}"
        return f"screenshot saved to {path}"

    def click(self, x, y, repeat=1):
        self.x("xdotool", "mousemove", "--sync", str(x), str(y),
               "click", "--repeat", str(repeat), "--delay", "80", "1")


def rect_of(xwininfo_output):
    values = {}
    for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        found = re.search(rf"^\s*{key}:\s+(-?\d+)", xwininfo_output, re.M)
        values[key] = int(found.group(1))
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
            values["Width"], values["Height"])


def numbers_of(xprop_output):
    return [int(n) for n in re.findall(r"-?\d+", xprop_output.split("=", 1)[-1])]


class Program:
    """One run of the program and its window as the X server and the window manager see it.

    Used in a with block: a failure inside it is recorded in the findings, with a
    screenshot taken while the window is still there, and ends the run.

    At a scale other than 1 the program draws everything that many times larger
    (Qt's QT_SCALE_FACTOR); the X server and AT-SPI then count in device pixels."""

    def __init__(self, desktop, binary, findings, scale=1):
        self.desktop = desktop
        self.findings = findings
        self.scale = scale
        self.log_path = os.path.join(desktop.workdir, f"{findings.name}.log")
        env = dict(desktop.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", NO_AT_BRIDGE="0")
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                [binary], stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=die_with_parent, env=env, cwd=desktop.workdir)
        self.window = None

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        failed = isinstance(error, Exception)  # not when this script is told to stop
        if failed:
            self.findings.add(error)
        self.close()
        with open(self.log_path, errors="replace") as log:
            self.findings.program_output = log.read().strip()
        return failed

    def wait_for_window(self):
        self.window = self._wait_for_window()

    def _wait_for_window(self):
        def shown():
            if self.process.poll() is not None:
                raise Failure(f"the program ended with code {self.process.returncode} before showing a window")
            try:  # xdotool fails while it finds nothing
                windows = self.desktop.x("xdotool", "search", "--onlyvisible", "--pid",
                                         str(self.process.pid)).split()
            except Failure:
                windows = []
            return windows or Pending("no window")
        windows = wait_for(shown, DEADLINE, "the program to show its window")
        if len(windows) != 1:
            raise Failure(f"the program shows {len(windows)} windows, expected one: {windows}")
        return windows[0]

    def title(self):
        out = self.desktop.x("xprop", "-id", self.window, "-notype", "_NET_WM_NAME")
        found = re.search(r'= "(.*)"$', out.strip())
        return found.group(1) if found else out.strip()

    def states(self):
        out = self.desktop.x("xprop", "-id", self.window, "-notype", "_NET_WM_STATE")
        return set(re.findall(r"_NET_WM_STATE_\w+", out))

    def client_rect(self):
        return rect_of(self.desktop.x("xwininfo", "-id", self.window))

    def frame_rect(self):
        """Outer place of the window: the window manager's frame, read in one go
        (the client's place and the frame extents may be read between two updates)."""
        out = self.desktop.x("xwininfo", "-id", self.frame_window())
        x, y, width, height = rect_of(out)
        border = int(re.search(r"Border width:\s+(\d+)", out).group(1))
        return (x - border, y - border, width + 2 * border, height + 2 * border)

    def geometry(self):
        """Everything about the window's place, for messages."""
        return f"frame {self.frame_rect()}, client area {self.client_rect()}, states {sorted(self.states())}"

    def work_area(self):
        out = self.desktop.x("xprop", "-root", "-notype", "_NET_WORKAREA")
        return tuple(numbers_of(out)[:4])

    def frame_window(self):
        """The window manager's frame: the client's ancestor just below the root."""
        window = self.window
        while True:
            out = self.desktop.x("xwininfo", "-id", window, "-tree")
            root = re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1)
            if parent == root:
                return window
            window = parent

    def children(self, window):
        """Direct children of an X window: (id, (x, y, width, height) on the screen)."""
        out = self.desktop.x("xwininfo", "-id", window, "-children")
        found = re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+?(-?\d+)\+?(-?\d+)\s*$",
                           out, re.M)
        return [(wid, (int(x), int(y), int(w), int(h))) for wid, w, h, x, y in found]

    def viewable(self, window):
        return "IsViewable" in self.desktop.x("xwininfo", "-id", window)

    def close_button(self):
        """Centre of the close button: openbox draws each title bar button as a small
        square window inside the title bar, and the close button is the rightmost."""
        frame = self.frame_window()
        _, fy, fwidth, _ = self.frame_rect()
        client_top = self.client_rect()[1]
        bars = [(wid, rect) for wid, rect in self.children(frame)
                if rect[1] < client_top and rect[2] >= fwidth - 2 and rect[3] > 2 and self.viewable(wid)]
        squares = [rect for bar, _ in bars for wid, rect in self.children(bar)
                   if rect[2] == rect[3] and rect[2] > 4 and self.viewable(wid)]
        if not squares:
            raise Failure(f"found no button in the title bar of frame {frame} at {self.frame_rect()}")
        x, y, width, height = max(squares)
        return x + width // 2, y + height // 2

    def wait_for_exit(self, after):
        wait_for(lambda: self.process.poll() is not None, DEADLINE, f"the program to end after {after}")
        if self.process.returncode != 0:
            raise Failure(f"after {after} the program ended with code {self.process.returncode}, expected 0")

    def close(self):
        stop(self.process)


class Screen:
    """The program's window as AT-SPI shows it to a screen reader.

    Qt gives places over AT-SPI in the window's own units, as it does to the
    program itself: at scale s one unit is s pixels of the X server's screen."""

    def __init__(self, program):
        import pyatspi
        self.pyatspi = pyatspi
        self.program = program
        self.desktop = program.desktop
        pid = program.process.pid

        def ours(app):
            try:  # an earlier run of the program may still be listed, and gone
                return app is not None and app.get_process_id() == pid and app.childCount > 0
            except Exception:
                return False

        def registered():
            return [app for app in pyatspi.Registry.getDesktop(0) if ours(app)]
        self.app = app = wait_for(registered, DEADLINE, "the program to appear over AT-SPI")[0]
        windows = [child for child in app if child is not None]
        if [self.name(w) for w in windows] != [CAPTION]:
            raise Failure(f"over AT-SPI the program has the windows {[self.name(w) for w in windows]}, "
                          f"expected one named {CAPTION!r}")
        self.window = windows[0]
        self.settle()

        def descendants(node):
            for child in node:
                if child is not None:
                    yield child
                    yield from descendants(child)
        self.controls = controls = list(descendants(self.window))
        by_role = {}
        for control in controls:
            by_role.setdefault(control.getRole(), []).append(control)
        texts = {self.name(box): box for box in by_role.get(pyatspi.ROLE_TEXT, [])}
        missing = [spoken for spoken in BOX_NAMES if spoken not in texts]
        if missing:
            raise Failure(f"no answer box named {missing}; the text controls are named {sorted(texts)}")
        self.boxes = [texts[spoken] for spoken in BOX_NAMES]

        buttons = {self.name(b): b for b in by_role.get(pyatspi.ROLE_PUSH_BUTTON, [])}
        self.buttons = {}
        for command, name in BUTTONS.items():
            if caption(name) not in buttons:
                raise Failure(f"no button {caption(name)!r}; the buttons are {sorted(buttons)}")
            self.buttons[command] = buttons[caption(name)]

        origin = self.client_origin()
        labels = by_role.get(pyatspi.ROLE_LABEL, [])
        self.labels = {}
        for role, name in LABELS.items():
            corner = place(name)[:2]
            at_corner = [label for label in labels if self.place(label, origin)[:2] == corner]
            if len(at_corner) != 1:
                raise Failure(f"expected one label at {corner} for the {role}, found "
                              f"{[(self.name(l), self.place(l, origin)) for l in labels]}")
            self.labels[role] = at_corner[0]

    def settle(self):
        """Waits until the program places its window where the X server does, so that
        places read over AT-SPI and from the X server can be compared."""
        scale = self.program.scale

        def agree():
            # At a scale above 1 a place in screen pixels is rounded to whole units.
            atspi, x = self.extents(self.window), self.program.client_rect()
            return holds(all(abs(unit * scale - pixel) < scale for unit, pixel in zip(atspi, x)),
                         f"{atspi} over AT-SPI (in units of {scale} pixels), {x} in X")
        wait_for(agree, DEADLINE, "the program to know where its window is")

    # Reading. AT-SPI clients may cache what they read; every read here asks the program.

    def name(self, accessible):
        accessible.clear_cache()
        return accessible.name

    def text(self, box):
        box.clear_cache()
        return box.queryText().getText(0, -1)

    def focused(self, accessible):
        accessible.clear_cache()
        return accessible.getState().contains(self.pyatspi.STATE_FOCUSED)

    def focus_owner(self):
        """Name of the box or button that has the focus, for messages."""
        named = list(zip(BOX_NAMES, self.boxes))
        named += [(f"button {self.name(b)!r}", b) for b in self.buttons.values()]
        owners = [name for name, accessible in named if self.focused(accessible)]
        return " and ".join(owners) if owners else "no box or button"

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def client_origin(self):
        x, y, _, _ = self.extents(self.window)
        return x, y

    def place(self, accessible, origin):
        x, y, width, height = self.extents(accessible)
        return (x - origin[0], y - origin[1], width, height)

    def state(self):
        """What a player sees of a game: the fourteen boxes, the score, the author display."""
        return {
            "boxes": [self.text(box) for box in self.boxes],
            "score": shown_text(LABELS["score"], self.name(self.labels["score"])),
            "author": self.name(self.labels["author"]),
            "author button": self.name(self.buttons["author"]),
        }

    def layout_mismatches(self):
        """Where a box, button or label is not where the window's description puts it."""
        origin = self.client_origin()
        parts = [(spoken, box, name) for (name, _, spoken), box in zip(BOXES, self.boxes)]
        parts += [(f"button {caption(name)!r}", self.buttons[command], name) for command, name in BUTTONS.items()]
        parts += [(f"{role} label", self.labels[role], name) for role, name in LABELS.items()]
        wrong = []
        for what, accessible, name in parts:
            seen, wanted = self.place(accessible, origin), place(name)
            if sizes_itself(name):
                seen, wanted = seen[:2], wanted[:2]
            if seen != wanted:
                wrong.append(f"{what} at {self.place(accessible, origin)}, expected {'corner ' if sizes_itself(name) else ''}"
                             f"{wanted}")
        return wrong

    # Acting, through the X server like a player.

    def click(self, accessible):
        x, y, width, height = (value * self.program.scale for value in self.extents(accessible))
        self.desktop.click(x + width // 2, y + height // 2)

    def type_answer(self, n, typed):
        """Clicks into box n (1 for the first), types, and leaves with Tab; returns
        what the box then holds."""
        box, spoken = self.boxes[n - 1], BOX_NAMES[n - 1]
        if self.text(box) != "":
            raise Failure(f"{spoken} should be empty before typing, holds {self.text(box)!r}")
        self.click(box)
        wait_for(lambda: holds(self.focused(box), f"the focus on {self.focus_owner()}"), DEADLINE,
                 f"{spoken} to take the focus when clicked")
        self.desktop.x("xdotool", "type", "--delay", "20", "--", typed)
        self.desktop.x("xdotool", "key", "Tab")
        # The focus moves only once every key before Tab has been handled.
        following_name = TAB_ORDER[(TAB_ORDER.index(spoken) + 1) % len(TAB_ORDER)]
        following = self.controls_by_name()[following_name]
        wait_for(lambda: holds(self.focused(following), f"the focus on {self.focus_owner()}"), DEADLINE,
                 f"Tab from {spoken} to move the focus to {following_name}")
        return self.text(box)

    def controls_by_name(self):
        """The boxes and buttons by what a screen reader calls them at start."""
        named = dict(zip(BOX_NAMES, self.boxes))
        named.update((accessible_name(name), self.buttons[command]) for command, name in BUTTONS.items())
        return named

    def press_tab(self):
        """Presses Tab and waits for the focus to move: by then the program has
        handled everything the X server sent it before the key."""
        before = self.focus_owner()
        self.desktop.x("xdotool", "key", "Tab")
        wait_for(lambda: holds(self.focus_owner() != before, f"the focus on {before}"), DEADLINE,
                 "Tab to move the focus")

    def press(self, command, expected):
        """Clicks a button and waits until the game shows the expected state."""
        caption = self.name(self.buttons[command])
        before = self.state()
        if before == expected:
            raise Failure(f"test mistake: a click on {caption!r} must change something observable")
        self.click(self.buttons[command])

        def reached():
            now = self.state()
            return holds(now == expected, describe_difference(now, expected))
        wait_for(reached, DEADLINE, f"the window to show the game expected after a click on {caption!r}")


def describe_difference(seen, expected):
    parts = []
    for key in expected:
        if seen[key] != expected[key]:
            if key == "boxes":
                parts += [f"{spoken}: {s!r} (expected {e!r})"
                          for spoken, s, e in zip(BOX_NAMES, seen[key], expected[key]) if s != e]
            else:
                parts.append(f"{key}: {seen[key]!r} (expected {expected[key]!r})")
    return "; ".join(parts)


def game(boxes, score="0", author_shown=False):
    return {
        "boxes": list(boxes),
        "score": score,
        "author": games.AUTHOR if author_shown else "",
        "author button": games.HIDE_AUTHOR if author_shown else caption(BUTTONS["author"]),
    }


def wait_until_maximized(program):
    def maximized():
        states = program.states()
        full = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= states
        return holds(full and program.frame_rect() == program.work_area(),
                     f"{program.geometry()}, work area {program.work_area()}")
    wait_for(maximized, DEADLINE, "the window to open maximized, filling the work area")


def open_window(program):
    """Waits for the program's window and checks how it opens; returns its AT-SPI view."""
    program.wait_for_window()
    if program.title() != CAPTION:
        raise Failure(f"the title bar reads {program.title()!r}, expected {CAPTION!r}")
    wait_until_maximized(program)
    screen = Screen(program)
    wrong = screen.layout_mismatches()
    if wrong:
        raise Failure("in the maximized window: " + "; ".join(wrong))
    start = screen.state()
    if start != game([""] * BOX_COUNT) or screen.name(screen.labels["total"]) != caption(LABELS["total"]):
        raise Failure(f"at start: {describe_difference(start, game([''] * BOX_COUNT))}; "
                      f"total label {screen.name(screen.labels['total'])!r}")
    return screen


def run_scenarios(scenarios, screen_size, usage):
    """Runs each scenario against the program named by E2E_PROGRAM, in one
    desktop of the given screen size; prints PASS or FAIL with the findings of
    each, and returns the exit status (0 when all passed, 1 otherwise, 2 on a
    wrong call)."""
    if len(sys.argv) != 1 or not os.environ.get("E2E_PROGRAM"):
        print(usage, file=sys.stderr)
        return 2
    binary = os.path.abspath(os.environ["E2E_PROGRAM"])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    failed = []
    with tempfile.TemporaryDirectory(prefix="e2e-play-") as workdir:
        try:
            desktop = Desktop(workdir, screen_size)
        except Failure as failure:
            print(f"FAIL setting up the X server and the buses: {failure}")
            return 1
        try:
            print(f"X display {desktop.display}, screen {screen_size[0]}x{screen_size[1]}")
            for scenario in scenarios:
                findings = Findings(desktop, scenario.__name__.removeprefix("scenario_"))
                began = time.monotonic()
                with findings.noted():
                    scenario(desktop, binary, findings)
                if findings.messages:
                    failed.append(findings.name)
                    print(f"FAIL {findings.name}:")
                    for message in findings.messages:
                        print("  " + message.replace("\n", "\n  "))
                    if findings.program_output:
                        print("  the program printed:\n    " + findings.program_output.replace("\n", "\n    "))
                else:
                    print(f"PASS {findings.name} ({time.monotonic() - began:.1f} s)")
        finally:
            desktop.close()
    if failed:
        print(f"{len(failed)} of {len(scenarios)} scenarios failed: {', '.join(failed)}")
        return 1
    print(f"all {len(scenarios)} scenarios passed")
    return 0
