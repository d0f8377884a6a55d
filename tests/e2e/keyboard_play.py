#!/usr/bin/python3
"""Plays a whole game of Frondivia with the keyboard alone, at scale 1 and at
scale 2, and follows it as a screen reader does.

run-e2e starts this script inside a D-Bus session of its own. Once the
program's window has the focus, the player only presses keys (xdotool, through
the X server): Tab and Shift+Tab from control to control, letters into the
answer boxes, Space and Enter (main and keypad) on the buttons. Everything is
read back over AT-SPI: which control has the focus, what each box holds, the
score, the author, and the announcements the program sends when the score
changes. While the boxes are empty a screenshot shows whether each box hides
its name tag.

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA E2E_LAYOUT=PATH-TO-LAYOUT-TABLE keyboard_play.py
Exit status: 0 when every scenario passed, 1 otherwise, 77 when ImageMagick's
import (for the screenshot) is not installed.
"""

import sys

from announcements import Announcements
from harness import (BOX_COUNT, BOX_NAMES, BOXES, BUTTONS, CAPTION, LABELS, TAB_ORDER, WORDS, Failure, Program, read_aloud,
                     DEADLINE, caption, describe_difference, game, games, holds, open_window, place, wait_for)
from name_tags import run_with_screenshots, uncovered_tags

# Room for the maximized window at scale 2: 633x454 window units are 1266x908 pixels.
SCREEN_SIZE = (1600, 1000)

# The game: box number, what the player types, what the box then shows.
ANSWERS = [
    (1, "gufo", "GUFO"),
    (2, "bacche", "BACCHE"),
    (3, "procioni", "PROCIONI"),      # wrong
    (4, "ghiro", "GHIRO"),
    (5, "", ""),                      # left empty
    (6, "albero", "ALBERO"),
    (7, "civetta", "CIVETTA"),
    (8, "fungo", "FUNGO"),            # wrong
    (9, "marmotta", "MARMOTTA"),
    (10, "corvo", "CORVO"),
    (11, "scoiattolo", "SCOIATTOLO"),  # full: ten letters
    (12, "porcospini", "PORCOSPINI"),  # wrong
    (13, "picchio", "PICCHIO"),
    (14, "ghiande", "GHIANDE"),
]

# Keys that press no button when the focus is in a box: there is no default
# button (Enter), no cancel button (Escape) and no accelerator (Alt with a
# caption's first letter). They are pressed in a full box, where a letter
# cannot go in either.
KEYS_IN_A_BOX = [
    ("Return", "Enter"),
    ("KP_Enter", "Enter on the keypad"),
    ("Escape", "Escape"),
    ("alt+v", "Alt+V"),
    ("alt+r", "Alt+R"),
    ("alt+a", "Alt+A"),
    ("alt+e", "Alt+E"),
]
FULL_BOX = 11


class Keyboard:
    """The player's keys, and the focus as a screen reader follows it."""

    def __init__(self, screen):
        self.screen = screen
        self.desktop = screen.desktop

    def press(self, keys):
        self.desktop.x("xdotool", "key", keys)

    def type(self, text):
        self.desktop.x("xdotool", "type", "--delay", "20", "--", text)

    def focus(self):
        """Name of the control holding the focus (", " between several)."""
        names = [self.screen.name(control) for control in self.screen.controls if self.screen.focused(control)]
        return ", ".join(names) if names else "nothing"

    def wait_for_focus(self, name, after):
        wait_for(lambda: holds(self.focus() == name, f"on {self.focus()!r}"), DEADLINE,
                 f"the focus to be on {name!r} after {after}")

    def move(self, keys, name):
        """Presses keys that move the focus to the control called name. Once the
        focus has moved, every key sent before has been handled too."""
        self.press(keys)
        self.wait_for_focus(name, keys)

    def walk(self, keys, names):
        for name in names:
            self.move(keys, name)

    def walk_to(self, keys, start, name):
        """Moves along the Tab order (keys Tab or shift+Tab) from start to name."""
        step = 1 if keys == "Tab" else -1
        at = TAB_ORDER.index(start)
        path = []
        while TAB_ORDER[at] != name:
            at = (at + step) % len(TAB_ORDER)
            path.append(TAB_ORDER[at])
        self.walk(keys, path)


