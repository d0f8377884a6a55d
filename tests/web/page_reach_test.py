#!/usr/bin/python3
"""Whom the web page reaches, in headless Chromium: phones in portrait, browsers
that cannot run the program, browser zoom and a minimum font size, printing, the
page's icon and description, and what a screen reader reads (the pictures, where
each box lies, the score out of 14, the title first).

  page_reach_test.py PAGE LAYOUT_TABLE

Each case starts a browser of its own where it needs one set up otherwise (a
zoom level, a minimum font size, JavaScript without WebAssembly). Exits 77
(skipped) when the page has not been built or Chromium, its driver or Selenium
is not installed.
"""

import math
import os
import re
import shutil
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page_test import CHROMEDRIVER, LAYOUT, PAGE, SKIP, Server, webdriver  # noqa: E402

if webdriver:
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By

if LAYOUT:
    PARTS = {part["name"]: part for part in LAYOUT["controls"]}
    WORDS = [row["word"] for row in LAYOUT["answerKey"]]
    BOXES = [row["box"] for row in LAYOUT["answerKey"]]
    FORM = (LAYOUT["form"]["width"], LAYOUT["form"]["height"])


def chromium(window=(1000, 800), flags=(), prefs=None):
    options = Options()
    for argument in ("--headless=new", "--no-sandbox", f"--window-size={window[0]},{window[1]}",
                     "--force-device-scale-factor=1", "--disable-gpu", "--lang=it") + tuple(flags):
        options.add_argument(argument)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if prefs:
        options.add_experimental_option("prefs", prefs)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_script_timeout(20)
    return driver


def zoom_prefs(percent):
    # Chromium keeps a zoom level: log base 1.2 of the factor.
    return {"partition": {"default_zoom_level": {"x": math.log(percent / 100) / math.log(1.2)}}}


class Page:
    """One browser on the page, served over HTTP from 127.0.0.1."""

    server = None

    def __init__(self, test, driver):
        self.test = test
        self.d = driver
        test.addCleanup(driver.quit)

    def open(self, started=True):
        self.d.get(Page.server.url(os.path.basename(PAGE)))
        if started:
            self.wait_started()
        return self

    def wait_started(self):
        deadline = time.monotonic() + 20
        while not self.d.execute_script("return document.documentElement.hasAttribute('data-vcl-ready')"):
            if time.monotonic() > deadline:
                self.test.fail("the program did not show its window within 20 s")
            time.sleep(0.02)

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


class Phones(unittest.TestCase):
    """A phone's browser widens the page around a window wider than it: the window
    is fitted to the screen's width all the same, every part on the screen."""

    def test_portrait_fits_the_whole_window(self):
        page = Page(self, chromium())
        for width, height in ((390, 844), (360, 640)):
            with self.subTest(viewport=f"{width}x{height}"):
                page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
                page.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
                page.open()
                viewport = page.viewport()
                self.assertEqual(viewport[0], width)
                self.assertAlmostEqual(page.scale(), width / FORM[0], places=2)
                for name in BOXES + ["Label1", "Label2", "Button2", "Button3"]:
                    left, top, right, bottom = page.viewport_rect(name)
                    self.assertTrue(0 <= left and right <= viewport[0] + 0.5 and 0 <= top and
                                    bottom <= viewport[1] + 0.5, f"{name} at {[left, top, right, bottom]} is on "
                                    f"the {viewport} screen")


