#!/usr/bin/python3
"""Editing the web page's answer boxes: undo and redo by keys and by the
browser's menus, a drop while another box composes, text with lone surrogates,
characters as a reader sees them at the limit, the cursor after a paste the box
changes, the focus at start, and a key held down on "Esci".

  FRONDIVIA_BROWSER=chromium|firefox|webkit box_editing_test.py PAGE LAYOUT_TABLE

Drives the page as page_test.py does, in the engine it picks (engines.py); the
steps an engine cannot take are marked with needs() and skipped there, saying
why. Exits 77 (skipped) when the page has not been built or the engine is missing.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402
from page_test import By, Keys, PageDriver, Server, needs  # noqa: E402


class BoxEditing(PageDriver, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(os.path.dirname(page_test.PAGE))
        cls.url = cls.server.url(os.path.basename(page_test.PAGE))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def value(self, number):
        return self.box(number).get_attribute("value")

    def caret(self):
        return self.d.execute_script("var b = document.activeElement; return [b.selectionStart, b.selectionEnd]")

    def undo(self):
        self.keys(Keys.CONTROL, "z")

    def redo(self):
        self.keys(Keys.CONTROL, Keys.SHIFT, "z")

    def menu(self, input_type):
        """Undo or Redo from the box's context menu (or the browser's Edit menu):
        the browser announces it as this input event before doing it."""
        self.d.execute_script(
            "document.activeElement.dispatchEvent(new InputEvent('beforeinput', "
            "{inputType: arguments[0], cancelable: true, bubbles: true}))", input_type)

    def exec_insert(self, script_text):
        """execCommand('insertText'), as on-screen keyboards and extensions put text in;
        script_text is a JavaScript string literal, so that lone surrogates survive."""
        self.d.execute_script(f"document.execCommand('insertText', false, {script_text})")

    # -- undo and redo -------------------------------------------------------------
    def test_undo_and_redo_return_to_texts_the_box_held(self):
        # Each row: keys or menu steps, and the text after each step. Typing
        # without moving the cursor is one step, as on the desktop.
        undo, redo, redo_y = "undo", "redo", "redo_y"
        menu_undo, menu_redo = "menu_undo", "menu_redo"
        cases = [
            ("two letters, undone twice, redone", ["gu", undo, undo, redo], ["GU", "", "", "GU"]),
            ("four letters, undone four times, redone",
             ["gufo", undo, undo, undo, undo, redo, redo], ["GUFO", "", "", "", "", "GUFO", "GUFO"]),
            ("one letter, undone, redone", ["g", undo, redo], ["G", "", "G"]),
            ("redo with Ctrl+Y", ["g", undo, redo_y], ["G", "", "G"]),
            ("a moved cursor starts a new step",
             ["gfo", Keys.LEFT, Keys.LEFT, "u", undo, undo, redo, redo],
             ["GFO", "GFO", "GFO", "GUFO", "GFO", "", "GFO", "GUFO"]),
            ("a refused eleventh letter is no step",
             ["abcde", Keys.HOME, Keys.END, "fghijk", undo, redo], ["ABCDE", "ABCDE", "ABCDE", "ABCDEFGHIJ",
                                                                     "ABCDE", "ABCDEFGHIJ"]),
            ("a deletion is a step", ["gufo", Keys.BACKSPACE, undo, redo], ["GUFO", "GUF", "GUFO", "GUF"]),
            ("undo and redo from the menu", ["gufo", menu_undo, menu_redo, menu_undo], ["GUFO", "", "GUFO", ""]),
            ("a new edit forgets what was undone", ["gufo", undo, "bacche", redo], ["GUFO", "", "BACCHE", "BACCHE"]),
        ]
        for number, (why, steps, texts) in enumerate(cases, 1):
            with self.subTest(why):
                self.box(number).click()
                seen = []
                for step in steps:
                    if step == undo:
                        self.undo()
                    elif step == redo:
                        self.redo()
                    elif step == redo_y:
                        self.keys(Keys.CONTROL, "y")
                    elif step in (menu_undo, menu_redo):
                        self.menu("historyUndo" if step == menu_undo else "historyRedo")
                    else:
                        self.keys(step)
                    seen.append(self.value(number))
                self.assertEqual(seen, texts)

    def test_undo_puts_the_cursor_where_the_undone_edit_was(self):
        self.box(1).click()
        self.keys("gfo", Keys.LEFT, Keys.LEFT, "u")
        self.undo()
        self.assertEqual((self.value(1), self.caret()), ("GFO", [3, 3]))
        self.redo()
        self.assertEqual((self.value(1), self.caret()), ("GUFO", [2, 2]))

    def test_the_programs_text_starts_the_history_afresh(self):
        self.box(1).click()
        self.keys("gufx")
        self.button("Verifica").click()  # wrong: emptied
        self.box(1).click()
        self.undo()
        self.assertEqual(self.value(1), "")
        self.keys("gufo")
        self.button("Verifica").click()
        self.assertEqual((self.score(), self.value(1)), ("1", "GUFO"))

    def test_the_browsers_own_undo_is_put_right(self):
        # Where the browser would not let its menu's undo be replaced, it undoes
        # its own way; the box puts back the text its history says.
        self.box(1).click()
        self.keys("gu")
        self.d.execute_script(
            "var b = document.activeElement;"
            "b.dispatchEvent(new InputEvent('beforeinput', {inputType: 'historyUndo', bubbles: true}));"
            "b.value = 'gUG';"
            "b.dispatchEvent(new InputEvent('input', {inputType: 'historyUndo', bubbles: true}));")
        self.assertEqual(self.value(1), "")
        self.redo()
        self.assertEqual(self.value(1), "GU")

    # -- what is shown is what is checked ----------------------------------------------
    def test_lone_surrogates_are_neither_shown_nor_held(self):
        cases = [
            ("a high surrogate before letters", "'\\uD83D' + 'gufo'", "GUFO"),
            ("a low surrogate alone", "'bac\\uDC00che'", "BACCHE"),
            ("a high surrogate before a letter", "'\\uD800A'", "A"),
        ]
        for number, (why, inserted, shown) in enumerate(cases, 1):
            with self.subTest(why):
                self.box(number).click()
                self.exec_insert(inserted)
                self.assertEqual(self.value(number), shown)
                self.assertFalse(self.d.execute_script("return /[\\uD800-\\uDFFF]/.test(arguments[0].value)",
                                                       self.box(number)))
        self.button("Verifica").click()
        self.assertEqual(self.texts()[:3], ["GUFO", "BACCHE", ""], "held as shown: the right ones stay")
        self.assertEqual(self.score(), "2")

    def test_no_half_character_at_the_limit(self):
        cases = [
            ("a flag after nine letters", "abcdefghi", "'\\uD83C\\uDDEE\\uD83C\\uDDF9'", "ABCDEFGHI"),
            ("a flag after eight letters", "abcdefgh", "'\\uD83C\\uDDEE\\uD83C\\uDDF9'",
             "ABCDEFGH\U0001F1EE\U0001F1F9"),
            ("a letter and its accent after nine letters", "abcdefghi", "'e\\u0301'", "ABCDEFGHI"),
            ("a thumb and its skin tone after nine letters", "abcdefghi", "'\\uD83D\\uDC4D\\uD83C\\uDFFD'",
             "ABCDEFGHI"),
        ]
        for number, (why, typed, inserted, shown) in enumerate(cases, 1):
            with self.subTest(why):
                self.box(number).click()
                self.keys(typed)
                self.exec_insert(inserted)
                self.assertEqual(self.value(number), shown)

    # -- the cursor ---------------------------------------------------------------------
    def test_cursor_after_a_paste_the_box_changes(self):
        self.d.execute_script(
            "var t = document.createElement('textarea'); t.id = 'clip'; document.body.appendChild(t);"
            "t.value = 'GUFO\\u200B';")
        self.d.find_element(By.ID, "clip").click()
        self.keys(Keys.CONTROL, "a")
        self.keys(Keys.CONTROL, "c")
        self.box(1).click()
        self.keys("gufo", Keys.HOME, Keys.CONTROL, "v")
        self.assertEqual((self.value(1), self.caret()), ("GUFOGUFO", [4, 4]))
        self.keys("x")
        self.assertEqual(self.value(1), "GUFOXGUFO")

    # -- drops and input methods ---------------------------------------------------------
    @needs("composition")
    @needs("native-drop")
    def test_a_drop_goes_in_the_box_it_is_dropped_on_while_another_composes(self):
        self.box(1).click()
        self.d.execute_cdp_cmd("Input.imeSetComposition", {"text": "gufo", "selectionStart": 4, "selectionEnd": 4})
        self.assertEqual(self.value(1), "gufo", "composing")
        x, y = self.d.execute_script(
            "var r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]",
            self.box(2))
        data = {"items": [{"mimeType": "text/plain", "data": "bacche"}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.d.execute_cdp_cmd("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})
        self.assertEqual(self.value(2), "BACCHE")
        self.assertIn(self.value(1), ("gufo", "GUFO"), "box 1 keeps its own text")
        self.button("Verifica").click()
        self.assertEqual((self.texts()[:2], self.score()), (["GUFO", "BACCHE"], "2"))

    # -- start and end ------------------------------------------------------------------
    def test_typing_right_after_start_fills_box_1(self):
        self.assertEqual(self.active(), "Casella 1")
        self.keys("gufo")
        self.assertEqual(self.value(1), "GUFO")

    @needs("key-repeat")
    def test_holding_enter_on_exit_does_not_play_again(self):
        page = self.d.find_element(By.TAG_NAME, "html")
        self.d.execute_script("arguments[0].focus()", self.button("Esci"))
        self.d.execute_script("window.repeats = 0; addEventListener('keydown', function (e) {"
                              "  if (e.repeat) window.repeats++; }, true);"
                              "window.pressed = 0; document.getElementById('vcl-again')"
                              ".addEventListener('click', function () { window.pressed++; });")
        self.engine.hold_key(Keys.ENTER, 5)
        self.assertEqual(self.d.execute_script("return window.repeats"), 5, "the key repeated")
        self.assertFalse(self.stale(page), "the page was not started again")
        self.assertEqual(self.d.execute_script("return window.pressed"), 0)
        self.assertTrue(self.d.find_element(By.ID, "vcl-ended").is_displayed())
        self.assertEqual(self.active(), "Gioca di nuovo")
        # A new press does.
        self.keys(Keys.ENTER)
        self.wait_until(lambda: self.stale(page), "starting again")


if __name__ == "__main__":
    sys.exit(page_test.main())
