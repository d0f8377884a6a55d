#!/usr/bin/python3
"""The web page in a browser engine (Chromium, Firefox or WebKit: engines.py),
served over HTTP from 127.0.0.1 and opened from disk (file://): its layout, whole games by keyboard and by clicks, what
the boxes admit by every input route, the tab order, the four commands, the
names screen readers read, the score's announcements, fitting a small
viewport, touch, and a screenshot check that each box hides its name tag.

  FRONDIVIA_BROWSER=chromium|firefox|webkit page_test.py PAGE LAYOUT_TABLE

The places, texts, words and tab order expected come from the window's layout
table, which the desktop build writes from the same description. The few steps
only Chromium can take (its DevTools protocol) are marked with needs() and
skipped elsewhere, saying why. Exits 77 (skipped) when the page has not been
built or the engine, its driver or Selenium is not installed.
"""

import functools
import http.server
import os
import re
import shutil
import signal
import sys
import tempfile
import threading
import time
import unittest

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PAGE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
LAYOUT_TABLE = sys.argv[2] if len(sys.argv) > 2 else ""

try:
    from selenium import webdriver
    from selenium.common.exceptions import StaleElementReferenceException, WebDriverException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None

sys.path.insert(0, HERE)
import engines  # noqa: E402
sys.path.insert(0, os.path.join(SOURCE, "tests", "scenarios"))
import games  # noqa: E402
import png  # noqa: E402,F401  (tests beside this one take it from here)
sys.path.insert(0, os.path.join(SOURCE, "tests"))
from testkit.layout import read_layout  # noqa: E402
from testkit.tags import DARK_LUMA, read_tags, window_rect  # noqa: E402

# The window's layout table, which the desktop build writes from the window's description.
LAYOUT = read_layout(os.path.abspath(LAYOUT_TABLE)).table if os.path.isfile(LAYOUT_TABLE) else None
if LAYOUT:
    PARTS = {part["name"]: part for part in LAYOUT["controls"]}
    TITLE = LAYOUT["form"]["caption"]
    WORDS = [row["word"] for row in LAYOUT["answerKey"]]
    # (left, top, width, height) of each part that keeps its size; each answer box in answer-key order.
    PLACES = {name: (p["left"], p["top"], p["width"], p["height"]) for name, p in PARTS.items()
              if not p.get("autoSize", False) or p["class"] != "TLabel"}
    BOXES = [PLACES[row["box"]] for row in LAYOUT["answerKey"]]
    # Labels: left, top, the width of their design-time text in the layout, and their caption.
    LABELS = {name: (p["left"], p["top"], p["width"], p["caption"].replace("\r\n", "\n"))
              for name, p in PARTS.items() if p["class"] == "TLabel"}
    TAB_ORDER = [PARTS[name]["accessibleName"] or PARTS[name]["caption"] for name in LAYOUT["tabOrder"]]
    # Each page: its size in picture pixels and the pane it is stretched into.
    PANES = read_layout(os.path.abspath(LAYOUT_TABLE)).panes()
# axe-core, as scripts/install-web-tools installs it.
AXE = os.path.join(HERE, "tools", "node_modules", "axe-core", "axe.min.js")
# What the audit finds and the page keeps on purpose: the answer boxes' text in
# the described red on white (4.0:1, under the 4.5:1 asked of 11 px text), as
# the desktop program shows it; the described colours are the window's to change.
KNOWN_AUDIT_FINDING = re.compile(r'color-contrast \(serious\): input\[data-vcl-name="Edit\d+"\]')
# A viewport narrower than the window, as small as every engine's window can be.
SMALL_VIEWPORT = (500, 600)


class Browser:
    """One browser for all the tests: the engine FRONDIVIA_BROWSER names
    (engines.py), and its Selenium WebDriver."""

    engine = None
    driver = None

    @classmethod
    def start(cls):
        cls.engine = cls.engine or engines.chosen()
        cls.engine.start()
        cls.driver = cls.engine.driver

    @classmethod
    def stop(cls):
        if cls.engine:
            cls.engine.stop()
        cls.driver = None


def needs(feature):
    """Marks a test that only an engine with that feature can run (engines.FEATURES)."""
    return engines.needs(feature, lambda: Browser.engine)


