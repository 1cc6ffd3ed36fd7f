# SPDX-License-Identifier: MIT
# The chart's behaviour as a user meets it, checked the same way in each browser: the start state, clicks, the
# keyboard rules, twelve presses back to the start, the columns, and the end. A test case mixes this in and gives
# self.browser (webharness.Chromium or webharness.Firefox) with the page open at its start.
import json

from webharness import CAPTION, ROWS, TITLE, chart, find_text_nodes_js, wait_for

# After one key, what the chart must show: presses of 変調 for each key (or chord) pressed at the start with the
# focus on 変調. Enter presses only while no Shift, Ctrl or Alt is held; Escape does nothing.
KEY_PRESSES = [
    ("Space", 1),
    ("Enter", 1),
    (("Shift", "Enter"), 0),
    (("Control", "Enter"), 0),
    (("Alt", "Enter"), 0),
    ("Escape", 0),
]

# Where the focus goes from each button: Tab and the arrows move it between the two, round at either end.
FOCUS_MOVES = [
    ("Button1", "Tab", "Button2"),
    ("Button2", ("Shift", "Tab"), "Button1"),
    ("Button1", "ArrowRight", "Button2"),
    ("Button1", "ArrowDown", "Button2"),
    ("Button2", "ArrowLeft", "Button1"),
    ("Button2", "ArrowUp", "Button1"),
    ("Button2", "ArrowRight", "Button1"),
    ("Button2", "ArrowDown", "Button1"),
    ("Button1", "ArrowLeft", "Button2"),
    ("Button1", "ArrowUp", "Button2"),
]

CONTROLS = ["Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Button1", "Button2"]

# What the page tells the suites: every key that reaches the document, counted as its keyup is seen.
COUNT_KEYS = """(() => {
    if (!window.henchouKeyUps) {
        window.henchouKeyUps = {};
        document.addEventListener("keyup", (e) => { henchouKeyUps[e.key] = (henchouKeyUps[e.key] || 0) + 1; }, true);
    }
    return true;
})()"""
# Two frames: whatever the page put off to a later task or frame after a key has been done by then.
TWO_FRAMES = "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => done(true)))))"


class ChartChecks:
    """Mixed into a unittest.TestCase whose self.browser has the page open, at its start, before each test, and
    whose reopen() opens it anew; its pictures' names begin with self.browser_name."""

    def settle_after_keys(self):
        """Presses F2, which the chart ignores, and waits until its keyup has reached the page and two frames have
        passed: every key sent before it has been handled by then."""
        self.browser.value(COUNT_KEYS)
        before = self.browser.value("henchouKeyUps.F2 || 0")
        self.browser.keys("F2")
        wait_for(lambda: self.browser.value("henchouKeyUps.F2 || 0") > before, "the keyup of F2")
        self.browser.value(TWO_FRAMES)

    def check_start(self):
        b = self.browser
        self.assertEqual(b.value("document.title"), TITLE)
        self.assertEqual(b.rows(), chart(0))
        self.assertEqual(b.focused(), "Button1", "the focus is on 変調 at start")
        buttons = b.value("""["Button1", "Button2"].map((id) => { const e = document.getElementById(id);
            return [e.tagName, e.textContent.trim()]; })""")
        self.assertEqual(buttons, [["BUTTON", "変調"], ["BUTTON", "終了"]])
        # The button bar holds the buttons and no text of its own.
        bar = b.value(f"""[...{CAPTION}(document.getElementById("Panel4")).childNodes]
            .filter((n) => n.nodeType === 3).map((n) => n.data).join("").trim()""")
        self.assertEqual(bar, "")

    def check_clicks(self):
        """Each click one semitone, the fixed rows untouched, twelve back to the start."""
        b = self.browser
        for presses in range(1, 13):
            b.click("Button1")
            b.wait_rows(presses)
            self.assertEqual(b.focused(), "Button1")
            if presses == 1:
                b.screenshot(f"{self.browser_name}-after-one-press")
        self.settle_after_keys()
        self.assertEqual(b.rows(), chart(0))

    def check_click_focuses(self):
        """A click gives the button the focus, then presses it."""
        b = self.browser
        b.keys("Tab")
        wait_for(lambda: b.focused() == "Button2", "the focus on 終了")
        b.click("Button1")
        b.wait_rows(1)
        self.assertEqual(b.focused(), "Button1")

    def check_key(self, key, presses):
        b = self.browser
        b.keys(key)
        self.settle_after_keys()
        self.assertEqual(b.rows(), chart(presses), f"after {key} at the start")
        self.assertEqual(b.focused(), "Button1", f"after {key}")

    def check_focus_move(self, start, key, end):
        b = self.browser
        b.value(f"document.getElementById({json.dumps(start)}).focus()")
        wait_for(lambda: b.focused() == start, f"the focus on {start}")
        b.keys(key)
        wait_for(lambda: b.focused() == end, f"{key} to take the focus from {start} to {end}")
        self.settle_after_keys()
        self.assertEqual(b.rows(), chart(0), f"{key} on {start} pressed nothing")
        self.assertEqual(b.focused(), end)

    def check_tap(self):
        """A tap presses as a click does: once."""
        self.browser.tap("Button1")
        self.browser.wait_rows(1)
        self.settle_after_keys()
        self.assertEqual(self.browser.rows(), chart(1), "one tap, one press")

    def check_columns(self):
        """Each row's twelve cells stand at the same x in all four rows, at one fixed pitch."""
        b = self.browser
        cells = b.value(f"(() => {{ {find_text_nodes_js()} return {json.dumps(ROWS)}.map(cells); }})()")
        for row, found in zip(ROWS, cells):
            self.assertEqual(found["length"], 36, f"{row} holds 36 characters")
        lefts = [c["lefts"] for c in cells]
        pitch = (lefts[0][11] - lefts[0][0]) / 11
        self.assertGreater(pitch, 10, "a cell is three characters of a 16-pixel face or thereabouts")
        for row, found in zip(ROWS, lefts):
            for k, (x, x0) in enumerate(zip(found, lefts[0])):
                self.assertAlmostEqual(x, x0, delta=0.05, msg=f"cell {k} of {row} against the top row's")
            for k in range(11):
                self.assertAlmostEqual(found[k + 1] - found[k], pitch, delta=0.05,
                                       msg=f"the pitch between cells {k} and {k + 1} of {row}")
        return pitch

    def check_ended(self):
        """The chart is gone and the page says it has ended and how to start it again."""
        b = self.browser
        b.wait_state("ended")
        shown = b.value(f"""{json.dumps(CONTROLS)}.filter((id) => {{ const e = document.getElementById(id);
            return e && e.getClientRects().length > 0; }})""")
        self.assertEqual(shown, [], "no control of the chart is left on the page")
        ended = b.value("""(() => { const e = document.getElementById("ended");
            return e && e.getClientRects().length > 0 ? e.textContent.trim() : null; })()""")
        self.assertTrue(ended, "the page says the program has ended")


class ChartTests(ChartChecks):
    """The tests every browser runs."""

    def test_start(self):
        self.check_start()
        self.browser.screenshot(f"{self.browser_name}-start")

    def test_clicks(self):
        self.check_clicks()

    def test_click_focuses(self):
        self.check_click_focuses()

    def test_keys(self):
        for key, presses in KEY_PRESSES:
            with self.subTest(key=key):
                self.check_key(key, presses)
                self.reopen()

    def test_focus_moves(self):
        for start, key, end in FOCUS_MOVES:
            with self.subTest(start=start, key=key):
                self.check_focus_move(start, key, end)
                self.reopen()
