"""The name tags printed under the answer boxes, as pictures/tags.csv gives them
(make-gifs writes it from the drawings), and where they land in the window."""

import csv
import os

TAGS_CSV = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pictures", "tags.csv")

# A pixel this dark or darker is lettering or a tag's frame: the box's
# background and the tag's white card are far lighter.
DARK_LUMA = 128


def read_tags():
    """(name, page, (left, top, right, bottom) in picture pixels) of each tag."""
    with open(TAGS_CSV, newline="") as table:
        return [(row["tag"], row["page"], tuple(int(row[k]) for k in ("left", "top", "right", "bottom")))
                for row in csv.DictReader(table)]


def window_rect(panes, page, rect):
    """A rectangle of a page in window units (fractions kept): left, top, right, bottom.
    panes is Layout.panes(): each page's size and the pane it is stretched into."""
    if page not in panes:
        raise KeyError(f"no pane of the window shows the page {page!r} of tags.csv; the panes show {sorted(panes)}")
    (picture_width, picture_height), (pane_x, pane_y, pane_width, pane_height) = panes[page]
    left, top, right, bottom = rect
    return (pane_x + left * pane_width / picture_width, pane_y + top * pane_height / picture_height,
            pane_x + right * pane_width / picture_width, pane_y + bottom * pane_height / picture_height)