class OldBrowsers(unittest.TestCase):
    """A browser without what the program needs says so, in Italian, and shows no
    window that looks playable."""

    def check_message(self, page, why):
        page.open(started=False)
        message = page.d.find_element(By.ID, "vcl-unsupported")
        deadline = time.monotonic() + 5
        while not message.is_displayed() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(message.is_displayed(), why)
        text = message.text
        for needed in ("non può funzionare in questo browser", "Firefox", "113", "Safari", "16.4", "Chrome"):
            self.assertIn(needed, text, why)
        self.assertEqual(message.get_attribute("role"), "alert")
        time.sleep(0.5)  # whatever the program would do once loaded
        self.assertEqual(page.js("return Array.prototype.filter.call(document.querySelectorAll('.vcl-form'), "
                                 "function (f) { return f.getClientRects().length > 0; }).length"), 0,
                         f"{why}: no window shown")
        self.assertFalse(page.js("return document.documentElement.hasAttribute('data-vcl-ready')"))
        self.assertFalse(page.d.find_element(By.ID, "vcl-failed").is_displayed(), "no technical line")
        # A screen reader gets it: the heading and each line are in the accessibility tree.
        names = [ax_value(node, "name") for node in page.ax_nodes()]
        self.assertIn(page.js("return document.querySelector('#vcl-unsupported h1').textContent"), names)
        # All of it can be reached on a small landscape screen: the page scrolls.
        page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 844, "height": 390, "deviceScaleFactor": 1, "mobile": False})
        last = page.d.find_element(By.CSS_SELECTOR, "#vcl-unsupported p:last-of-type")
        page.js("arguments[0].scrollIntoView(false)", last)
        bottom = page.js("return arguments[0].getBoundingClientRect().bottom", last)
        self.assertLessEqual(bottom, 390, f"{why}: the end of the message scrolls into view")
        self.assertNotEqual(page.js("return getComputedStyle(document.documentElement).overflowY"), "hidden")

    def test_without_decompression_streams_or_webassembly(self):
        for missing in ("DecompressionStream", "WebAssembly"):
            with self.subTest(missing=missing):
                page = Page(self, chromium())
                page.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": f"delete window.{missing};"})
                self.check_message(page, f"without {missing}")

    def test_javascript_without_a_compiler(self):
        page = Page(self, chromium(flags=("--js-flags=--jitless",)))
        self.check_message(page, "with --jitless")


class Zoom(unittest.TestCase):
    """Browser zoom enlarges the window, up to 200 % and beyond, and the page
    scrolls to every part of it."""

    def test_zoom_enlarges_and_scrolls(self):
        for percent in (150, 200, 300):
            with self.subTest(zoom=percent):
                page = Page(self, chromium(prefs=zoom_prefs(percent))).open()
                self.assertAlmostEqual(page.js("return devicePixelRatio"), percent / 100, places=2)
                self.assertAlmostEqual(page.scale(), 1, places=3, msg="drawn at its size in zoomed pixels")
                viewport = page.viewport()
                self.assertLess(viewport[0], FORM[0] + 1 if percent >= 200 else 10 ** 6)
                button = page.part("Button2")  # bottom right
                page.js("arguments[0].scrollIntoView(false)", button)
                left, top, right, bottom = page.viewport_rect("Button2")
                self.assertTrue(right <= viewport[0] + 0.5 and bottom <= viewport[1] + 0.5,
                                f"'Ricomincia' scrolled into the {viewport} view: {[left, top, right, bottom]}")


class MinimumFontSize(unittest.TestCase):
    """A reader's minimum font size enlarges the whole window with its text: the
    word list stays in its frame above the score, and a box shows ten letters."""

    def test_layout_holds(self):
        for size in (16, 20):
            with self.subTest(minimum=size):
                page = Page(self, chromium(prefs={"webkit": {"webprefs": {"minimum_font_size": size}}})).open()
                words, frame = page.viewport_rect("Label7"), page.viewport_rect("Bevel5")
                score = page.viewport_rect("Label1")
                self.assertLessEqual(words[2], frame[2] + 1, "the word list ends within its frame")
                self.assertLessEqual(words[3], score[1] + 1, "the word list ends above the score")
                box = page.part("Edit11")
                box.click()
                box.send_keys("scoiattolo")
                self.assertEqual(box.get_attribute("value"), "SCOIATTOLO")
                self.assertLessEqual(page.js("return arguments[0].scrollWidth - arguments[0].clientWidth", box), 0,
                                     "the whole word shows in its box")
                smallest = page.js("return Math.min.apply(null, Array.prototype.map.call(document.querySelectorAll("
                                   "'.vcl-form:not([hidden]) .vcl-label, .vcl-form:not([hidden]) input, "
                                   ".vcl-form:not([hidden]) button'), function (e) { "
                                   "return parseFloat(getComputedStyle(e).fontSize); }))")
                self.assertGreaterEqual(smallest, size - 0.01, "no text is drawn smaller than the minimum")


class Served(unittest.TestCase):
    """Over HTTP: the page asks for nothing but itself, and prints at its size."""

    def test_page_carries_its_icon_and_says_what_it_is(self):
        requests = []
        Page.server.requests = requests
        page = Page(self, chromium()).open()
        time.sleep(0.5)
        self.assertEqual([path for path in requests if not path.endswith(os.path.basename(PAGE))], [],
                         "no request but the page")
        self.assertEqual([entry["message"] for entry in page.d.get_log("browser") if entry["level"] == "SEVERE"], [])
        icons = page.js("return Array.prototype.map.call(document.querySelectorAll('link[rel~=icon]'), "
                        "function (l) { return l.href.slice(0, 30); })")
        self.assertTrue(icons and all(href.startswith("data:image/") for href in icons), icons)
        self.assertGreater(len(page.js("return document.querySelector('meta[name=description]').content")), 50)
        self.assertEqual(page.js("return document.documentElement.lang"), "it")

    def test_prints_at_the_described_size(self):
        page = Page(self, chromium())
        page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 400, "height": 300, "deviceScaleFactor": 1, "mobile": False, "screenWidth": 400,
            "screenHeight": 300})
        page.open()
        self.assertLess(page.scale(), 0.9, "fitted to the small window on screen")
        page.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.assertAlmostEqual(page.scale(), 1, places=3)
        self.assertEqual(page.js("return getComputedStyle(document.documentElement).overflow"), "visible")


