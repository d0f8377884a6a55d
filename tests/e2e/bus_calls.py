#!/usr/bin/python3
"""Every call the accessibility bus can bring, sent to a running program.

Qt's AT-SPI bridge serves the calls that vcl/qt/AtSpiCalls.inc lists, and the
program checks each call against that same table before the bridge sees it.
Here each call of the table goes to a running program, on each kind of part
that serves it (a box, a button, the window, the application), in every wrong
shape: too few arguments, none, one too many, each argument of every other
type; and well shaped with every place, range, length and number far outside
what the part holds. Properties are read and written with wrong shapes and
names, and methods nobody serves are called. After each call the program must
have answered within 3 s (a wrongly shaped call with a D-Bus error), still run,
and the box hold only what typing could have put in it; a wrongly shaped call
leaves it as it was.

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA bus_calls.py
Exit status: 0 when every scenario passed, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import time
import unicodedata

from harness import LABELS, Failure, Program, caption, open_window, read_aloud

SCREEN_SIZE = (1280, 800)

ANSWER = 3.0  # seconds a call may take to be answered
BIG = 2**31 - 1
SMALL = -(2**31)
HELD = "GUFO"  # what the box holds before each call

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "vcl", "qt", "AtSpiCalls.inc")
PROPERTIES_INTERFACE = "org.freedesktop.DBus.Properties"


def interface_name(short):
    return "org.freedesktop.DBus.Introspectable" if short == "Introspectable" else f"org.a11y.atspi.{short}"


def read_table():
    """The methods (interface, member, signature, argument kinds) and properties
    (interface, name, access) of the program's table."""
    with open(TABLE, encoding="utf-8") as table:
        text = table.read()
    methods = [(interface_name(interface), member, signature, [k for k in re.split(r",\s*", kinds) if k])
               for interface, member, signature, kinds in
               re.findall(r'^ATSPI_METHOD\((\w+),\s*(\w+),\s*"([^"]*)",?\s*([\w,\s]*)\)\s*$', text, re.M)]
    properties = [(interface_name(interface), name, access) for interface, name, _, access in
                  re.findall(r'^ATSPI_PROPERTY\((\w+),\s*(\w+),\s*"([^"]*)",\s*(\w+)\)\s*$', text, re.M)]
    if len(methods) < 40 or len(properties) < 10:
        raise Failure(f"read only {len(methods)} methods and {len(properties)} properties from {TABLE}")
    return methods, properties


# A fitting value of each kind of argument, and values far outside what a part holds.
FITTING = {"Offset": 0, "End": -1, "Length": 4, "Number": 0, "CoordType": 0, "Boundary": 0,
           "LocaleType": 0, "Text": "gufo", "Name": "family-name", "Flag": False}
OUTSIDE = {"Offset": [BIG, SMALL, -1, 5], "End": [BIG, SMALL, 10**8, 5], "Length": [BIG, SMALL, -1, 64, 100000],
           "Number": [BIG, SMALL, -1], "CoordType": [2**32 - 1, 3], "Boundary": [2**32 - 1, 7],
           "LocaleType": [2**32 - 1], "Text": ["\u200b", "x" * 100000]}
# A value of each D-Bus type, for an argument of the wrong type: numbers as
# large as a length can be, which Qt's bridge would take for one.
OF_TYPE = {"i": BIG, "u": BIG, "x": BIG, "d": float(BIG), "s": str(BIG), "b": True, "v": ("i", 64)}


def wrong_shapes(signature, values):
    """(signature, values) of every wrong shape of a call: too few, none, one
    too many, and each argument of every other type."""
    shapes = [(signature + "i", values + [0]), (signature + "s", values + ["x"])]
    if signature:
        shapes += [(signature[:-1], values[:-1]), ("", [])]
    for i, own in enumerate(signature):
        for other, value in OF_TYPE.items():
            if other != own:
                shapes.append((signature[:i] + other + signature[i + 1:], values[:i] + [value] + values[i + 1:]))
    unique = {}
    for shape, values in shapes:
        unique.setdefault((shape, repr(values)), (shape, values))
    return list(unique.values())


