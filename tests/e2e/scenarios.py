#!/usr/bin/python3
"""Plays the games every home plays (tests/scenarios/games.json) through the
real program in a private X server: keys typed with xdotool, buttons clicked,
and after every step the whole state read back over AT-SPI, as a screen reader
reads it. One run of the program per game.

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA E2E_LAYOUT=PATH-TO-LAYOUT-TABLE scenarios.py
Exit status: 0 when every game passed, 1 otherwise.
"""

import sys

from harness import (BUTTONS, DEADLINE, Failure, Program, caption, describe_difference, games, holds, open_window,
                     run_scenarios, wait_for)

SCREEN_SIZE = (1280, 800)

# The command each caption gives (the author button reads another caption while the author is shown).
COMMANDS = {caption(name): command for command, name in BUTTONS.items()}
COMMANDS[games.HIDE_AUTHOR] = "author"


def scenario_for(name, steps):
    def scenario(desktop, binary, findings):
        with Program(desktop, binary, findings) as program:
            screen = open_window(program)
            for number, step in enumerate(steps, 1):
                where = f"step {number} ({step})"
                if step.kind == "type":
                    screen.type_answer(step.box, step.text)
                else:
                    button = screen.buttons[COMMANDS[step.caption]]
                    if screen.name(button) != step.caption:
                        raise Failure(f"{where}: the button reads {screen.name(button)!r}")
                    screen.click(button)
                if step.closed:
                    program.wait_for_exit(where)
                    return
                expected = {"boxes": step.boxes, "score": step.score, "author": step.author,
                            "author button": step.author_button}
                screen.settle()
                wait_for(lambda: holds(screen.state() == expected, describe_difference(screen.state(), expected)),
                         DEADLINE, f"the window to show the game expected after {where}")

    scenario.__name__ = f"scenario_{name}"
    return scenario


assert set(COMMANDS.values()) == set(BUTTONS)
SCENARIOS = [scenario_for(name, steps) for name, steps in games.read()]


if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS, SCREEN_SIZE, __doc__))
