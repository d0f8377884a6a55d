#!/usr/bin/python3
"""The web page's picture panes in a browser engine (engines.py), served over
HTTP and opened from disk: at one device pixel per CSS pixel every pane pixel shows the
picture pixel the described mapping picks (integer division); above that the
pane shows the picture's drawing at the screen's resolution, the same scene
as the GIF and sharper than the GIF stretched; each box hides its name tag at
device pixel ratios 1.25 and 3 too (1, 1.5 and 2 are in page_test.py); and
the page, drawings and all, stays within 350 KB.

  FRONDIVIA_BROWSER=chromium|firefox|webkit pictures_test.py PAGE LAYOUT_TABLE

Device pixel ratios other than 1 are set only in engines that can (needs()).
Exits 77 (skipped) when the page has not been built or the engine is missing.
"""

import functools
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gif  # noqa: E402
import page_test as page  # noqa: E402  (its browser, server, layout and screenshot helpers)
from page_test import needs  # noqa: E402
from testkit.wait import wait_for  # noqa: E402


@functools.lru_cache(maxsize=None)
def picture(name):
    with open(os.path.join(page.SOURCE, "pictures", name), "rb") as f:
        return gif.Image(f.read())


def panes():
    """Each pane: its part's place (left, top, width, height) and its GIF, left pane first."""
    found = [(page.PLACES[name], picture(part["picture"]["file"])) for name, part in page.PARTS.items()
             if part["class"] == "TImage"]
    return sorted(found, key=lambda pane: pane[0][0])