class Server:
    """The page's folder over HTTP on 127.0.0.1, as any static web server serves it."""

    def __init__(self, folder):
        requests = self.requests = []  # the paths asked for, in order

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def send_head(self):
                requests.append(self.path)
                return super().send_head()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, name):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/{name}"

    def stop(self):
        self.httpd.shutdown()


class PageDriver:
    """Opening the page (url, as a subclass sets it) in the engine, finding its
    parts, keys and screenshots: what every test file of the page drives it with."""

    url = None

    def setUp(self):
        self.d = Browser.driver
        self.engine = Browser.engine
        self.engine.reset()
        self.load()

    def load(self):
        self.d.get(self.url)
        self.wait_started()

    def wait_until(self, condition, what):
        deadline = time.monotonic() + 10
        while not condition():
            if time.monotonic() > deadline:
                self.fail(f"{what} did not happen within 10 s")
            time.sleep(0.02)

    def wait_started(self):
        """Until the program has shown its window."""
        deadline = time.monotonic() + 20
        while not self.ready():
            failed = self.ask("var f = document.getElementById('vcl-failed'); "
                              "return f && !f.hidden ? f.textContent : null")
            if failed:
                self.fail(f"the page did not start: {failed}")
            if time.monotonic() > deadline:
                self.fail("the program did not show its window within 20 s")
            time.sleep(0.02)

    def ask(self, script):
        """A script's answer, or None while a page unloads or loads (WebKit's
        driver refuses scripts then)."""
        try:
            return self.d.execute_script(script)
        except WebDriverException:
            return None

    def ready(self):
        return self.ask("return document.documentElement.hasAttribute('data-vcl-ready')")

    def stale(self, element):
        try:
            element.tag_name
            return False
        except StaleElementReferenceException:
            return True
        except WebDriverException:  # asked while the page unloads (WebKit): not known yet
            return False

    def assertPlaceScaled(self, rect, place, scale):
        """Where a part lies in the scaled window, to a twentieth of a pixel
        (Firefox lays out in sixtieths of a pixel, Chromium in sixty-fourths)."""
        self.assertEqual(len(rect), 4)
        for got, designed in zip(rect, place):
            self.assertAlmostEqual(got, designed * scale, delta=0.05, msg=f"{rect} against {place} x {scale:.4f}")

    # -- finding parts --------------------------------------------------------------
    def part(self, name):
        return self.d.find_element(By.CSS_SELECTOR, f'[data-vcl-name="{name}"]')

    def box(self, number):
        return self.d.find_element(By.CSS_SELECTOR, f'input[aria-label="Casella {number}"]')

    def button(self, caption):
        found = [b for b in self.d.find_elements(By.CSS_SELECTOR, ".vcl-form button") if b.text == caption]
        self.assertEqual(len(found), 1, f"one button reads {caption!r}")
        return found[0]

    def rect(self, element):
        """left, top, width, height in the window's client area."""
        return self.d.execute_script(
            "var r = arguments[0].getBoundingClientRect(), f = document.querySelector('.vcl-form')"
            ".getBoundingClientRect(); return [r.left - f.left, r.top - f.top, r.width, r.height];", element)

    def texts(self):
        return [self.box(i).get_attribute("value") for i in range(1, 15)]

    def caption(self, name):
        return self.d.execute_script("var e = arguments[0], drawn = e.querySelector('[aria-hidden]');"
                                     "return (drawn || e).textContent", self.part(name))

    def score(self):
        return self.caption("Label1")

    def active(self):
        return self.d.execute_script(
            "var e = document.activeElement; return e.getAttribute('aria-label') || e.textContent")

    def keys(self, *keys):
        keys = [k for k in keys if k]  # WebKit refuses to send no keys
        if keys:
            self.d.switch_to.active_element.send_keys(*keys)

    def insert(self, text):
        """Text as an input method or an on-screen keyboard commits it."""
        self.engine.insert_text(text)

    # -- screens ----------------------------------------------------------------------
    def screenshot(self, scale):
        image = self.engine.screenshot(633, 454)
        self.assertEqual((image.width, image.height), (round(633 * scale), round(454 * scale)))
        return image

    def dark_pixels(self, image, rect, scale):
        left, top, right, bottom = (int(v * scale) for v in rect)
        inside = [(x, y) for y in range(top + 1, bottom - 1) for x in range(left + 1, right - 1)]
        return sum(1 for x, y in inside if sum(image.pixel(x, y)) / 3 <= DARK_LUMA)

    def check_tags_hidden(self, scale):
        if scale == 1:
            self.engine.set_viewport(800, 600)
        else:
            self.engine.set_viewport(800, 600, scale)
        self.load()
        covered = self.screenshot(scale)
        self.d.execute_script("document.querySelectorAll('.vcl-edit').forEach(function (b) {"
                              "b.style.visibility = 'hidden'; })")
        bare = self.screenshot(scale)
        for name, page, rect in read_tags():
            where = window_rect(PANES, page, rect)
            with self.subTest(tag=name, scale=scale):
                self.assertGreater(self.dark_pixels(bare, where, scale), 20, "the tag is drawn where described")
                if name.startswith("Edit"):
                    self.assertEqual(self.dark_pixels(covered, where, scale), 0, "the box hides its tag")
                    box = BOXES[int(name[4:]) - 1]
                    self.assertTrue(box[0] <= where[0] and where[2] <= box[0] + box[2] and
                                    box[1] <= where[1] and where[3] <= box[1] + box[3], "the tag lies within its box")
                else:
                    self.assertGreater(self.dark_pixels(covered, where, scale), 20, "no box over the signpost")



