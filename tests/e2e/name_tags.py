"""Whether each answer box hides the name tag printed under it, read from a
screenshot of the real window.

pictures/tags.csv gives each tag as a rectangle in the pixels of its page. The
two pages are stretched into their panes of the window, so a tag's place in the
window follows from its pane; at scale s every window unit is s device pixels
on the screen. Inside a covered tag's rectangle the screen shows only the box's
empty background: not one dark pixel of the tag's frame or lettering. The
signpost's tag lies under no box, so its rectangle must show dark lettering:
that tells the mapping lands on the tags at all.
"""

import math
import shutil
import subprocess

from harness import DEADLINE, TABLE, Failure, run_scenarios
from testkit.tags import DARK_LUMA, TAGS_CSV, read_tags, window_rect

# Each page ("left" for left.gif): its size in picture pixels and the pane it is stretched into.
PANES = TABLE.panes()

UNCOVERED_TAG = "signpost"


def screen_pixels(rect, origin, scale):
    """The screen pixels lying wholly inside a rectangle of window units: x range, y range."""
    left, top, right, bottom = (value * scale for value in rect)
    return (range(origin[0] + math.ceil(left), origin[0] + math.floor(right)),
            range(origin[1] + math.ceil(top), origin[1] + math.floor(bottom)))


class Shot:
    """A screenshot of the whole screen, pixel by pixel."""

    def __init__(self, desktop):
        try:
            done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=desktop.env,
                                  capture_output=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"ImageMagick's import did not take a screenshot in {DEADLINE:.0f} s") from None
        if done.returncode != 0:
            raise Failure(f"ImageMagick's import failed: {done.stderr.decode(errors='replace').strip()}")
        # Binary PPM: "P6", width, height, maximum value, each followed by white space, then RGB bytes.
        fields = done.stdout.split(maxsplit=4)
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure(f"import wrote no 8-bit binary PPM: it begins {done.stdout[:20]!r}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = fields[4]
        if len(self.data) != self.width * self.height * 3:
            raise Failure(f"the screenshot holds {len(self.data)} bytes for {self.width}x{self.height} pixels")

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])


def luma(rgb):
    red, green, blue = rgb
    return (299 * red + 587 * green + 114 * blue) // 1000


def uncovered_tags(desktop, origin, scale, boxes):
    """What the screen shows of the tags, as a list of faults (empty when every
    box hides its tag and the signpost's tag shows). origin: the client area's
    top left corner on the screen; boxes: box name ("Edit1") -> its place in
    window units, to sample its background beside the tag."""
    shot = Shot(desktop)
    faults = []
    tags = read_tags()
    if sorted(name for name, _, _ in tags) != sorted(list(boxes) + [UNCOVERED_TAG]):
        raise Failure(f"{TAGS_CSV} lists the tags {[name for name, _, _ in tags]}, "
                      f"expected one a box and the {UNCOVERED_TAG}")
    for name, page, rect in tags:
        try:
            where = window_rect(PANES, page, rect)
        except KeyError as error:
            raise Failure(error.args[0]) from None
        xs, ys = screen_pixels(where, origin, scale)
        if not xs or not ys or xs.stop > shot.width or ys.stop > shot.height:
            faults.append(f"the {name} tag maps to screen pixels x {xs}, y {ys}, not on the "
                          f"{shot.width}x{shot.height} screen")
            continue
        dark = [(x, y) for y in ys for x in xs if luma(shot.pixel(x, y)) < DARK_LUMA]
        if name == UNCOVERED_TAG:
            if not dark:
                faults.append(f"the {name} tag, under no box, shows no dark lettering in screen pixels "
                              f"x {xs.start}-{xs.stop - 1}, y {ys.start}-{ys.stop - 1}: the tags are not where "
                              f"they are looked for")
            continue
        # The box's own background, beside the tag: between the box's frame
        # (two units wide) and the tag's left edge.
        left, top, _, height = boxes[name]
        background = shot.pixel(origin[0] + int((left + 3) * scale), origin[1] + int((top + height / 2) * scale))
        other = [(x, y) for y in ys for x in xs if shot.pixel(x, y) != background]
        if dark or other:
            first = (dark or other)[0]
            faults.append(f"the {name} tag shows through its box: in screen pixels x {xs.start}-{xs.stop - 1}, "
                          f"y {ys.start}-{ys.stop - 1} {len(dark)} are dark and {len(other)} differ from the "
                          f"box's background {background}, e.g. {shot.pixel(*first)} at {first}")
    return faults


def run_with_screenshots(scenarios, screen_size, usage):
    """run_scenarios for scripts whose checks read screenshots: skipped (77)
    where ImageMagick's import, which takes them, is not installed."""
    if shutil.which("import") is None:
        print("SKIPPED: ImageMagick's import is not installed (Debian package imagemagick)")
        return 77
    return run_scenarios(scenarios, screen_size, usage)
