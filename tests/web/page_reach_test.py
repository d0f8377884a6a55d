#!/usr/bin/python3
"""Whom the web page reaches, in a browser engine (engines.py): phones in
portrait, browsers that cannot run the program, browser zoom and a minimum font
size, printing, the page's icon and description, and what a screen reader reads
(the pictures, where each box lies, the score out of 14, the title first).

  FRONDIVIA_BROWSER=chromium|firefox|webkit page_reach_test.py PAGE LAYOUT_TABLE

A case that needs the browser set up otherwise (a zoom level, a minimum font
size, no WebAssembly) starts one of its own; what an engine cannot be set up to
do is marked with needs() and skipped there, saying why. Exits 77 (skipped) when
the page has not been built or the engine is missing.
"""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
import page_test  # noqa: E402
from page_test import LAYOUT, PAGE, Browser, By, PageDriver, Server, draws_frames, held_copy, needs  # noqa: E402

if LAYOUT:
    PARTS = {part["name"]: part for part in LAYOUT["controls"]}
    WORDS = [row["word"] for row in LAYOUT["answerKey"]]
    BOXES = [row["box"] for row in LAYOUT["answerKey"]]
    FORM = (LAYOUT["form"]["width"], LAYOUT["form"]["height"])


class Reach(PageDriver):
    """The page served over HTTP from 127.0.0.1, in the tests' browser or in one
    set up for a case (own_browser)."""

    server = None

    @classmethod
    def setUpClass(cls):
        Reach.server = Reach.server or Server(os.path.dirname(PAGE))
        cls.url = Reach.server.url(os.path.basename(PAGE))

    def setUp(self):
        self.d = Browser.driver
        self.engine = Browser.engine
        self.engine.reset()

    def own_browser(self, **settings):
        """A browser of the same engine set up so for this case, used from here on."""
        engine = engines.chosen().configure(**settings)
        self.addCleanup(engine.stop)
        engine.start()
        self.engine, self.d = engine, engine.driver

    def open(self, url=None):
        self.d.get(url or self.url)
        self.engine.loaded()
        self.wait_started()
        return self

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def part(self, name):
        return self.d.find_element(By.CSS_SELECTOR, f'.vcl-form [data-vcl-name="{name}"]')

    def viewport_rect(self, name):
        """left, top, right, bottom of a part in the viewport, in CSS pixels."""
        return self.js("var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]",
                       self.part(name))

    def viewport(self):
        return self.js("return [document.documentElement.clientWidth, document.documentElement.clientHeight]")

    def scale(self):
        """How large the window is drawn against its described size."""
        return self.js("return document.querySelector('.vcl-form:not([hidden])').getBoundingClientRect().width") / \
            FORM[0]

    def ax_nodes(self):
        """The page's accessibility tree as Chromium gives it to screen readers, in reading order."""
        self.d.execute_cdp_cmd("Accessibility.enable", {})
        nodes = self.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {node["nodeId"]: node for node in nodes}
        ordered, pending = [], [node for node in nodes if not node.get("parentId")]
        while pending:  # depth first, children in their order
            node = pending.pop(0)
            ordered.append(node)
            pending[:0] = [by_id[child] for child in node.get("childIds", []) if child in by_id]
        return [node for node in ordered if not node.get("ignored")]


def ax_value(node, key):
    return (node.get(key) or {}).get("value", "")


class Phones(Reach, unittest.TestCase):
    """A phone's browser widens the page around a window wider than it: the window
    is fitted to the screen's width all the same, every part on the screen."""

    @needs("mobile")
    def test_portrait_fits_the_whole_window(self):
        for width, height in ((390, 844), (360, 640)):
            with self.subTest(viewport=f"{width}x{height}"):
                self.engine.emulate_phone(width, height)
                self.open()
                viewport = self.viewport()
                self.assertEqual(viewport[0], width)
                self.assertAlmostEqual(self.scale(), width / FORM[0], places=2)
                for name in BOXES + ["Label1", "Label2", "Button2", "Button3"]:
                    left, top, right, bottom = self.viewport_rect(name)
                    self.assertTrue(0 <= left and right <= viewport[0] + 0.5 and 0 <= top and
                                    bottom <= viewport[1] + 0.5, f"{name} at {[left, top, right, bottom]} is on "
                                    f"the {viewport} screen")