def calls_of_table(methods, properties):
    """Every call to send: (target kinds, interface, member, signature, values, wrongly shaped)."""
    targets = {"org.a11y.atspi.Accessible": ["box", "button", "label", "window", "root"],
               "org.freedesktop.DBus.Introspectable": ["box", "root"],
               "org.a11y.atspi.Application": ["root"],
               "org.a11y.atspi.Component": ["box", "button", "label"],
               "org.a11y.atspi.Action": ["box", "button"],
               "org.a11y.atspi.Text": ["box", "button", "label"],
               "org.a11y.atspi.EditableText": ["box", "button", "label"]}
    calls = []
    for interface, member, signature, kinds in methods:
        fitting = [FITTING[kind] for kind in kinds]
        for target in targets[interface]:
            for shape, values in wrong_shapes(signature, fitting):
                calls.append((target, interface, member, shape, values, True))
            for i, kind in enumerate(kinds):
                for value in OUTSIDE.get(kind, []):
                    calls.append((target, interface, member, signature, fitting[:i] + [value] + fitting[i + 1:],
                                  False))
    for interface, name, access in properties:
        for target in targets[interface]:
            calls.append((target, PROPERTIES_INTERFACE, "Get", "ss", [interface, name], False))
            for shape, values in wrong_shapes("ss", [interface, name]):
                calls.append((target, PROPERTIES_INTERFACE, "Get", shape, values, True))
            if access != "ReadWrite":
                calls.append((target, PROPERTIES_INTERFACE, "Set", "ssv", [interface, name, ("i", 1)], True))
            calls.append((target, PROPERTIES_INTERFACE, "GetAll", "s", [interface], True))
    # Names that Qt's bridge would make into methods of its own, and methods it does not serve.
    for target in ("box", "button", "label"):
        for interface, name, value in (("org.a11y.atspi.EditableText", "TextContents", ("s", "x")),
                                       ("org.a11y.atspi.Text", "Selection", ("i", 1)),
                                       ("org.a11y.atspi.Text", "CaretOffset", ("i", 1)),
                                       ("org.a11y.atspi.Accessible", "Name", ("s", "x"))):
            calls.append((target, PROPERTIES_INTERFACE, "Set", "ssv", [interface, name, value], True))
        for interface, name in (("org.a11y.atspi.Text", "RangeExtents"), ("org.a11y.atspi.Text", "Text"),
                                ("org.a11y.atspi.EditableText", "TextContents")):
            calls.append((target, PROPERTIES_INTERFACE, "Get", "ss", [interface, name], True))
        for interface, member, signature, values in (
                ("org.a11y.atspi.Value", "SetCurrentValue", "d", [1.0]),
                ("org.a11y.atspi.Text", "ScrollSubstringTo", "iiu", [0, BIG, 0]),
                ("org.a11y.atspi.Text", "GetBoundedRanges", "iiiiuuu", [0, 0, BIG, BIG, 0, 0, 0]),
                ("org.a11y.atspi.Accessible", "GetName", "", []),
                ("org.a11y.atspi.Table", "GetAccessibleAt", "ii", [BIG, BIG]),
                ("org.a11y.atspi.Collection", "GetMatches", "i", [0])):
            calls.append((target, interface, member, signature, values, True))
    return calls


def describe(call):
    target, interface, member, signature, values, _ = call
    shown = ", ".join(repr(v) if not (isinstance(v, str) and len(v) > 20) else f"'{v[:3]}...' ({len(v)})"
                      for v in values)
    return f"{interface.rsplit('.', 1)[-1]}.{member}({signature}: {shown}) on the {target}"


