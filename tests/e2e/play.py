#!/usr/bin/python3
"""Plays Frondivia through the real program in a private X server.

run-e2e starts this script inside a D-Bus session of its own. The script
starts Xvfb and openbox, then runs the program once per scenario: it types
into the answer boxes and clicks with xdotool, as a player would, and reads
the window back over AT-SPI, as a screen reader would.

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA E2E_LAYOUT=PATH-TO-LAYOUT-TABLE play.py
Exit status: 0 when every scenario passed, 1 otherwise.
"""

import sys

from harness import (BOX_COUNT, BOX_NAMES, DEADLINE, RESTORED_FRAME, WORDS, Failure, Program, describe_difference, game,
                     holds, open_window, run_scenarios, wait_for)

SCREEN_SIZE = (1280, 800)

# First answers of a game: box number, what the player types, what the box shows.
FIRST_ANSWERS = [
    (1, "gufo", "GUFO"),                 # small letters turn into capitals
    (2, "BACCHE", "BACCHE"),
    (3, "Procione", "PROCIONE"),
    (4, "ghiri", "GHIRI"),               # another word
    (5, "strega ", "STREGA "),           # a trailing space is kept, and is wrong
    (7, "civettaaaaaa", "CIVETTAAAA"),   # too long and wrong: the rest is refused
    (8, "funghi", "FUNGHI"),
    (10, "gufo", "GUFO"),                # right word, wrong box
    (11, "scoiattolone", "SCOIATTOLO"),  # too long, but the first ten are right
    (12, "porcospino", "PORCOSPINO"),    # exactly ten
    (13, "picchi", "PICCHI"),            # a prefix of the word
    (14, "ghiande", "GHIANDE"),
]                                        # boxes 6 and 9 stay empty


def scenario_play_then_exit(desktop, binary, findings):
    """A whole game in the maximized window, left with "Esci"."""
    with Program(desktop, binary, findings) as program:
        screen = open_window(program)

        # First answers, as typed and as shown.
        shown = [""] * BOX_COUNT
        for n, typed, expected in FIRST_ANSWERS:
            got = screen.type_answer(n, typed)
            if got != expected:
                raise Failure(f"typing {typed!r} into {BOX_NAMES[n - 1]} shows {got!r}, expected {expected!r}")
            shown[n - 1] = expected
        if screen.state() != game(shown):
            raise Failure(f"after typing: {describe_difference(screen.state(), game(shown))}")

        # The check keeps exactly the right answers and counts them.
        kept = [text if text == word else "" for text, word in zip(shown, WORDS)]
        right = sum(1 for text in kept if text)
        screen.press("check", game(kept, score=str(right)))
        partial_score = screen.extents(screen.labels["score"])

        # The player fills the emptied boxes again, and all fourteen are right.
        for n, text in enumerate(kept, start=1):
            if not text:
                got = screen.type_answer(n, WORDS[n - 1].lower())
                if got != WORDS[n - 1]:
                    raise Failure(f"typing {WORDS[n - 1].lower()!r} into {BOX_NAMES[n - 1]} shows {got!r}")
        screen.press("check", game(WORDS, score=str(BOX_COUNT)))
        full_score = screen.extents(screen.labels["score"])
        total = screen.extents(screen.labels["total"])
        if not (full_score[0] == partial_score[0] and full_score[2] > partial_score[2]
                and full_score[0] + full_score[2] <= total[0]):
            raise Failure(f"the score label should widen to the right and stay left of 'su 14' at {total}: "
                          f"it was {partial_score} showing {right}, is {full_score} showing {BOX_COUNT}")

        # The author display, across a restart and a check.
        screen.press("author", game(WORDS, score=str(BOX_COUNT), author_shown=True))
        screen.press("restart", game([""] * BOX_COUNT, author_shown=True))
        if screen.type_answer(1, "gufi") != "GUFI":
            raise Failure("typing 'gufi' into Casella 1 after the restart does not show 'GUFI'")
        screen.press("check", game([""] * BOX_COUNT, author_shown=True))
        screen.press("author", game([""] * BOX_COUNT))

        if screen.type_answer(4, "ghiro") != "GHIRO":
            raise Failure("typing 'ghiro' into Casella 4 does not show 'GHIRO'")
        screen.click(screen.buttons["exit"])
        program.wait_for_exit('a click on "Esci" while a box holds text')


def scenario_restore_then_close(desktop, binary, findings):
    """The window restored from maximized, then closed from its title bar while a box holds text."""
    with Program(desktop, binary, findings) as program:
        screen = open_window(program)

        fx, fy, fwidth, _ = program.frame_rect()
        client_top = program.client_rect()[1]
        desktop.click(fx + fwidth // 2, (fy + client_top) // 2, repeat=2)  # double click on the title bar
        wait_for(lambda: holds(not program.states() & {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
                               program.geometry()), DEADLINE, "a double click on the title bar to restore the window")
        # Once the program has taken a key pressed after the restore, it has also
        # seen the restore and asked for its own place.
        screen.press_tab()
        # A wrong place or size is noted, and the window is still closed from its title bar.
        with findings.noted():
            wait_for(lambda: holds(program.frame_rect() == RESTORED_FRAME, program.geometry()), DEADLINE,
                     f"the restored window's outer frame to be {RESTORED_FRAME}")
        screen.settle()
        wrong = screen.layout_mismatches()
        if wrong:
            findings.add(Failure("in the restored window: " + "; ".join(wrong)))

        # Moved and resized in its restored state, then maximized and restored
        # again, the window comes back where the player had it.
        desktop.x("xdotool", "windowmove", "--sync", program.window, "200", "150")
        desktop.x("xdotool", "windowsize", "--sync", program.window, "700", "520")
        wait_for(lambda: holds(program.frame_rect() != RESTORED_FRAME and program.client_rect()[2:] == (700, 520),
                               program.geometry()), DEADLINE, "the window to take the place and size it was given")
        moved = program.frame_rect()
        title_bar = lambda: (program.frame_rect()[0] + program.frame_rect()[2] // 2,
                             (program.frame_rect()[1] + program.client_rect()[1]) // 2)
        desktop.click(*title_bar(), repeat=2)
        wait_for(lambda: holds({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= program.states(),
                               program.geometry()), DEADLINE, "a double click on the title bar to maximize the window again")
        desktop.click(*title_bar(), repeat=2)
        wait_for(lambda: holds(not program.states() & {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
                               program.geometry()), DEADLINE, "a double click on the title bar to restore the window again")
        screen.press_tab()
        with findings.noted():
            wait_for(lambda: holds(program.frame_rect() == moved, program.geometry()), DEADLINE,
                     f"the window's outer frame, restored again, to be where the player left it, {moved}")

        if screen.type_answer(10, "corvo") != "CORVO":
            raise Failure("typing 'corvo' into Casella 10 does not show 'CORVO'")
        desktop.click(*program.close_button())
        program.wait_for_exit("a click on the close button of the title bar")


SCENARIOS = [scenario_play_then_exit, scenario_restore_then_close]


if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS, SCREEN_SIZE, __doc__))