class OldBrowsers(Reach, unittest.TestCase):
    """A browser without what the program needs says so, in Italian, and shows no
    window that looks playable."""

    def check_message(self, url, why):
        self.d.get(url)
        message = self.d.find_element(By.ID, "vcl-unsupported")
        deadline = time.monotonic() + 5
        while not message.is_displayed() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(message.is_displayed(), why)
        text = message.text
        for needed in ("non può funzionare in questo browser", "Firefox", "113", "Safari", "16.4", "Chrome"):
            self.assertIn(needed, text, why)
        self.assertEqual(message.get_attribute("role"), "alert")
        time.sleep(0.5)  # whatever the program would do once loaded
        self.assertEqual(self.js("return Array.prototype.filter.call(document.querySelectorAll('.vcl-form'), "
                                 "function (f) { return f.getClientRects().length > 0; }).length"), 0,
                         f"{why}: no window shown")
        self.assertFalse(self.js("return document.documentElement.hasAttribute('data-vcl-ready')"))
        self.assertFalse(self.d.find_element(By.ID, "vcl-failed").is_displayed(), "no technical line")
        self.assertTrue(draws_frames(self.d), f"{why}: the message is drawn")
        heading = self.js("return document.querySelector('#vcl-unsupported h1').textContent")
        if self.engine.can("accessibility-tree"):
            # A screen reader gets it: the heading and each line are in the accessibility tree.
            self.assertIn(heading, [ax_value(node, "name") for node in self.ax_nodes()])
        else:
            self.assertIn(heading, text)
        # All of it can be reached on a small landscape screen: the page scrolls.
        self.engine.set_viewport(844, 390)
        last = self.d.find_element(By.CSS_SELECTOR, "#vcl-unsupported p:last-of-type")
        self.js("arguments[0].scrollIntoView(false)", last)
        bottom = self.js("return arguments[0].getBoundingClientRect().bottom", last)
        self.assertLessEqual(bottom, 390, f"{why}: the end of the message scrolls into view")
        self.assertNotEqual(self.js("return getComputedStyle(document.documentElement).overflowY"), "hidden")

    def test_without_decompression_streams_or_webassembly(self):
        for missing in ("DecompressionStream", "WebAssembly"):
            with self.subTest(missing=missing):
                self.check_message(held_copy(self.url, f"delete window.{missing};"), f"without {missing}")

    @needs("no-webassembly")
    def test_browser_without_webassembly(self):
        self.own_browser(webassembly=False)
        self.check_message(self.url, "WebAssembly switched off")


class LaterStarts(Reach, unittest.TestCase):
    """The page compiles the program and makes its font as it is read. A browser
    that does either later (one that compiles no large WebAssembly on the
    page's own thread, as Chrome before 115; one that makes a face from its
    bytes after the page's scripts run) still starts the program, which then
    lays its window out in the page's font and answers."""

    LATER = {
        "compiled off the page's own thread":
            "WebAssembly.Module = function () { throw new RangeError('too large for the main thread'); };",
        # A face made from a data URL loads only when asked, after the scripts.
        "font made later":
            "var Made = FontFace; window.FontFace = function (family, bytes, descriptors) {"
            "  var text = '';"
            "  for (var i = 0; i < bytes.length; i += 8192)"
            "    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));"
            "  return new Made(family, 'url(data:font/woff2;base64,' + btoa(text) + ')', descriptors); };",
    }

    def widths(self):
        """The widths of the labels the program sizes to their text, as it measured it."""
        return [self.js("return arguments[0].getBoundingClientRect().width", self.part(name))
                for name in ("Label3", "Label7")]

    def test_window_starts_and_answers(self):
        self.open()
        measured = self.widths()
        for why, script in self.LATER.items():
            with self.subTest(why):
                self.open(held_copy(self.url, script))
                self.assertEqual(self.js("return document.getElementById('vcl-unsupported').hidden"), True)
                self.assertEqual(self.widths(), measured, "text measured in the page's own font")
                self.d.switch_to.active_element.send_keys("a")
                self.assertEqual(self.part("Edit1").get_attribute("value"), "A")