def screen_reader_view(screen, findings):
    """What a screen reader finds on the program's first moment: the application and
    its window named by the title, each box and button by what it is for."""
    with findings.noted():
        if screen.name(screen.app) != CAPTION:
            raise Failure(f"over AT-SPI the application is named {screen.name(screen.app)!r}, expected {CAPTION!r}")
    with findings.noted():
        role = screen.window.getRoleName()
        print(f"  the window reads as role {role!r}, named {screen.name(screen.window)!r}")
        if screen.window.getRole() not in (screen.pyatspi.ROLE_FRAME, screen.pyatspi.ROLE_WINDOW):
            raise Failure(f"over AT-SPI the window has the role {role!r}, expected 'frame' or 'window'")
    with findings.noted():
        wrong = [f"{spoken} reads {screen.name(box)!r} holding {screen.text(box)!r}"
                 for spoken, box in zip(BOX_NAMES, screen.boxes)
                 if screen.name(box) != spoken or screen.text(box) != ""]
        wrong += [f"the {command} button reads {screen.name(screen.buttons[command])!r}, expected {caption(name)!r}"
                  for command, name in BUTTONS.items() if screen.name(screen.buttons[command]) != caption(name)]
        wrong += [f"the {role} label reads {screen.name(screen.labels[role])!r}, "
                  f"expected {read_aloud(LABELS[role], caption(LABELS[role]))!r}"
                  for role in ("score", "total")
                  if screen.name(screen.labels[role]) != read_aloud(LABELS[role], caption(LABELS[role]))]
        if wrong:
            raise Failure("at start, over AT-SPI: " + "; ".join(wrong))


def press_button(keyboard, screen, announcements, key, expected, score_changes):
    """Presses the focused button with key and waits for the expected game; when
    the score changes, also for the program to announce it."""
    before = screen.state()
    if before == expected:
        raise Failure(f"test mistake: pressing {keyboard.focus()!r} must change something observable")
    announcements.forget()
    caption = keyboard.focus()
    keyboard.press(key)
    wait_for(lambda: holds(screen.state() == expected, describe_difference(screen.state(), expected)), DEADLINE,
             f"the window to show the game expected after {key} on {caption!r}")
    if score_changes:
        kind = announcements.wait_for_text(f"the score label after {key} on {caption!r}",
                                           screen.labels["score"], read_aloud(LABELS["score"], expected["score"]))
        print(f"  the score {expected['score']} was announced ({kind})")