def described_pixels():
    """Window point -> the picture pixel the description maps it to, for every
    window point of a pane; where the panes overlap, the right pane (painted
    later) shows."""
    pixels = {}
    for (left, top, width, height), image in panes():
        for y in range(top, top + height):
            row = image.pixels[(y - top) * image.height // height]
            for x in range(left, left + width):
                pixels[(x, y)] = row[(x - left) * image.width // width]
    return pixels


def mean_difference(shot, expected):
    total = sum(abs(a - b) for (x, y), want in expected.items() for a, b in zip(shot.pixel(x, y)[:3], want))
    return total / (3 * len(expected))


def edge_strength(shot, rect):
    """The mean square of the grey difference of horizontal neighbours: edges
    spread over more pixels (a stretched picture) make it smaller."""
    left, top, right, bottom = rect
    total = count = 0
    for y in range(top, bottom):
        grey = [sum(shot.pixel(x, y)[:3]) / 3 for x in range(left, right)]
        total += sum((a - b) ** 2 for a, b in zip(grey, grey[1:]))
        count += len(grey) - 1
    return total / count


# Shows the pictures alone: every other part of the window hidden.
PICTURES_ALONE = ("document.querySelectorAll('.vcl-form > :not(.vcl-image)').forEach(function (part) {"
                  "part.style.visibility = 'hidden'; });")


def show_only(selector):
    """A script that shows, in every pane, only the element the selector picks."""
    return ("var style = document.createElement('style'); style.textContent = "
            f"'.vcl-image > * {{ display: none !important; }} .vcl-image > {selector} {{ display: block !important; }}';"
            "document.head.appendChild(style);")


class PictureChecks(page.PageDriver):
    def at_ratio(self, ratio):
        self.engine.set_viewport(800, 600, ratio)
        self.load()
        # The panes' canvases are painted once the window answers.
        wait_for(lambda: self.d.execute_script("return document.querySelectorAll('.vcl-exact.vcl-mapped').length")
                 == 2, 10, "both panes' canvases painted")
        self.d.execute_script(PICTURES_ALONE)
        self.frames_drawn()

    def frames_drawn(self):
        """Until two more frames are drawn: WebKit's screenshot may otherwise show
        the frame before the panes' canvases."""
        self.d.execute_async_script("var done = arguments[arguments.length - 1];"
                                    "requestAnimationFrame(function () { requestAnimationFrame(function () {"
                                    "  done(); }); });")

    def shown_in_panes(self):
        """Which element each pane shows: its class names."""
        return self.d.execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('.vcl-image'), function (pane) {"
            "  return Array.prototype.filter.call(pane.children, function (e) {"
            "    return getComputedStyle(e).display !== 'none'; }).map(function (e) { return e.className; }); });")

    def test_every_pane_pixel_shows_the_picture_pixel_the_mapping_picks(self):
        self.at_ratio(1)
        shot = self.screenshot(1)
        expected = described_pixels()
        wrong = [(x, y) for (x, y), want in expected.items() if shot.pixel(x, y)[:3] != want]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} of {len(expected)} pane pixels "
                                        f"({100 * len(wrong) / len(expected):.1f} %) show another picture pixel")
        self.assertEqual(self.shown_in_panes(), [["vcl-exact vcl-mapped"]] * 2)
        # A browser reads an SVG image on the page's own thread as soon as it
        # has its URL: the drawings, never shown here, are never given one.
        self.assertEqual(self.d.execute_script(
            "return Array.prototype.filter.call(document.images, function (img) {"
            "  return img.src && img.getAttribute('data-vcl-class') === 'TSVGImage'; }).length;"), 0)

    def test_drawing_shows_the_scene_of_the_picture(self):
        self.at_ratio(1)
        self.d.execute_script(show_only(".vcl-drawing"))
        # Never shown at this ratio until now, the drawings are read only now.
        wait_for(lambda: self.d.execute_script(
            "return Array.prototype.every.call(document.querySelectorAll('.vcl-drawing'), function (img) {"
            "  return img.getAttribute('src') && img.complete && img.naturalWidth > 0; });"), 10,
            "the drawings shown to be read")
        self.frames_drawn()
        drawn = self.screenshot(1)
        expected = described_pixels()
        same = mean_difference(drawn, expected)
        print(f"drawing against the GIF: mean difference {same:.1f}", file=sys.stderr)
        self.assertLess(same, 12, "the drawing and the GIF show one scene")
        # The measure tells scenes apart: the drawing against the right page moved by one pane.
        width = panes()[0][0][2]
        moved = {(x, y): want for (x, y), want in expected.items() if (x + width, y) in expected}
        shifted = {(x, y): expected[(x + width, y)] for (x, y) in moved}
        other = mean_difference(drawn, shifted)
        print(f"against another part of the scene: {other:.1f}", file=sys.stderr)
        self.assertGreater(other, 20)

    @needs("pixel-ratio")
    def test_above_ratio_1_the_drawing_shows_at_the_screens_resolution(self):
        ratio = 2
        self.at_ratio(ratio)
        self.assertEqual(self.shown_in_panes(), [["vcl-picture vcl-drawing vcl-stretch"]] * 2)
        sharp = self.screenshot(ratio)
        self.d.execute_script(show_only(".vcl-gif"))
        stretched = self.screenshot(ratio)
        for (left, top, width, height), _ in panes():
            rect = (left * ratio, top * ratio, (left + width) * ratio, (top + height) * ratio)
            with self.subTest(pane=left):
                self.assertGreater(edge_strength(sharp, rect), 1.3 * edge_strength(stretched, rect),
                                   "sharper than the GIF stretched")

    @needs("pixel-ratio")
    def test_each_box_hides_its_tag_at_pixel_ratio_1_25(self):
        self.check_tags_hidden(1.25)

    @needs("pixel-ratio")
    def test_each_box_hides_its_tag_at_pixel_ratio_3(self):
        self.check_tags_hidden(3)


class PageSize(unittest.TestCase):
    def test_the_page_with_its_pictures_and_drawings_stays_within_350_kb(self):
        self.assertLessEqual(os.path.getsize(page.PAGE), 350 * 1000)


class OverHttp(PictureChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = page.Server(os.path.dirname(page.PAGE))
        cls.url = cls.server.url(os.path.basename(page.PAGE))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()


class FromDisk(PictureChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.url = "file://" + page.PAGE


if __name__ == "__main__":
    sys.exit(page.main())
