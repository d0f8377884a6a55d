"""The window's layout table, which the build writes from the window's
description (buildtools/layout_table.cpp; buildtools/Unit1-layout.json in the
build folder): every part's place, texts and picture, the answer key and the
tab order. Read once per process."""

import functools
import json
import os


class Layout:
    def __init__(self, table):
        self.table = table
        self.form = table["form"]
        self.parts = {part["name"]: part for part in table["controls"]}
        self.answer_key = table["answerKey"]
        self.tab_order = table["tabOrder"]

    def place(self, name):
        """A part's place (left, top, width, height) in the window's client area."""
        part = self.parts[name]
        return (part["left"], part["top"], part["width"], part["height"])

    def centre(self, name):
        left, top, width, height = self.place(name)
        return (left + width // 2, top + height // 2)

    def accessible_name(self, name):
        """What a screen reader calls a part: its accessible name, or its caption."""
        part = self.parts[name]
        return part["accessibleName"] or part.get("caption", "")

    def panes(self):
        """Each page shown ("left" for left.gif): its size in picture pixels and the
        pane (left, top, width, height) it is stretched into, in window units."""
        return {os.path.splitext(part["picture"]["file"])[0]: (
            (part["picture"]["width"], part["picture"]["height"]), self.place(name))
            for name, part in self.parts.items() if part.get("picture") and part["picture"]["file"]}


@functools.lru_cache(maxsize=None)
def read_layout(path):
    with open(path, encoding="utf-8") as table:
        return Layout(json.load(table))


def from_environment(variable):
    """The layout table the environment variable names; fails saying what it must name."""
    path = os.environ.get(variable)
    if not path:
        raise SystemExit(f"{variable} must name the window's layout table, which the build writes "
                         "(buildtools/Unit1-layout.json in the build folder)")
    return read_layout(os.path.abspath(path))


if __name__ == "__main__":  # for shell scripts: the centre of each part named, "X Y" a line
    import sys
    for name in sys.argv[2:]:
        print(*read_layout(sys.argv[1]).centre(name))
