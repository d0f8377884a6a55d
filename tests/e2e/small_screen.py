#!/usr/bin/python3
"""On a screen smaller than the window (here scale factor 3 on 1280x1024: the
maximized window has room for about 426x334 of its 633x454 units), the form
scrolls: each box and button, reached with Tab, comes into view on the screen,
and the score with "Verifica"; the buttons work from the keyboard and the mouse.

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA small_screen.py
Exit status: 0 when every scenario passed, 1 otherwise.
"""

import sys

from harness import DEADLINE, Failure, Program, game, holds, open_window, run_scenarios, wait_for
from keyboard_play import TAB_ORDER, Keyboard

SCREEN_SIZE = (1280, 1024)
SCALE = 3


def on_screen(screen, program, accessible):
    """Whether the whole of accessible shows in the window's client area."""
    cx, cy, cwidth, cheight = program.client_rect()
    x, y, width, height = (value * SCALE for value in screen.extents(accessible))
    slack = SCALE  # places over AT-SPI are whole units
    return (x >= cx - slack and y >= cy - slack and x + width <= cx + cwidth + slack
            and y + height <= cy + cheight + slack)


def scenario_every_control_comes_into_view(desktop, binary, findings):
    with Program(desktop, binary, findings, scale=SCALE) as program:
        screen = open_window(program)
        keyboard = Keyboard(screen)
        if all(on_screen(screen, program, control) for control in screen.boxes + list(screen.buttons.values())):
            raise Failure("test mistake: the window should be too small to show every box and button at once")

        desktop.x("xdotool", "windowactivate", "--sync", program.window)
        keyboard.wait_for_focus("Casella 1", "the window took the focus")
        controls = {screen.name(c): c for c in screen.boxes + list(screen.buttons.values())}
        hidden = []
        for name in TAB_ORDER[1:] + TAB_ORDER[:1]:
            keyboard.move("Tab", name)
            if not wait_for_view(screen, program, controls[name]):
                hidden.append(name)
        if hidden:
            raise Failure(f"with the focus on them, these stayed out of the window: {hidden}")

        # "Verifica" from the keyboard: the score shows beside it.
        screen.type_answer(1, "gufo")
        keyboard.walk_to("Tab", "Casella 2", "Verifica")
        if not wait_for_view(screen, program, screen.labels["score"]):
            raise Failure("with the focus on 'Verifica' the score is out of the window")
        keyboard.press("space")
        wait_for(lambda: holds(screen.state() == game(["GUFO"] + [""] * 13, score="1"), screen.state()), DEADLINE,
                 "Space on 'Verifica' to check the answers")

        # "Ricomincia", brought into view with Tab, is clicked with the mouse.
        keyboard.move("Tab", "Ricomincia")
        if not wait_for_view(screen, program, screen.buttons["restart"]):
            raise Failure("with the focus on 'Ricomincia' it is out of the window")
        screen.press("restart", game([""] * 14))


def wait_for_view(screen, program, accessible):
    try:
        wait_for(lambda: holds(on_screen(screen, program, accessible), screen.extents(accessible)), 5,
                 f"{screen.name(accessible)!r} to show in the window")
        return True
    except Failure:
        return False


SCENARIOS = [scenario_every_control_comes_into_view]


if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS, SCREEN_SIZE, __doc__))