def keyboard_game(desktop, binary, findings, scale):
    with Announcements() as announcements, Program(desktop, binary, findings, scale=scale) as program:
        screen = open_window(program)
        screen_reader_view(screen, findings)
        keyboard = Keyboard(screen)

        # The one use of the window manager: give the window the keyboard focus.
        desktop.x("xdotool", "windowactivate", "--sync", program.window)
        keyboard.wait_for_focus(TAB_ORDER[0], "the window took the focus")

        # The whole Tab order forward up to the last button...
        keyboard.walk("Tab", TAB_ORDER[1:])
        # ...where, with every box empty, each box hides its name tag.
        with findings.noted():
            client = program.client_rect()
            faults = uncovered_tags(desktop, client[:2], scale, {name: place(name) for name, _, _ in BOXES})
            if faults:
                raise Failure(f"at scale {scale}: " + "; ".join(faults))
        # Round again, and all the way back with Shift+Tab.
        keyboard.walk("Tab", TAB_ORDER[:1])
        keyboard.walk("shift+Tab", list(reversed(TAB_ORDER)))

        # Fill the boxes, going on with Tab.
        shown = [""] * BOX_COUNT
        for n, typed, expected in ANSWERS:
            if typed:
                keyboard.type(typed)
            following = TAB_ORDER[TAB_ORDER.index(BOX_NAMES[n - 1]) + 1]
            keyboard.move("Tab", following)
            shown[n - 1] = expected
            if screen.text(screen.boxes[n - 1]) != expected:
                raise Failure(f"typing {typed!r} into {BOX_NAMES[n - 1]} shows {screen.text(screen.boxes[n - 1])!r}, "
                              f"expected {expected!r}")
            if n == FULL_BOX:
                keyboard.move("shift+Tab", BOX_NAMES[n - 1])
                keys_press_no_button(keyboard, screen, program, game(shown), n)
                keyboard.move("Tab", following)

        # "Verifica", reached with Tab and pressed with Space: the wrong boxes are emptied.
        keyboard.walk_to("Tab", TAB_ORDER[TAB_ORDER.index(BOX_NAMES[-1]) + 1], "Verifica")
        kept = [text if text == word else "" for text, word in zip(shown, WORDS)]
        right = sum(1 for text in kept if text)
        press_button(keyboard, screen, announcements, "space", game(kept, score=str(right)), score_changes=True)

        # Back with Shift+Tab to each emptied box, to write it right.
        at = "Verifica"
        for n in range(BOX_COUNT, 0, -1):
            if not kept[n - 1]:
                keyboard.walk_to("shift+Tab", at, BOX_NAMES[n - 1])
                at = BOX_NAMES[n - 1]
                keyboard.type(WORDS[n - 1].lower())
                wait_for(lambda n=n: holds(screen.text(screen.boxes[n - 1]) == WORDS[n - 1],
                                           repr(screen.text(screen.boxes[n - 1]))), DEADLINE,
                         f"{at} to hold {WORDS[n - 1]!r} after typing {WORDS[n - 1].lower()!r}")
        keyboard.walk_to("Tab", at, "Verifica")
        press_button(keyboard, screen, announcements, "Return", game(WORDS, score=str(BOX_COUNT)), score_changes=True)

        keyboard.move("Tab", "Ricomincia")
        press_button(keyboard, screen, announcements, "space", game([""] * BOX_COUNT), score_changes=True)

        keyboard.walk("shift+Tab", ["Verifica", "Autore"])
        press_button(keyboard, screen, announcements, "Return", game([""] * BOX_COUNT, author_shown=True),
                     score_changes=False)
        keyboard.wait_for_focus(games.HIDE_AUTHOR, "pressing 'Autore' (the button takes its new caption)")
        # Enter on the numeric keypad presses a button as the main Enter does.
        press_button(keyboard, screen, announcements, "KP_Enter", game([""] * BOX_COUNT), score_changes=False)

        keyboard.walk("Tab", ["Verifica", "Ricomincia", "Esci"])
        keyboard.press("space")
        program.wait_for_exit('Space on "Esci"')


def keys_press_no_button(keyboard, screen, program, expected, n):
    """Presses each key of KEYS_IN_A_BOX in box n; none may change the game or the focus."""
    box = BOX_NAMES[n - 1]
    following = TAB_ORDER[TAB_ORDER.index(box) + 1]
    kept, wrong = ([text for text, word in zip(expected["boxes"], WORDS) if text == word],
                   [text for text, word in zip(expected["boxes"], WORDS) if text and text != word])
    if not (kept and wrong and len(expected["boxes"][n - 1]) == 10):
        raise Failure("test mistake: a button pressed here must show, and the box must be full")
    for keys, what in KEYS_IN_A_BOX:
        keyboard.press("End")  # the focus came by Shift+Tab, which selects all: leave the caret after it
        keyboard.press(keys)
        # Tab after the key: once the focus has moved on, the key has been handled.
        keyboard.press("Tab")
        wait_for(lambda: holds(program.process.poll() is not None or keyboard.focus() == following,
                               f"on {keyboard.focus()!r}"), DEADLINE,
                 f"the focus to be on {following!r} after {what} in {box} and then Tab")
        if program.process.poll() is not None:
            raise Failure(f"{what} in {box} ended the program (code {program.process.returncode})")
        if screen.state() != expected:
            raise Failure(f"{what} in {box} changed the game: {describe_difference(screen.state(), expected)}")
        keyboard.move("shift+Tab", box)


def scenario_keyboard_game_at_scale_1(desktop, binary, findings):
    keyboard_game(desktop, binary, findings, scale=1)


def scenario_keyboard_game_at_scale_2(desktop, binary, findings):
    keyboard_game(desktop, binary, findings, scale=2)


SCENARIOS = [scenario_keyboard_game_at_scale_1, scenario_keyboard_game_at_scale_2]


if __name__ == "__main__":
    sys.exit(run_with_screenshots(SCENARIOS, SCREEN_SIZE, __doc__))
