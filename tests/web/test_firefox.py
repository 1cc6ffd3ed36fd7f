#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page in a real headless Firefox ESR, driven through Firefox's own WebDriver BiDi socket and served on
# 127.0.0.1: the start, real clicks and keys, twelve presses back to the start, the columns, and the end.
# HENCHOU_WEB_SITE names the built site, HENCHOU_WEB_PICTURES where the pictures go.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chartchecks import ChartTests  # noqa: E402
from webharness import BiDiError, Firefox, close, serve_and_open, site_folder, wait_for  # noqa: E402

class InFirefox(unittest.TestCase, ChartTests):
    browser_name = "firefox"
    @classmethod
    def setUpClass(cls):
        cls.server, cls.browser = serve_and_open(site_folder(), Firefox)

    @classmethod
    def tearDownClass(cls):
        close(cls.server, cls.browser)

    def setUp(self):
        self.reopen()

    def reopen(self):
        self.browser.open(self.server.origin + "/")

    def test_columns(self):
        for presses in (0, 7):
            with self.subTest(presses=presses):
                for _ in range(presses):
                    self.browser.keys("Space")
                self.browser.wait_rows(presses)
                self.check_columns()

    def test_ended(self):
        """終了 by the keyboard: Tab to it, then Enter. Firefox lets a page close a window that automation opened,
        as it lets one close a window a script opened: the window closes, or the page says the program ended."""
        b = self.browser
        try:
            b.keys("Tab", "Enter")
        except BiDiError as e:
            if "no longer exist" not in str(e):
                raise
        closed = wait_for(lambda: "closed" if not b.window_open() else b.state() == "ended" and "ended",
                          "the window to close or the page to end")
        if closed == "closed":
            b.new_window()
            return
        self.check_ended()
        b.screenshot("firefox-ended")

if __name__ == "__main__":
    unittest.main(verbosity=2)