class FirstFrame(Reach, unittest.TestCase):
    """On a slow computer too, the first frame the page draws is its window's:
    none of the page without it, which would cost a frame's work first."""

    # Notes when the page's first frame is drawn, asked for before anything of its own runs.
    FIRST_FRAME = ("requestAnimationFrame(function () {"
                   "  document.documentElement.setAttribute('data-first-frame', performance.now()); });")

    @needs("held-frames")
    def test_first_frame_is_the_windows(self):
        # Slowed, the browser parts the page's reading into many tasks, with a
        # chance to draw between any two (6 times slower, only now and then).
        self.d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 40})
        self.addCleanup(self.d.execute_cdp_cmd, "Emulation.setCPUThrottlingRate", {"rate": 1})
        self.open(held_copy(self.url, self.FIRST_FRAME))
        first = float(self.js("return document.documentElement.getAttribute('data-first-frame')"))
        shown = self.js("return performance.getEntriesByName('vcl-shown')[0].startTime")
        self.assertGreaterEqual(first, shown, "the first frame comes after the window is shown")


class Zoom(Reach, unittest.TestCase):
    """Browser zoom enlarges the window, up to 200 % and beyond, and the page
    scrolls to every part of it."""

    @needs("zoom")
    def test_zoom_enlarges_and_scrolls(self):
        for percent in (150, 200, 300):
            with self.subTest(zoom=percent):
                if percent > 169 and "zoom-shrinks-screen" in self.engine.quirks:
                    self.skipTest(self.engine.quirks["zoom-shrinks-screen"])
                self.own_browser(zoom=percent)
                self.open()
                self.assertAlmostEqual(self.js("return devicePixelRatio"), percent / 100, places=2)
                self.assertAlmostEqual(self.scale(), 1, places=3, msg="drawn at its size in zoomed pixels")
                viewport = self.viewport()
                self.assertLess(viewport[0], FORM[0] + 1 if percent >= 200 else 10 ** 6)
                button = self.part("Button2")  # bottom right
                self.js("arguments[0].scrollIntoView(false)", button)
                left, top, right, bottom = self.viewport_rect("Button2")
                self.assertTrue(right <= viewport[0] + 0.5 and bottom <= viewport[1] + 0.5,
                                f"'Ricomincia' scrolled into the {viewport} view: {[left, top, right, bottom]}")


class MinimumFontSize(Reach, unittest.TestCase):
    """A reader's minimum font size enlarges the whole window with its text: the
    word list stays in its frame above the score, and a box shows ten letters."""

    @needs("minimum-font-size")
    def test_layout_holds(self):
        for size in (16, 20):
            with self.subTest(minimum=size):
                self.own_browser(minimum_font_size=size)
                self.open()
                words, frame = self.viewport_rect("Label7"), self.viewport_rect("Bevel5")
                score = self.viewport_rect("Label1")
                self.assertLessEqual(words[2], frame[2] + 1, "the word list ends within its frame")
                self.assertLessEqual(words[3], score[1] + 1, "the word list ends above the score")
                box = self.part("Edit11")
                box.click()
                box.send_keys("scoiattolo")
                self.assertEqual(box.get_attribute("value"), "SCOIATTOLO")
                self.assertLessEqual(self.js("return arguments[0].scrollWidth - arguments[0].clientWidth", box), 0,
                                     "the whole word shows in its box")
                smallest = self.js("return Math.min.apply(null, Array.prototype.map.call(document.querySelectorAll("
                                   "'.vcl-form:not([hidden]) .vcl-label, .vcl-form:not([hidden]) input, "
                                   ".vcl-form:not([hidden]) button'), function (e) { "
                                   "return parseFloat(getComputedStyle(e).fontSize); }))")
                self.assertGreaterEqual(smallest, size - 0.01, "no text is drawn smaller than the minimum")