class ScreenReaders(unittest.TestCase):
    """What a screen reader reads of the window: each picture's scene (never the
    answers), where each box lies, the score out of 14, and the title first."""

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page = Page.__new__(Page)
        self.page.test, self.page.d = self, self.driver
        self.page.open()

    def test_pictures_tell_the_scene_not_the_answers(self):
        for name in ("Image1", "Image2"):
            with self.subTest(picture=name):
                described = PARTS[name]["accessibleName"]
                self.assertGreater(len(described), 80, "a description of the scene")
                for word in WORDS:
                    self.assertIsNone(re.search(rf"\b{word}\b", described, re.I), f"{name} names {word}")
                pane = self.page.part(name)
                self.assertIn(pane.aria_role, ("img", "image"))
                self.assertEqual(pane.get_attribute("aria-label"), described)
                self.assertTrue(pane.accessible_name.startswith(described[:40]), pane.accessible_name)

    def test_each_box_says_where_it_lies(self):
        nodes = {ax_value(node, "name"): node for node in self.page.ax_nodes() if ax_value(node, "role") == "textbox"}
        descriptions = set()
        for number, box in enumerate(BOXES, 1):
            with self.subTest(box=box):
                described = PARTS[box]["accessibleDescription"]
                self.assertRegex(described, r"^pagina (sinistra|destra), ")
                self.assertEqual(described.startswith("pagina sinistra"), PARTS[box]["left"] < 288,
                                 "the page it lies on")
                for word in WORDS:
                    self.assertIsNone(re.search(rf"\b{word}\b", described, re.I), f"{box} names {word}")
                self.assertEqual(ax_value(nodes[f"Casella {number}"], "description"), described)
                descriptions.add(described)
        self.assertEqual(len(descriptions), len(BOXES), "no two boxes described alike")

    def test_score_is_announced_out_of_14(self):
        live = self.page.d.find_element(By.CSS_SELECTOR, '[data-vcl-name="Label1"] [aria-live]')
        self.page.part("Edit1").send_keys("gufo")
        self.page.d.find_element(By.XPATH, "//button[.='Verifica']").click()
        self.assertEqual(live.get_attribute("textContent"), "1 su 14")
        self.assertEqual(self.page.js("var e = arguments[0]; return (e.querySelector('[aria-hidden]') || e)"
                                      ".textContent", self.page.part("Label1")), "1", "the label still shows 1")

    def test_title_is_read_before_the_score(self):
        names = [ax_value(node, "name") for node in self.page.ax_nodes()
                 if ax_value(node, "role") in ("StaticText", "image", "textbox", "button")]
        title = PARTS["Label3"]["caption"]
        self.assertIn(title, names)
        self.assertLess(names.index(title), names.index("0 su 14"))
        self.assertLess(names.index(title), min(i for i, n in enumerate(names) if n.startswith("Pagina")),
                        "the title first, then the pictures")


def main():
    if not PAGE or not os.path.isfile(PAGE):
        print(f"skipped: no web page at {PAGE or '(none given)'}; scripts/web builds it")
        return SKIP
    if not LAYOUT:
        print("no layout table: the desktop build writes it")
        return 1
    if webdriver is None or not shutil.which("chromium") or not os.access(CHROMEDRIVER, os.X_OK):
        print("skipped: Chromium, its driver or Selenium is not installed")
        return SKIP
    Page.server = Server(os.path.dirname(PAGE))
    handler = Page.server.httpd.RequestHandlerClass
    handler = getattr(handler, "func", handler)  # the class behind a functools.partial
    served = Page.server

    # Which paths the browser asks for, for the case that counts them.
    def send_head(self, original=handler.send_head):
        if getattr(served, "requests", None) is not None:
            served.requests.append(self.path)
        return original(self)
    handler.send_head = send_head
    try:
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    except WebDriverException as e:
        print(f"Chromium did not start: {e.msg}")
        return 1
    finally:
        Page.server.stop()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
