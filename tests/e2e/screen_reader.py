#!/usr/bin/python3
"""What assistive technology meets in the program, over AT-SPI in a real X server.

A screen reader reads each box (its text, caret and words) and may fill it in
through the EditableText interface. Whatever numbers and text such a client
sends, a box ends up holding only what a box admits, and the program stays up
and answers. Every press of "Verifica" and every restart is announced with its
score out of 14, even when the score is the same as before. The pictures are
read by their scenes, each box by where it lies, and the title first.

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA screen_reader.py
Exit status: 0 when every scenario passed, 1 otherwise.
"""

import sys

from announcements import Announcements
from harness import (BOXES, DEADLINE, LABELS, LAYOUT, PARTS, Failure, Program, game, holds, open_window, read_aloud,
                     wait_for)

SCREEN_SIZE = (1280, 800)

BIG = 2**31 - 1

# Calls a client may make on an answer box, each on the box as the one before
# left it, and what the box then holds: never more than ten characters, in
# capitals, none of them invisible, and what was there kept unless the call
# deletes it. A negative end of a range to delete is the end of the text.
EDITS = [
    ("insertText(0, 'q', 100)", lambda e: e.insertText(0, "q", 100), "Q"),
    ("deleteText(-5, 2**31-1)", lambda e: e.deleteText(-5, BIG), ""),
    ("insertText(0, 'gufo', 2**31-1)", lambda e: e.insertText(0, "gufo", BIG), "GUFO"),
    ("insertText(2**31-1, 'x', 1)", lambda e: e.insertText(BIG, "x", 1), "GUFOX"),
    ("insertText(-7, 'ab', 2)", lambda e: e.insertText(-7, "ab", 2), "ABGUFOX"),
    ("insertText(1, 'zzzzzz', -3)", lambda e: e.insertText(1, "zzzzzz", -3), "ABGUFOX"),
    ("insertText(2, 'cdefghijkl', 10)", lambda e: e.insertText(2, "cdefghijkl", 10), "ABCDEGUFOX"),
    ("deleteText(2**31-1, 3)", lambda e: e.deleteText(BIG, 3), "ABCDEGUFOX"),
    ("deleteText(3, 2**31-1)", lambda e: e.deleteText(3, BIG), "ABC"),
    ("setTextContents('gu\\u200bfo')", lambda e: e.setTextContents("gu\u200bfo"), "GUFO"),
    ("setTextContents('\\u202eenoicorp')", lambda e: e.setTextContents("\u202eenoicorp"), "ENOICORP"),
    ("insertText(3, 'bac\\u00adche', 8)", lambda e: e.insertText(3, "bac\u00adche", 8), "ENOBAICORP"),
    ("deleteText(3, -1)", lambda e: e.deleteText(3, -1), "ENO"),
]


def scenario_boxes_take_only_what_they_admit(desktop, binary, findings):
    """EditableText calls with lengths and places far outside the text, and invisible characters."""
    with Program(desktop, binary, findings) as program:
        screen = open_window(program)
        box = screen.boxes[0]
        editable = box.queryEditableText()
        for call, edit, expected in EDITS:
            try:
                edit(editable)
            except Exception as error:  # the call itself may fail; what the box holds is what counts
                if program.process.poll() is not None:
                    raise Failure(f"{call} ended the program (code {program.process.returncode})") from None
                print(f"  {call} was refused: {error}")
            wait_for(lambda: holds(program.process.poll() is None and screen.text(box) == expected,
                                   f"{screen.text(box)!r}" if program.process.poll() is None
                                   else f"the program ended with code {program.process.returncode}"),
                     DEADLINE, f"Casella 1 to hold {expected!r} after {call}")
        # Still answering: a check scores the box as it shows.
        screen.press("check", game([""] * 14))


# AT-SPI counts places in characters: a character outside the Basic Multilingual
# Plane is one, and no call cuts it in two. Each call starts from the text given.
SMILE = "\U0001F600"
WHOLE_CHARACTERS = [
    ("", f"insertText(0, {SMILE!r}, 1)", lambda e: e.insertText(0, SMILE, 1), SMILE),
    (SMILE, "insertText(1, 'a', 1)", lambda e: e.insertText(1, "a", 1), SMILE + "A"),
    (SMILE + "B", "deleteText(1, 2)", lambda e: e.deleteText(1, 2), SMILE),
    (SMILE + "B", "deleteText(0, 1)", lambda e: e.deleteText(0, 1), "B"),
    ("B" + SMILE, "insertText(0, 'gufo' + smile + 'x', 5)",
     lambda e: e.insertText(0, "gufo" + SMILE + "x", 5), "GUFO" + SMILE + "B" + SMILE),
]