class Bus:
    """The program's parts on the accessibility bus, called with any signature."""

    def __init__(self, screen):
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
        self.Gio, self.GLib = Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                     GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 20000, None).unpack()[0]
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.program = screen.program
        self.name = self._name_of(screen.program.process.pid)
        self.paths = {"box": screen.boxes[0].path, "button": screen.buttons["author"].path,
                      "label": screen.labels["score"].path, "window": screen.window.path,
                      "root": "/org/a11y/atspi/accessible/root"}
        self.labels = {role: label.path for role, label in screen.labels.items()}
        self.boxes = [box.path for box in screen.boxes]

    def _name_of(self, pid):
        names = self._bus("ListNames", "()", ())[0]
        for name in names:
            if name.startswith(":"):
                try:
                    if self._bus("GetConnectionUnixProcessID", "(s)", (name,))[0] == pid:
                        return name
                except self.GLib.Error:
                    continue
        raise Failure(f"no connection of process {pid} on the accessibility bus")

    def _bus(self, member, signature, values):
        return self.connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         member, self.GLib.Variant(signature, values), None,
                                         self.Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def call(self, path, interface, member, signature, values):
        """Sends one call; returns (seconds taken, D-Bus error name or None).
        Raises Failure when no answer came in time or the program is gone."""
        variant = None
        if signature:
            packed = [self.GLib.Variant(*value) if kind == "v" else value for kind, value in zip(signature, values)]
            variant = self.GLib.Variant(f"({signature})", tuple(packed))
        began = time.monotonic()
        try:
            self.connection.call_sync(self.name, path, interface, member, variant, None,
                                      self.Gio.DBusCallFlags.NONE, int(ANSWER * 1000), None)
            error = None
        except self.GLib.Error as failure:
            error = self.Gio.DBusError.get_remote_error(failure) if self.Gio.DBusError.is_remote_error(failure) \
                else None
            if error is None or error in ("org.freedesktop.DBus.Error.NoReply",
                                          "org.freedesktop.DBus.Error.ServiceUnknown"):
                try:  # a program that went away may take a moment to be reaped
                    gone = self.program.process.wait(timeout=1)
                except subprocess.TimeoutExpired:
                    gone = None
                raise Failure("the program " + (f"ended with code {gone}" if gone is not None else
                                                f"did not answer within {ANSWER:.0f} s ({failure.message})"))
        return time.monotonic() - began, error

    def text(self, path):
        return self.connection.call_sync(self.name, path, "org.a11y.atspi.Text", "GetText",
                                         self.GLib.Variant("(ii)", (0, -1)), None, self.Gio.DBusCallFlags.NONE,
                                         int(ANSWER * 1000), None).unpack()[0]

    def name_of(self, path):
        return self.connection.call_sync(self.name, path, PROPERTIES_INTERFACE, "Get",
                                         self.GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None,
                                         self.Gio.DBusCallFlags.NONE, int(ANSWER * 1000), None).unpack()[0]

    def set_text(self, path, text):
        self.connection.call_sync(self.name, path, "org.a11y.atspi.EditableText", "SetTextContents",
                                  self.GLib.Variant("(s)", (text,)), None, self.Gio.DBusCallFlags.NONE,
                                  int(ANSWER * 1000), None)


def typed_could_make(text, offered):
    """Whether typing could have put text in a box holding HELD: at most ten
    characters, capitals, none invisible, each one held or offered."""
    allowed = set(HELD) | set("".join(offered).upper())
    return (len(text) <= 10 and text == text.upper() and set(text) <= allowed
            and not any(unicodedata.category(c) in ("Cc", "Cf", "Cs", "Co", "Cn") for c in text))


def send(desktop, binary, findings, calls, max_runs):
    """Sends the calls in turn, each to a box that holds HELD, and returns what
    went wrong. A call that ends or freezes the program is noted, and the
    calls after it go to a fresh run of the program, up to max_runs runs."""
    failures, slowest, refused, runs, done = [], (0.0, ""), 0, 0, 0
    while done < len(calls) and runs < max_runs:
        runs += 1
        with Program(desktop, binary, findings) as program:
            bus = Bus(open_window(program))
            broken = False
            while done < len(calls):
                call = calls[done]
                done += 1
                target, interface, member, signature, values, malformed = call
                box = bus.paths["box"]
                try:
                    if bus.text(box) != HELD:
                        bus.set_text(box, HELD)
                    took, error = bus.call(bus.paths[target], interface, member, signature, values)
                    slowest = max(slowest, (took, describe(call)))
                    held = bus.text(box)
                except Failure as failure:
                    failures.append(f"{describe(call)}: {failure}")
                    broken = True
                    break  # on to a fresh program
                wrong = []
                if not typed_could_make(held, [v for v in values if isinstance(v, str)]):
                    wrong.append(f"the box holds {held!r} ({' '.join(f'U+{ord(c):04X}' for c in held)})")
                elif malformed and held != HELD:
                    wrong.append(f"the box went from {HELD!r} to {held!r}")
                if malformed and error is None:
                    wrong.append("it was answered as if well formed, not with an error")
                refused += error is not None
                if wrong:
                    failures.append(f"{describe(call)}: {'; '.join(wrong)}")
            if not broken:
                others = [bus.text(path) for path in bus.boxes[1:]]
                if any(others):
                    failures.append(f"boxes 2 to 14 hold {others} after the calls, none made on them")
                labels = {role: bus.name_of(path) for role, path in bus.labels.items()}
                if labels != {"score": read_aloud(LABELS["score"], "0"), "total": caption(LABELS["total"]), "author": ""}:
                    failures.append(f"after the calls the labels read {labels}")
    print(f"  {done} of {len(calls)} calls sent to {runs} run(s) of the program, {refused} refused with an error; "
          f"slowest answer {slowest[0] * 1000:.0f} ms, to {slowest[1]}")
    if done < len(calls):
        failures.append(f"gave up after {runs} runs of the program")
    return failures