class Served(Reach, unittest.TestCase):
    """Over HTTP: the page asks for nothing but itself, and prints at its size."""

    def test_page_carries_its_icon_and_says_what_it_is(self):
        del Reach.server.requests[:]
        if self.engine.can("console"):
            self.engine.console_errors()  # what earlier pages logged
        self.open()
        time.sleep(0.5)
        self.assertEqual([path for path in Reach.server.requests if not path.endswith(os.path.basename(PAGE))], [],
                         "no request but the page")
        if self.engine.can("console"):
            self.assertEqual(self.engine.console_errors(), [])
        icons = self.js("return Array.prototype.map.call(document.querySelectorAll('link[rel~=icon]'), "
                        "function (l) { return l.href.slice(0, 30); })")
        self.assertTrue(icons and all(href.startswith("data:image/") for href in icons), icons)
        self.assertGreater(len(self.js("return document.querySelector('meta[name=description]').content")), 50)
        self.assertEqual(self.js("return document.documentElement.lang"), "it")

    @needs("small-screen")
    @needs("print-media")
    def test_prints_at_the_described_size(self):
        self.engine.set_viewport(400, 300, screen=(400, 300))
        self.open()
        self.assertLess(self.scale(), 0.9, "fitted to the small window on screen")
        self.engine.emulate_media("print")
        self.addCleanup(self.engine.emulate_media, None)
        self.assertAlmostEqual(self.scale(), 1, places=3)
        self.assertEqual(self.js("return getComputedStyle(document.documentElement).overflow"), "visible")


class ScaledText(Reach, unittest.TestCase):
    """A window scaled down to a small screen shows the described window, scaled:
    the letters of the word list where the window at its size places them,
    shrunk (WebKit once drew each glyph of scaled text at its own rounded pixel,
    and letters drifted apart: "PICC HIO", "PORCO SPINO")."""

    SCREEN = (500, 286)  # the window scaled to 0.63

    @needs("screen-size")
    def test_scaled_words_are_the_words_shrunk(self):
        self.own_browser(screen=self.SCREEN)
        self.engine.set_viewport(*self.SCREEN, screen=self.SCREEN)
        self.open()
        scale = self.scale()
        self.assertAlmostEqual(scale, self.SCREEN[1] / FORM[1], places=2)
        label = self.part("Label7")
        scaled = self.engine.screenshot(*self.SCREEN)
        origin = self.js("var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]",
                         label)
        # The same label at its described size: the window unscaled, moved so
        # that the label lies at the viewport's top left.
        self.js("var f = document.querySelector('.vcl-form:not([hidden])'), l = arguments[0];"
                "f.classList.remove('vcl-scaled');"
                "f.style.transform = 'translate(' + -l.offsetLeft + 'px, ' + -l.offsetTop + 'px)';", label)
        whole = self.js("var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]",
                        label)
        full = self.engine.screenshot(*self.SCREEN)
        # Each pixel of the scaled label against the area it covers of the full
        # one: how dark each column of each line is, in both.
        left, top, right, bottom = (int(v) for v in origin)
        middle = (top + bottom) // 2
        lines = {"first": range(top + 1, middle), "second": range(middle, bottom - 1)}
        likeness = {}
        for line, rows in lines.items():
            drawn, shrunk = [], []
            for x in range(left + 1, right - 1):
                drawn.append(sum(255 - sum(scaled.pixel(x, y)[:3]) / 3 for y in rows))
                shrunk.append(sum(255 - self.covered(full, whole, origin, scale, x, y) for y in rows))
            likeness[line] = correlation(drawn, shrunk)
        print(f"{self.engine.name}: the scaled word list's columns against the whole one's shrunk: {likeness}",
              file=sys.stderr)
        # Drawn glyph by glyph at rounded places, WebKit's correlated 0.50;
        # drawn as the window shrunk, 0.84 and more (Chromium, Firefox 0.96).
        self.assertGreater(min(likeness.values()), 0.75, "letters placed as the whole window places them")

    @staticmethod
    def covered(full, whole, origin, scale, x, y):
        """The mean grey of the full-size screenshot over the area that the
        scaled pixel (x, y) covers."""
        x0, y0 = whole[0] + (x - origin[0]) / scale, whole[1] + (y - origin[1]) / scale
        x1, y1 = x0 + 1 / scale, y0 + 1 / scale
        area = value = 0.0
        for yy in range(int(y0), int(y1) + 1):
            for xx in range(int(x0), int(x1) + 1):
                weight = max(0.0, min(x1, xx + 1) - max(x0, xx)) * max(0.0, min(y1, yy + 1) - max(y0, yy))
                if weight and 0 <= xx < full.width and 0 <= yy < full.height:
                    value += weight * sum(full.pixel(xx, yy)[:3]) / 3
                    area += weight
        return value / area if area else 255