def scenario_characters_outside_the_basic_plane_stay_whole(desktop, binary, findings):
    """Places and lengths count characters, not UTF-16 units: an emoji is never cut into '?'."""
    with Program(desktop, binary, findings) as program:
        screen = open_window(program)
        box = screen.boxes[1]
        editable = box.queryEditableText()
        for before, call, edit, expected in WHOLE_CHARACTERS:
            editable.setTextContents(before)
            wait_for(lambda: holds(screen.text(box) == before, repr(screen.text(box))), DEADLINE,
                     f"Casella 2 to hold {before!r}")
            edit(editable)
            wait_for(lambda: holds(screen.text(box) == expected, repr(screen.text(box))), DEADLINE,
                     f"Casella 2 to hold {expected!r} after {call} on {before!r}")
        text = box.queryText()
        seen = (text.characterCount, text.getText(4, 5), text.getText(5, -1))
        if seen != (7, SMILE, "B" + SMILE):
            raise Failure(f"over AT-SPI Casella 2 holding {screen.text(box)!r} reads {seen}: "
                          f"expected 7 characters, {SMILE!r} at 4, {'B' + SMILE!r} from 5")


def scenario_boxes_read_like_text(desktop, binary, findings):
    """A screen reader reads a box's text, caret and words as the player typed them."""
    with Program(desktop, binary, findings) as program:
        screen = open_window(program)
        screen.type_answer(3, "pro cione")
        text = screen.boxes[2].queryText()
        seen = {
            "characters": text.characterCount,
            "text": text.getText(0, -1),
            "part": text.getText(4, 8),
            "caret": text.caretOffset,
            "word at 5": text.getTextAtOffset(5, screen.pyatspi.TEXT_BOUNDARY_WORD_START)[0],
        }
        expected = {"characters": 9, "text": "PRO CIONE", "part": "CION", "caret": 9, "word at 5": "CIONE"}
        if seen != expected:
            raise Failure(f"over AT-SPI Casella 3 reads {seen}, expected {expected}")


def scenario_every_score_is_announced(desktop, binary, findings):
    """The same score twice, and a restart to the score already shown, are announced each time."""
    with Announcements() as announcements, Program(desktop, binary, findings) as program:
        screen = open_window(program)
        score = screen.labels["score"]
        for press, score_after in (("check", "0"), ("check", "0"), ("restart", "0"), ("check", "0")):
            announcements.forget()
            screen.click(screen.buttons[press])
            announcements.wait_for_text(f"the score label after a click on {screen.name(screen.buttons[press])!r}",
                                        score, read_aloud(LABELS["score"], score_after))
        screen.type_answer(1, "gufo")
        for press, score_after in (("check", "1"), ("check", "1"), ("restart", "0")):
            announcements.forget()
            screen.click(screen.buttons[press])
            announcements.wait_for_text(f"the score label after a click on {screen.name(screen.buttons[press])!r}",
                                        score, read_aloud(LABELS["score"], score_after))


def scenario_pictures_places_and_reading_order(desktop, binary, findings):
    """The pictures are read by their scenes, each box by where it lies, and the
    window's parts from the title on, in the description's reading order."""
    import pyatspi
    with Program(desktop, binary, findings) as program:
        screen = open_window(program)
        for (box, word, spoken), accessible in zip(BOXES, screen.boxes):
            accessible.clear_cache()
            if accessible.description != PARTS[box]["accessibleDescription"]:
                raise Failure(f"{spoken} is described as {accessible.description!r}, "
                              f"expected {PARTS[box]['accessibleDescription']!r}")
            if word.lower() in accessible.description.lower():
                raise Failure(f"{spoken}'s description names its answer")
        pictures = [screen.name(c) for c in screen.controls if c.getRole() == pyatspi.ROLE_IMAGE]
        expected = [PARTS[name]["accessibleName"] for name in LAYOUT["readingOrder"] if PARTS[name]["class"] == "TImage"]
        if pictures != expected:
            raise Failure(f"the pictures read {pictures}, expected {expected}")
        # The window's own children, in the order a screen reader walks them.
        form = screen.boxes[0].parent
        read = [form.getChildAtIndex(i) for i in range(form.childCount)]
        names = [screen.name(child) for child in read]
        title = PARTS["Label3"]["caption"]
        if not names or names[0] != title:
            raise Failure(f"the window reads {names[:4]} first, expected the title {title!r}")
        score = read_aloud(LABELS["score"], PARTS[LABELS["score"]]["caption"])
        if score not in names or names.index(score) < names.index(title):
            raise Failure(f"the score {score!r} is not read after the title: {names}")
        for i, child in enumerate(read):
            if child.getIndexInParent() != i:
                raise Failure(f"{names[i]!r} is child {i} but says it is {child.getIndexInParent()}")


SCENARIOS = [scenario_boxes_take_only_what_they_admit, scenario_characters_outside_the_basic_plane_stay_whole,
             scenario_boxes_read_like_text, scenario_every_score_is_announced,
             scenario_pictures_places_and_reading_order]


if __name__ == "__main__":
    from harness import run_scenarios
    sys.exit(run_scenarios(SCENARIOS, SCREEN_SIZE, __doc__))