def scenario_every_call_of_the_table(desktop, binary, findings):
    """Each call of the table, wrongly shaped or out of range, on each part that serves it."""
    calls = calls_of_table(*read_table())
    failures = send(desktop, binary, findings, calls, max_runs=6)
    if failures:
        raise Failure(f"{len(failures)} calls went wrong:\n  " + "\n  ".join(failures[:40]))


# The calls that brought the program down, froze it or filled a box with memory
# before it checked them: each stands in the table's calls too, and here with the
# values that showed the fault.
KNOWN_FAULTS = [
    ("box", "org.a11y.atspi.EditableText", "InsertText", "isu", [0, "", 64], True),
    ("box", "org.a11y.atspi.EditableText", "InsertText", "isu", [0, "", 4096], True),
    ("box", "org.a11y.atspi.EditableText", "InsertText", "isx", [0, "", BIG], True),
    ("box", "org.a11y.atspi.EditableText", "InsertText", "isd", [0, "", float(BIG)], True),
    ("box", "org.a11y.atspi.EditableText", "InsertText", "iss", [0, "", str(BIG)], True),
    ("box", "org.a11y.atspi.Text", "GetRangeExtents", "iiu", [0, BIG, 0], False),
    ("box", "org.a11y.atspi.Text", "GetRangeExtents", "iiu", [0, 10**8, 0], False),
    ("box", "org.a11y.atspi.EditableText", "InsertText", "", [], True),
    ("box", "org.a11y.atspi.EditableText", "SetTextContents", "", [], True),
    ("box", "org.a11y.atspi.EditableText", "PasteText", "", [], True),
    ("box", "org.a11y.atspi.EditableText", "CopyText", "", [], True),
    ("box", "org.a11y.atspi.EditableText", "DeleteText", "i", [0], True),
    ("box", "org.a11y.atspi.Text", "GetText", "", [], True),
    ("box", "org.a11y.atspi.Text", "GetTextAtOffset", "i", [0], True),
    ("box", "org.a11y.atspi.Text", "SetCaretOffset", "", [], True),
    ("box", "org.a11y.atspi.Text", "GetCharacterExtents", "", [], True),
    ("button", "org.a11y.atspi.Action", "DoAction", "", [], True),
    ("box", "org.a11y.atspi.Component", "GetExtents", "", [], True),
    ("button", "org.a11y.atspi.EditableText", "InsertText", "isi", [BIG, "x", 1], True),
]


def scenario_calls_that_broke_it_are_refused(desktop, binary, findings):
    """The calls that crashed, froze or corrupted the program, each answered in time, the box unharmed."""
    failures = send(desktop, binary, findings, KNOWN_FAULTS, max_runs=len(KNOWN_FAULTS) + 1)
    if failures:
        raise Failure(f"{len(failures)} calls went wrong:\n  " + "\n  ".join(failures))


SCENARIOS = [scenario_calls_that_broke_it_are_refused, scenario_every_call_of_the_table]


if __name__ == "__main__":
    from harness import run_scenarios
    sys.exit(run_scenarios(SCENARIOS, SCREEN_SIZE, __doc__))