def correlation(a, b):
    """Pearson's correlation of two equally long lists."""
    mean_a, mean_b = sum(a) / len(a), sum(b) / len(b)
    cov = sum((p - mean_a) * (q - mean_b) for p, q in zip(a, b))
    spread = (sum((p - mean_a) ** 2 for p in a) * sum((q - mean_b) ** 2 for q in b)) ** 0.5
    return cov / spread if spread else 0.0


class ScreenReaders(Reach, unittest.TestCase):
    """What a screen reader reads of the window: each picture's scene (never the
    answers), where each box lies, the score out of 14, and the title first."""

    def setUp(self):
        super().setUp()
        self.open()

    def test_pictures_tell_the_scene_not_the_answers(self):
        for name in ("Image1", "Image2"):
            with self.subTest(picture=name):
                described = PARTS[name]["accessibleName"]
                self.assertGreater(len(described), 80, "a description of the scene")
                for word in WORDS:
                    self.assertIsNone(re.search(rf"\b{word}\b", described, re.I), f"{name} names {word}")
                pane = self.part(name)
                self.assertIn(pane.aria_role, ("img", "image"))
                self.assertEqual(pane.get_attribute("aria-label"), described)
                self.assertTrue(pane.accessible_name.startswith(described[:40]), pane.accessible_name)

    def test_each_box_says_where_it_lies(self):
        tree = self.engine.can("accessibility-tree")
        if tree:
            nodes = {ax_value(node, "name"): node for node in self.ax_nodes() if ax_value(node, "role") == "textbox"}
        descriptions = set()
        for number, box in enumerate(BOXES, 1):
            with self.subTest(box=box):
                described = PARTS[box]["accessibleDescription"]
                self.assertRegex(described, r"^pagina (sinistra|destra), ")
                self.assertEqual(described.startswith("pagina sinistra"), PARTS[box]["left"] < 288,
                                 "the page it lies on")
                for word in WORDS:
                    self.assertIsNone(re.search(rf"\b{word}\b", described, re.I), f"{box} names {word}")
                if tree:
                    self.assertEqual(ax_value(nodes[f"Casella {number}"], "description"), described)
                else:  # what the box gives screen readers as its description
                    self.assertEqual(self.js(
                        "var b = arguments[0], by = b.getAttribute('aria-describedby');"
                        "return by ? by.split(' ').map(function (id) {"
                        "  return document.getElementById(id).textContent; }).join(' ') "
                        ": b.getAttribute('aria-description')", self.part(box)), described)
                descriptions.add(described)
        self.assertEqual(len(descriptions), len(BOXES), "no two boxes described alike")

    def test_score_is_announced_out_of_14(self):
        live = self.d.find_element(By.CSS_SELECTOR, '[data-vcl-name="Label1"] [aria-live]')
        self.part("Edit1").send_keys("gufo")
        self.d.find_element(By.XPATH, "//button[.='Verifica']").click()
        self.assertEqual(live.get_attribute("textContent"), "1 su 14")
        self.assertEqual(self.js("var e = arguments[0]; return (e.querySelector('[aria-hidden]') || e)"
                                 ".textContent", self.part("Label1")), "1", "the label still shows 1")

    @needs("accessibility-tree")
    def test_title_is_read_before_the_score(self):
        names = [ax_value(node, "name") for node in self.ax_nodes()
                 if ax_value(node, "role") in ("StaticText", "image", "textbox", "button")]
        title = PARTS["Label3"]["caption"]
        self.assertIn(title, names)
        self.assertLess(names.index(title), names.index("0 su 14"))
        self.assertLess(names.index(title), min(i for i, n in enumerate(names) if n.startswith("Pagina")),
                        "the title first, then the pictures")


def main():
    try:
        return page_test.main()
    finally:
        if Reach.server:
            Reach.server.stop()


if __name__ == "__main__":
    sys.exit(main())