class PageTests(PageDriver):
    """Every check, run on the page as a subclass opens it (url)."""

    # -- layout -----------------------------------------------------------------------
    def test_title_and_layout(self):
        self.assertEqual(self.d.title, TITLE)
        for name, place in PLACES.items():
            with self.subTest(part=name):
                self.assertEqual([round(v, 2) for v in self.rect(self.part(name))], list(place))
        for name, (left, top, width, caption) in LABELS.items():
            with self.subTest(label=name):
                r = self.rect(self.part(name))
                self.assertEqual([round(r[0], 2), round(r[1], 2)], [left, top])
                # Drawn wider than in the layout (by the engine's rounding of each
                # glyph, or in a wider face), past a pixel of rounding: condensed to
                # the layout's width, as at every scale (test_small_viewport_...).
                self.assertLessEqual(r[2], width + 1.01)
                self.assertEqual(self.caption(name), caption)
        # The title leaves the white patch it stands on, as the layout does.
        self.assertLessEqual(self.rect(self.part("Label3"))[2], 123.01)
        self.assertEqual(self.caption("Label7").count("\n"), 1, "the word list has two lines")
        self.assertTextWithinFrames(1)

    def assertTextWithinFrames(self, scale):
        """The word list within its frame, and the score and 'su 14' within theirs."""
        for label, bevel in (("Label7", "Bevel5"), ("Label1", "Bevel2"), ("Label2", "Bevel2")):
            text, frame = self.rect(self.part(label)), self.rect(self.part(bevel))
            with self.subTest(label=label, scale=scale):
                self.assertLessEqual(text[0] + text[2], frame[0] + frame[2] + 0.01,
                                     f"{label} ends at {text[0] + text[2]:.2f}, past its frame at "
                                     f"{frame[0] + frame[2]:.2f}")

    def test_fonts_and_colours(self):
        style = "var s = getComputedStyle(arguments[0]); return [s.fontFamily, s.fontSize, s.fontWeight, s.color];"
        family = '"Frondivia Sans", sans-serif'
        self.assertEqual(self.d.execute_script(style, self.box(1)), [family, "11px", "700", "rgb(255, 0, 0)"])
        self.assertEqual(self.d.execute_script(style, self.part("Label1")), [family, "24px", "400", "rgb(0, 0, 128)"])
        self.assertEqual(self.d.execute_script(style, self.part("Label2")), [family, "24px", "400", "rgb(0, 128, 0)"])
        self.assertEqual(self.d.execute_script(style, self.part("Label7"))[1], "13px")
        self.assertEqual(self.d.execute_script(style, self.button("Esci"))[1], "19px")
        self.assertEqual(self.d.execute_script(style, self.button("Ricomincia"))[1], "16px")
        self.assertTrue(self.d.execute_script("return document.fonts.check('bold 11px \"Frondivia Sans\"') && "
                                              "document.fonts.check('24px \"Frondivia Sans\"')"))

    def test_paint_order(self):
        def at(x, y):
            return self.d.execute_script(
                "var f = document.querySelector('.vcl-form').getBoundingClientRect();"
                "var e = document.elementFromPoint(f.left + arguments[0], f.top + arguments[1]);"
                "return e.closest('[data-vcl-name]').getAttribute('data-vcl-name');", x, y)

        self.assertEqual(at(60, 70), "Label3")   # the title on the left page
        self.assertEqual(at(100, 356), "Label7")  # the word list over the pages' lowest rows
        self.assertEqual(at(500, 356), "Label7")
        self.assertEqual(at(288, 200), "Image2")  # the right page covers the column both share
        self.assertEqual(at(200, 55), "Edit1")    # boxes over the pictures
        self.assertEqual(at(60, 120), "Button3")  # and buttons too

    # -- games ------------------------------------------------------------------------
    def test_whole_game_by_keyboard(self):
        self.box(1).click()
        answers = [w.lower() for w in WORDS]
        answers[3] = "ghiri"  # wrong
        answers[9] = ""       # left empty
        for answer in answers:
            self.keys(answer, Keys.TAB)
        self.assertEqual(self.active(), "Autore")
        self.assertEqual(self.texts()[:3], ["GUFO", "BACCHE", "PROCIONE"])
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "Verifica")
        self.keys(Keys.ENTER)
        self.assertEqual(self.score(), "12")
        expected = list(WORDS)
        expected[3] = expected[9] = ""
        self.assertEqual(self.texts(), expected)
        self.assertEqual(self.active(), "Verifica")  # the check moves no focus
        # The emptied boxes filled again, checked with Space.
        self.box(4).click()
        self.keys("ghiro")
        self.box(10).click()
        self.keys("Corvo", Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(self.active(), "Verifica")
        self.keys(Keys.SPACE)
        self.assertEqual(self.score(), "14")
        self.assertEqual(self.texts(), WORDS)
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "Ricomincia")
        self.keys(Keys.ENTER)
        self.assertEqual(self.texts(), [""] * 14)
        self.assertEqual(self.score(), "0")

    def test_game_scenarios(self):
        """The games every home plays (tests/scenarios/games.json), by clicks and typing."""
        for name, steps in games.read():
            with self.subTest(game=name):
                self.load()
                for number, step in enumerate(steps, 1):
                    if step.kind == "type":
                        self.box(step.box).click()
                        self.keys(step.text)
                    else:
                        self.button(step.caption).click()
                    expected = {"closed": True} if step.closed else {
                        "boxes": step.boxes, "score": step.score, "author": step.author,
                        "author button": step.author_button}
                    self.assertEqual(self.game_state(), expected, f"{name}, after step {number}: {step}")

    def game_state(self):
        """What the player sees of a game, as the scenario table states it."""
        # Read at once: a WebDriver round trip for each box would make the games slow.
        state = self.d.execute_script(
            "if (!document.getElementById('vcl-ended').hidden) return null;"
            "function caption(name) { var e = document.querySelector('[data-vcl-name=\"' + name + '\"]');"
            "  var drawn = e.querySelector('[aria-hidden]'); return (drawn || e).textContent; }"
            "var boxes = []; for (var i = 1; i <= 14; ++i)"
            "  boxes.push(document.querySelector('input[aria-label=\"Casella ' + i + '\"]').value);"
            "return {boxes: boxes, score: caption('Label1'), author: caption('Label4'),"
            "        'author button': document.querySelector('[data-vcl-name=\"Button4\"]').textContent};")
        return state or {"closed": True}

    def test_score_label_grows_right_of_its_place(self):
        one = self.rect(self.part("Label1"))
        for number, word in enumerate(WORDS, 1):
            self.box(number).click()
            self.keys(word)
        self.button("Verifica").click()
        self.assertEqual(self.score(), "14")
        fourteen = self.rect(self.part("Label1"))
        self.assertEqual(fourteen[:2], one[:2])
        self.assertGreater(fourteen[2], one[2] * 1.5, "two digits are wider than one")
        self.assertLess(fourteen[0] + fourteen[2], 424, "the score stays left of 'su 14'")

    def test_enter_in_a_box_presses_nothing(self):
        self.box(1).click()
        self.keys("gufo", Keys.ENTER)
        self.assertEqual(self.score(), "0")
        self.assertEqual(self.active(), "Casella 1")

    # -- what the boxes admit ---------------------------------------------------------
    def test_typing_is_admitted(self):
        cases = [
            ("lower case shows in capitals", "gufo", "GUFO"),
            ("an eleventh character is refused", "abcdefghijk", "ABCDEFGHIJ"),
            ("accented letters in capitals", "perché", "PERCHÉ"),
        ]
        for number, (why, typed, shown) in enumerate(cases, 1):
            with self.subTest(why):
                self.box(number).click()
                self.keys(typed)
                self.assertEqual(self.box(number).get_attribute("value"), shown)

    def test_inserted_text_is_admitted(self):
        cases = [
            ("invisible characters are dropped", "", "gu\u200bfo\u200d", "GUFO"),
            ("a control character is dropped", "", "pro\u0007cione", "PROCIONE"),
            ("only what fits of a long text", "", "scoiattolone", "SCOIATTOLO"),
            ("ß after nine letters would make eleven: refused", "ABCDEFGHI", "ß", "ABCDEFGHI"),
            ("ß after eight letters: SS", "ABCDEFGH", "ß", "ABCDEFGHSS"),
            ("line breaks are dropped", "", "cor\nvo\r\n", "CORVO"),
        ]
        for number, (why, before, inserted, shown) in enumerate(cases, 1):
            with self.subTest(why):
                if "\n" in inserted and "insert-line-breaks" in self.engine.quirks:
                    self.skipTest(self.engine.quirks["insert-line-breaks"])
                self.box(number).click()
                self.keys(before)
                self.insert(inserted)
                self.assertEqual(self.box(number).get_attribute("value"), shown)

    def test_cursor_stays_after_what_was_typed(self):
        self.box(1).click()
        self.keys("gfo", Keys.HOME, Keys.RIGHT, "u")
        self.assertEqual(self.box(1).get_attribute("value"), "GUFO")
        self.assertEqual(self.d.execute_script("return document.activeElement.selectionStart"), 2)
        self.keys("x")
        self.assertEqual(self.box(1).get_attribute("value"), "GUXFO")

    def test_paste_is_admitted(self):
        self.d.execute_script(
            "var t = document.createElement('textarea'); t.id = 'clip'; document.body.appendChild(t);"
            "t.value = arguments[0];", "marmotta\ne ghiro\u200b")
        clip = self.d.find_element(By.ID, "clip")
        clip.click()
        self.keys(Keys.CONTROL, "a")
        self.keys(Keys.CONTROL, "c")
        self.box(9).click()
        self.keys(Keys.CONTROL, "v")
        self.assertEqual(self.box(9).get_attribute("value"), "MARMOTTAE ")

    @needs("native-drop")
    def test_drop_is_admitted(self):
        r = self.d.execute_script(
            "var r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]",
            self.box(4))
        data = {"items": [{"mimeType": "text/plain", "data": "ghiro\u200b\nghiro"}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.d.execute_cdp_cmd("Input.dispatchDragEvent", {"type": kind, "x": r[0], "y": r[1], "data": data})
        self.assertEqual(self.box(4).get_attribute("value"), "GHIROGHIRO")

    @needs("composition")
    def test_composition_finishes_before_admission(self):
        self.box(3).click()
        self.d.execute_cdp_cmd("Input.imeSetComposition", {"text": "pro", "selectionStart": 3, "selectionEnd": 3})
        self.assertEqual(self.box(3).get_attribute("value"), "pro", "left alone while composing")
        self.insert("procione")
        self.assertEqual(self.box(3).get_attribute("value"), "PROCIONE")
        self.button("Verifica").click()
        self.assertEqual(self.texts()[2], "PROCIONE")
        self.assertEqual(self.score(), "1")

    def test_boxes_take_no_help_from_the_browser(self):
        attributes = self.d.execute_script(
            "var b = arguments[0]; return ['autocomplete', 'autocorrect', 'spellcheck', 'autocapitalize']"
            ".map(function (a) { return b.getAttribute(a); })", self.box(1))
        self.assertEqual(attributes, ["off", "off", "false", "characters"])

    # -- keyboard, commands -----------------------------------------------------------
    def test_tab_order(self):
        self.box(1).click()
        seen = [self.active()]
        for _ in range(len(TAB_ORDER) - 1):
            self.keys(Keys.TAB)
            seen.append(self.active())
        self.assertEqual(seen, TAB_ORDER)
        back = [self.active()]
        for _ in range(len(TAB_ORDER) - 1):
            self.keys(Keys.SHIFT, Keys.TAB)
            back.append(self.active())
        self.assertEqual(back, TAB_ORDER[::-1])

    def test_author_toggle(self):
        self.button("Autore").click()
        self.assertEqual((self.caption("Label4"), self.part("Button4").text), (games.AUTHOR, games.HIDE_AUTHOR))
        self.assertGreater(self.rect(self.part("Label4"))[2], 3, "the label grows to its text")
        # Across a check and a restart, the author stays shown.
        self.button("Verifica").click()
        self.button("Ricomincia").click()
        self.assertEqual(self.caption("Label4"), games.AUTHOR)
        # A clicked button has the focus, as on the desktop, and the keyboard goes on
        # from it. (Tab first: in WebKit, a Shift+Tab right after a click moves nothing.)
        self.assertEqual(self.active(), "Ricomincia")
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "Esci")
        for _ in range(3):
            self.keys(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active(), games.HIDE_AUTHOR)
        self.keys(Keys.ENTER)
        self.assertEqual((self.caption("Label4"), self.part("Button4").text), ("", "Autore"))
        self.keys(Keys.SPACE)
        self.assertEqual(self.part("Button4").text, games.HIDE_AUTHOR)

    def test_exit_ends_and_offers_to_play_again(self):
        self.box(1).click()
        self.keys("gufo")
        self.button("Autore").click()
        self.button("Esci").click()
        self.assertFalse(self.part("Edit1").is_displayed())
        ended = self.d.find_element(By.ID, "vcl-ended")
        self.assertTrue(ended.is_displayed())
        self.assertIn("Frondivia 1", ended.text)
        self.assertEqual(self.active(), "Gioca di nuovo")
        # Drawn as the window's buttons are, never grey as if it could not be pressed.
        self.assertEqual(self.d.execute_script("return getComputedStyle(document.activeElement).color"),
                         "rgb(0, 0, 0)")
        before = self.d.find_element(By.TAG_NAME, "html")
        self.keys(Keys.ENTER)
        self.wait_until(lambda: self.stale(before), "starting again")
        self.wait_started()
        self.assertEqual((self.texts(), self.score(), self.part("Button4").text, self.caption("Label4")),
                         ([""] * 14, "0", "Autore", ""))
        self.assertFalse(self.d.find_element(By.ID, "vcl-ended").is_displayed())

    # -- accessibility ----------------------------------------------------------------
    def test_accessible_names(self):
        names = [self.box(i).accessible_name for i in range(1, 15)]
        self.assertEqual(names, [f"Casella {i}" for i in range(1, 15)])
        for caption in ("Autore", "Verifica", "Ricomincia", "Esci"):
            self.assertEqual(self.button(caption).accessible_name, caption)
            self.assertEqual(self.button(caption).aria_role, "button")
        self.assertEqual(self.d.execute_script("return document.documentElement.lang"), "it")

    def test_every_score_is_announced(self):
        self.d.execute_script(
            "var live = document.querySelector('[data-vcl-name=\"Label1\"] [aria-live]');"
            "window.announced = [];"
            "new MutationObserver(function () { window.announced.push(live.textContent); })"
            ".observe(live, {childList: true, subtree: true, characterData: true});")
        live = self.d.find_element(By.CSS_SELECTOR, '[data-vcl-name="Label1"] [aria-live]')
        self.assertEqual((live.get_attribute("aria-live"), live.get_attribute("aria-atomic")), ("polite", "true"))
        self.button("Verifica").click()
        self.button("Verifica").click()  # the same score again is announced again
        self.box(1).click()
        self.keys("gufo")
        self.button("Verifica").click()
        self.button("Ricomincia").click()
        read = (PARTS["Label1"].get("accessibleLiveFormat") or "%s").replace
        self.assertEqual(self.d.execute_script("return window.announced"), [read("%s", s) for s in "0010"])

    def test_elements_held_do_not_pile_up(self):
        # The program holds the page's elements as handles in a table (page/dom.js):
        # each score announced makes a new element, which must not stay held.
        held = "return vclElements.filter(function (e) { return e; }).length"
        at_start = self.d.execute_script(held)
        self.assertGreater(at_start, 14, "the parts are held")
        for _ in range(5):
            self.box(1).click()
            self.keys("gufo")
            self.button("Verifica").click()
            self.button("Ricomincia").click()
        self.assertEqual(self.d.execute_script(held), at_start)

    @needs("accessibility-tree")
    def test_score_is_read_once(self):
        read = (PARTS["Label1"].get("accessibleLiveFormat") or "%s").replace
        # Read once: the drawn digits are hidden from screen readers, the announcer is not.
        tree = self.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        texts = [n["name"]["value"] for n in tree if n.get("role", {}).get("value") == "StaticText"
                 and n.get("name", {}).get("value") in ("0", read("%s", "0")) and not n.get("ignored")]
        self.assertEqual(len(texts), 1)

    # -- the accessibility audit (axe-core) -------------------------------------------
    def audit(self):
        """What axe-core finds wrong in the page as it stands, but for
        KNOWN_AUDIT_FINDING: a list of 'rule (impact): the part'."""
        if not os.path.isfile(AXE):
            self.skipTest(f"axe-core is not installed at {AXE}: scripts/install-web-tools installs it")
        with open(AXE, encoding="utf-8") as script:
            self.d.execute_script(script.read())
        findings = self.d.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "axe.run(document, {resultTypes: ['violations']}).then(function (r) {"
            "  done([].concat.apply([], r.violations.map(function (v) { return v.nodes.map(function (n) {"
            "    return v.id + ' (' + v.impact + '): ' + n.target.join(' '); }); })));"
            "}, function (e) { done(['axe failed: ' + e]); });")
        return [found for found in findings if not KNOWN_AUDIT_FINDING.fullmatch(found)]

    def test_accessibility_audit(self):
        self.maxDiff = None
        self.assertEqual(self.audit(), [], "the started window")
        for number, word in ((1, "gufo"), (2, "bacca")):
            self.box(number).click()
            self.keys(word)
        self.button("Autore").click()
        self.button("Verifica").click()
        self.assertEqual(self.score(), "1")
        self.assertEqual(self.audit(), [], "after a check, the author shown")
        self.button("Esci").click()
        self.assertTrue(self.d.find_element(By.ID, "vcl-ended").is_displayed())
        self.assertEqual(self.audit(), [], "the closed screen")

    # -- screens ----------------------------------------------------------------------
    def test_each_box_hides_its_tag(self):
        self.check_tags_hidden(1)
        self.assertEqual(self.d.execute_script(
            "return getComputedStyle(document.querySelector('.vcl-picture')).imageRendering"), "pixelated")

    @needs("pixel-ratio")
    def test_each_box_hides_its_tag_at_pixel_ratio_2(self):
        self.check_tags_hidden(2)

    @needs("pixel-ratio")
    def test_each_box_hides_its_tag_at_pixel_ratio_1_5(self):
        # As under a browser zoom of 150 %: pictures drawn smoothly, boxes on fractions of pixels.
        self.check_tags_hidden(1.5)
        self.assertEqual(self.d.execute_script(
            "return getComputedStyle(document.querySelector('.vcl-picture')).imageRendering"), "auto")

    @needs("small-screen")
    def test_small_viewport_scales_the_whole_window(self):
        self.engine.set_viewport(*SMALL_VIEWPORT, screen=SMALL_VIEWPORT)
        self.load()
        scale = SMALL_VIEWPORT[0] / 633
        for name in ("Edit1", "Edit14", "Button2", "Image2"):
            with self.subTest(part=name):
                self.assertPlaceScaled(self.rect(self.part(name)), PLACES[name], scale)
        self.assertTextWithinFrames(scale)
        overflow = self.d.execute_script("return [document.documentElement.scrollWidth, innerWidth]")
        self.assertLessEqual(overflow[0], overflow[1], "nothing to scroll sideways")
        # Still playable: a click lands on the scaled box.
        self.box(1).click()
        self.keys("gufo")
        self.button("Verifica").click()
        self.assertEqual(self.score(), "1")

    @needs("touch")
    def test_touch(self):
        self.engine.enable_touch()
        self.load()
        tap = self.engine.tap

        tap(self.button("Autore"))
        self.wait_until(lambda: self.part("Button4").text == games.HIDE_AUTHOR, "the author shown by a tap")
        tap(self.box(5))
        self.wait_until(lambda: self.active() == "Casella 5", "a box focused by a tap")
        self.insert("strega")
        tap(self.button("Verifica"))
        self.wait_until(lambda: self.score() == "1", "a check by a tap")


