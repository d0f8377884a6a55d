#!/usr/bin/python3
"""At the fractional scale factors desktops often use (1.25 and 1.5), and at 3
(where the panes draw the pages' drawings at full resolution), the whole layout
scales with the pages: a screenshot shows each answer box still hiding its
name tag. (Scale 1 and 2 are checked during the keyboard game.)

Usage: E2E_PROGRAM=PATH-TO-FRONDIVIA E2E_LAYOUT=PATH-TO-LAYOUT-TABLE scaled_tags.py
Exit status: 0 when every scenario passed, 1 otherwise, 77 when ImageMagick's
import (for the screenshot) is not installed.
"""

import sys

from harness import BOXES, DEADLINE, Program, holds, open_window, place, wait_for
from name_tags import run_with_screenshots, uncovered_tags

# Room for the maximized window at scale 3: 633x454 window units are 1899x1362 pixels.
SCREEN_SIZE = (2048, 1536)


def boxes_cover_tags(desktop, binary, findings, scale):
    with Program(desktop, binary, findings, scale=scale) as program:
        open_window(program)
        client = program.client_rect()
        boxes = {name: place(name) for name, _, _ in BOXES}

        # Until the window has painted its first frame the screen shows nothing
        # of it: look again until it does, and report what the last look showed.
        def covered():
            faults = uncovered_tags(desktop, client[:2], scale, boxes)
            return holds(not faults, "; ".join(faults))

        wait_for(covered, DEADLINE, f"each box to hide its tag at scale {scale}")


def scenario_boxes_cover_tags_at_scale_1_25(desktop, binary, findings):
    boxes_cover_tags(desktop, binary, findings, scale=1.25)


def scenario_boxes_cover_tags_at_scale_1_5(desktop, binary, findings):
    boxes_cover_tags(desktop, binary, findings, scale=1.5)


def scenario_boxes_cover_tags_at_scale_3(desktop, binary, findings):
    boxes_cover_tags(desktop, binary, findings, scale=3)


SCENARIOS = [scenario_boxes_cover_tags_at_scale_1_25, scenario_boxes_cover_tags_at_scale_1_5,
             scenario_boxes_cover_tags_at_scale_3]


if __name__ == "__main__":
    sys.exit(run_with_screenshots(SCENARIOS, SCREEN_SIZE, __doc__))