# Copies of the page that run a script before their own: script -> (folder, server).
HELD = {}


def held_copy(url, script):
    """The address of a copy of the page that runs script before anything of
    its own, served as url is (file:// or HTTP)."""
    if script not in HELD:
        folder = tempfile.mkdtemp(prefix="frondivia-held-")
        with open(PAGE, encoding="utf-8") as page:
            markup = page.read()
        held = markup.replace("<head>", f"<head>\n<script>{script}</script>", 1)
        assert held != markup, "the page has a <head>"
        with open(os.path.join(folder, os.path.basename(PAGE)), "w", encoding="utf-8") as copy:
            copy.write(held)
        HELD[script] = [folder, None]
    folder, server = HELD[script]
    if not url.startswith("http"):
        return "file://" + os.path.join(folder, os.path.basename(PAGE))
    if not server:
        server = HELD[script][1] = Server(folder)
    return server.url(os.path.basename(PAGE))


def draws_frames(driver, seconds=5):
    """Whether the page draws a frame within seconds: none while it holds its frames."""
    driver.execute_script("var root = document.documentElement; root.removeAttribute('data-test-frame');"
                          "requestAnimationFrame(function () { root.setAttribute('data-test-frame', ''); });")
    deadline = time.monotonic() + seconds
    while not driver.execute_script("return document.documentElement.hasAttribute('data-test-frame')"):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


def remove_held_copies():
    for folder, server in HELD.values():
        if server:
            server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    HELD.clear()


class BrokenForm(unittest.TestCase):
    """A form that cannot be built: the page says why, in its console and to the
    player, and Run() returns 1 (broken_form/, built beside the page)."""

    def test_the_page_says_why_and_run_returns_1(self):
        page = os.path.join(os.path.dirname(PAGE), "broken_form.html")
        if not os.path.isfile(page):
            self.skipTest("broken_form.html not built (scripts/web -DBUILD_TESTING=ON builds it)")
        d = Browser.driver
        console = Browser.engine.can("console")
        if console:
            Browser.engine.console_errors()  # what earlier pages logged
        d.get("file://" + page)
        deadline = time.monotonic() + 20
        while d.execute_script("return document.documentElement.getAttribute('data-run-returned')") is None:
            self.assertLess(time.monotonic(), deadline, "main() did not return")
            time.sleep(0.02)
        self.assertEqual(d.execute_script("return document.documentElement.getAttribute('data-run-returned')"),
                         "1 0", "Run() returns 1 and the form is not set")
        why = "Broken form: cannot build its window: Broken.dfm:10: Button1.OnClick: TBrokenForm has no handler " \
              "'Button1Click'"
        shown = d.find_element(By.ID, "vcl-failed")
        self.assertTrue(shown.is_displayed())
        self.assertEqual(shown.text, why)
        self.assertTrue(draws_frames(d), "the report is drawn: the page holds no frames")
        if console:  # elsewhere only what the player sees is checked: engines.FEATURES["console"]
            self.assertIn(why, Browser.engine.console_errors()[0])
        self.assertEqual(d.find_elements(By.CSS_SELECTOR, ".vcl-form:not([hidden])"), [])


class OverHttp(PageTests, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(os.path.dirname(PAGE))
        cls.url = cls.server.url(os.path.basename(PAGE))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()


class FromDisk(PageTests, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.url = "file://" + PAGE


def main():
    if not PAGE or not os.path.isfile(PAGE):
        print(f"skipped: no web page at {PAGE or '(none given)'}; scripts/web builds it")
        return SKIP
    if not LAYOUT:
        print(f"no layout table at {LAYOUT_TABLE or '(none given)'}: the desktop build writes it")
        return 1
    Browser.engine = engines.chosen()
    missing = Browser.engine.missing()
    if missing:
        print(f"skipped: not installed: {', '.join(sorted(set(missing)))}")
        return SKIP
    # Stopped by ctest's time-out: the browser is still ended.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        Browser.start()
    except (WebDriverException, RuntimeError, OSError) as e:
        print(f"{Browser.engine.name} did not start: {getattr(e, 'msg', None) or e}")
        Browser.stop()
        return 1
    try:
        result = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False).result
    finally:
        Browser.stop()
        remove_held_copies()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
