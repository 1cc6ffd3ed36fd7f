#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page in a real headless Chromium, served on 127.0.0.1: real clicks, keys and taps, the columns and the face
# that draws them, the first frame taken over, a phone's screen, dark and high-contrast, the accessibility tree and
# axe-core, offline through the service worker, the page's safety (its Content-Security-Policy, no other origin,
# nothing stored), the end, and the error box. Each class is one ctest test, with a browser of its own:
#   test_chromium.py Input|Layout|FirstFrame|Phone|Appearance|Accessibility|Offline|Install|Safety|ErrorBox
# HENCHOU_WEB_SITE names the built site, HENCHOU_WEB_FAILING the page whose handler throws, HENCHOU_AXE axe-core's
# axe.min.js, HENCHOU_WEB_PICTURES where the pictures go.
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chartchecks import CONTROLS, TWO_FRAMES, ChartChecks, ChartTests  # noqa: E402
from webharness import (ROW_NAMES, ROWS, TITLE, Chromium, announcement, chart, close, serve_and_open,  # noqa: E402
                        site_folder, wait_for)


class PageTest(unittest.TestCase):
    """A Chromium and a server of the class's own; the page opened anew, at its start, before each test."""

    width, height = 800, 600

    @classmethod
    def folder(cls):
        return site_folder()

    @classmethod
    def setUpClass(cls):
        cls.server, cls.browser = serve_and_open(cls.folder(), Chromium, cls.width, cls.height)

    @classmethod
    def tearDownClass(cls):
        close(cls.server, cls.browser)

    def setUp(self):
        # What the browser logged before this test is not this test's.
        self.browser.take_logs()
        self.browser.logs, self.browser.events = [], []
        self.prepare()
        self.reopen()

    def prepare(self):
        pass

    def reopen(self):
        self.browser.open(self.server.origin + "/")

    def cdp(self, command, params=None):
        return self.browser.cdp(command, params)


class Input(PageTest, ChartTests):
    browser_name = "chromium"

    def test_tap(self):
        self.check_tap()

    def test_columns_and_face(self):
        for presses in (0, 5):
            with self.subTest(presses=presses):
                for _ in range(presses):
                    self.browser.click("Button1")
                self.browser.wait_rows(presses)
                self.check_columns()
                self.check_page_face()

    def check_page_face(self):
        """The rows and the buttons are drawn in the page's own face, not one the machine happens to have."""
        self.cdp("DOM.enable")
        self.cdp("CSS.enable")
        root = self.cdp("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        for control in ROWS + ["Button1", "Button2"]:
            node = (self.cdp("DOM.querySelector", {"nodeId": root, "selector": f"#{control} > .inner .caption"})
                    ["nodeId"] or self.cdp("DOM.querySelector", {"nodeId": root, "selector": f"#{control}"})["nodeId"])
            fonts = self.cdp("CSS.getPlatformFontsForNode", {"nodeId": node})["fonts"]
            self.assertTrue(fonts, f"{control} is drawn in some face")
            for font in fonts:
                self.assertTrue(font["isCustomFont"], f"{control} drawn in the machine's {font['familyName']}")

    def test_ended(self):
        self.browser.click("Button2")
        self.check_ended()
        self.browser.screenshot("chromium-ended")

    def test_ended_closes_a_window_a_script_opened(self):
        """A window the page may close (one a script opened) closes at 終了."""
        driver = self.browser.driver
        first = driver.current_window_handle
        self.browser.value(f"window.open({json.dumps(self.server.origin + '/')}, '_blank', 'popup') !== null")
        opened = wait_for(lambda: [h for h in driver.window_handles if h != first], "the opened window")[0]
        driver.switch_to.window(opened)
        try:
            self.browser.wait_state("running")
            self.browser.click("Button2")
            wait_for(lambda: opened not in driver.window_handles, "the opened window to close")
        finally:
            driver.switch_to.window(first)
        self.assertEqual(self.browser.state(), "running", "the first window's chart goes on")


class Phone(PageTest, ChartChecks):
    """A phone's screen: 360 × 640 CSS pixels at three device pixels each, touch, a mobile viewport."""

    def prepare(self):
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": 360, "height": 640, "deviceScaleFactor": 3, "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def test_fits_the_width(self):
        b = self.browser
        self.assertEqual(b.value("window.innerWidth"), 360, "the page lays out at the phone's width")
        scroll = b.value("[document.documentElement.scrollWidth, document.documentElement.clientWidth]")
        self.assertLessEqual(scroll[0], scroll[1], "no horizontal scrolling")
        boxes = b.value(f"""{json.dumps(CONTROLS)}.map((id) => {{
            const r = document.getElementById(id).getBoundingClientRect();
            return [id, r.left, r.top, r.right, r.bottom]; }})""")
        view = b.value("[window.visualViewport.width, window.visualViewport.height]")
        for name, left, top, right, bottom in boxes:
            self.assertGreaterEqual(left, 0, name)
            self.assertGreaterEqual(top, 0, name)
            self.assertLessEqual(right, view[0] + 0.01, f"{name} inside the screen's width")
            self.assertLessEqual(bottom, view[1] + 0.01, f"{name} inside the screen's height")
        chart_box = {name: (left, top, right, bottom) for name, left, top, right, bottom in boxes}
        left, top = chart_box["Panel1"][:2]
        right, bottom = chart_box["Panel4"][2:]
        # Scaled as one: the chart keeps the design's proportions.
        self.assertAlmostEqual((right - left) / (bottom - top), 400 / 128, delta=0.05)
        self.check_columns()
        b.screenshot("chromium-phone")

    def test_tap(self):
        self.check_tap()
        self.check_columns()


# Each control's box in CSS pixels, relative to the chart's top left corner (Panel1's).
BOXES = f"""(() => {{ const origin = document.getElementById("Panel1").getBoundingClientRect();
    return Object.fromEntries({json.dumps(CONTROLS)}.map((id) => {{
        const r = document.getElementById(id).getBoundingClientRect();
        return [id, [r.left - origin.left, r.top - origin.top, r.width, r.height]]; }})); }})()"""

# The design's places and sizes: the rows stacked in Panel1 inside its bevel, the bar below, the two buttons on it.
DESIGN = {
    "Panel1": [0, 0, 400, 97], "Panel2": [1, 1, 398, 24], "Panel5": [1, 25, 398, 24], "Panel3": [1, 49, 398, 24],
    "Panel6": [1, 73, 398, 23], "Panel4": [0, 97, 400, 31], "Button1": [240, 100, 75, 25],
    "Button2": [320, 100, 75, 25],
}


class Layout(PageTest, ChartChecks):
    """The chart at the design's measures on a desktop's screen, centred, at one and at two device pixels per CSS
    pixel."""

    def test_design(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                self.cdp("Emulation.setDeviceMetricsOverride",
                         {"width": 800, "height": 600, "deviceScaleFactor": scale, "mobile": False})
                self.reopen()
                boxes = self.browser.value(BOXES)
                for control, want in DESIGN.items():
                    for got, expected, what in zip(boxes[control], want, ("left", "top", "width", "height")):
                        self.assertAlmostEqual(got, expected, delta=0.01, msg=f"{control}'s {what}")
                chart_box = self.browser.value("""(() => { const r = document.getElementById("Panel1")
                    .getBoundingClientRect(); return [r.left, r.top, innerWidth, innerHeight]; })()""")
                left, top, width, height = chart_box
                self.assertAlmostEqual(left, (width - 400) / 2, delta=1, msg="centred across")
                self.assertAlmostEqual(top, (height - 128) / 2, delta=1, msg="centred down")
                self.check_columns()
                self.browser.screenshot(f"chromium-scale-{scale}")


# Set in the document before its own scripts run: what the first frame holds as the browser first draws it, and,
# with `alter`, an attribute of the page's own markup changed before the program runs, as an extension may do.
FIRST_FRAME = """((alter) => {
    const seen = window.henchouFirstFrame = {};
    document.addEventListener("readystatechange", () => {
        if (document.readyState !== "interactive")
            return;
        seen.panel = document.getElementById("Panel3");
        seen.button = document.getElementById("Button1");
        if (alter)
            seen.panel.setAttribute("data-added", "");
        // The next frame is the first drawn with the whole chart in the document.
        requestAnimationFrame(() => {
            seen.state = document.documentElement.dataset.state;
            seen.focused = document.activeElement ? document.activeElement.id : "";
        });
    });
})(%s)"""


class FirstFrame(PageTest, ChartChecks):
    """The page's first frame, written at build time from the design, is the chart as the program starts it, focus
    on 変調 from the first frame drawn; the program takes the frame's elements over where they are its own tree, and
    builds the chart anew where the frame has been changed."""

    def test_taken_over_or_replaced(self):
        b = self.browser
        for alter in (False, True):
            with self.subTest(altered=alter):
                script = self.cdp("Page.addScriptToEvaluateOnNewDocument",
                                  {"source": FIRST_FRAME % ("true" if alter else "false")})["identifier"]
                try:
                    self.reopen()
                finally:
                    self.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
                seen = b.value("""(() => { const s = henchouFirstFrame; return {state: s.state,
                    focused: s.focused, panelKept: s.panel === document.getElementById("Panel3"),
                    buttonKept: s.button === document.getElementById("Button1")}; })()""")
                self.assertEqual(seen["focused"], "Button1",
                                 f"the focus on 変調 in the first frame drawn (the page {seen['state']})")
                self.assertEqual(seen["panelKept"], not alter, "the frame's row taken over only if unchanged")
                self.assertEqual(seen["buttonKept"], not alter, "the frame's button taken over only if unchanged")
                self.check_start()
                self.assertFalse(b.value("document.getElementById('Panel3').hasAttribute('data-added')"))
                self.assertEqual(b.value("document.querySelectorAll('#Panel1').length"), 1, "one chart")
                b.click("Button1")
                b.wait_rows(1)
                self.assertEqual(b.focused(), "Button1")


def colour(text):
    """An rgb()/rgba() computed colour as (r, g, b, a)."""
    inside = text[text.index("(") + 1:text.index(")")].replace("/", " ").replace(",", " ").split()
    values = [float(v) for v in inside]
    return tuple(values[:3]) + ((values[3],) if len(values) > 3 else (1.0,))


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# A row's text colour and the first background behind it that is not transparent.
ROW_COLOURS = """((id) => {
    let e = document.getElementById(id);
    const text = getComputedStyle(e).color;
    while (e && getComputedStyle(e).backgroundColor.match(/rgba\\(.*, 0\\)|transparent/)) e = e.parentElement;
    return [text, e ? getComputedStyle(e).backgroundColor : "rgb(255, 255, 255)"];
})"""


class Appearance(PageTest):
    """Light, dark and high contrast, as the system asks."""

    def media(self, *features):
        self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": n, "value": v} for n, v in features]})
        # The page's styles follow a change of the media at once; a frame later it is drawn.
        self.browser.value(TWO_FRAMES)

    def row_colours(self):
        return [tuple(colour(c) for c in self.browser.value(f"{ROW_COLOURS}({json.dumps(row)})")) for row in ROWS]

    def test_dark_and_contrast(self):
        self.media(("prefers-color-scheme", "light"), ("prefers-contrast", "no-preference"))
        light = self.row_colours()
        self.browser.screenshot("chromium-light")
        for text, background in light:
            self.assertGreater(luminance(background), 0.4, "a light background in light mode")
            self.assertGreaterEqual(contrast(text, background), 4.5)

        self.media(("prefers-color-scheme", "dark"), ("prefers-contrast", "no-preference"))
        dark = self.row_colours()
        self.browser.screenshot("chromium-dark")
        for text, background in dark:
            self.assertLess(luminance(background), 0.2, "a dark background in dark mode")
            self.assertGreaterEqual(contrast(text, background), 4.5)

        for scheme in ("light", "dark"):
            self.media(("prefers-color-scheme", scheme), ("prefers-contrast", "more"))
            more = self.row_colours()
            self.browser.screenshot(f"chromium-high-contrast-{scheme}")
            for text, background in more:
                self.assertGreaterEqual(contrast(text, background), 7, f"high contrast, {scheme}")

        self.media(("forced-colors", "active"))
        self.browser.screenshot("chromium-forced-colours")
        self.browser.click("Button1")
        self.browser.wait_rows(1)


def ax_reading(browser):
    """What a screen reader reads of the page through Chromium's accessibility tree, in its order: each text, each
    button by its name, and the name an element is given beside its content (a group's, a region's)."""
    nodes = browser.cdp("Accessibility.getFullAXTree")["nodes"]
    by_id = {n["nodeId"]: n for n in nodes}
    read, buttons, statuses = [], [], []

    def walk(node):
        role = node.get("role", {}).get("value", "")
        name = node.get("name", {}).get("value", "")
        kids = [by_id[c] for c in node.get("childIds", []) if c in by_id]
        if node.get("ignored"):
            pass
        elif role in ("StaticText", "text"):
            read.append(name)
            return
        elif role == "button":
            buttons.append(name)
            read.append(name)
            return
        elif role == "status":
            statuses.append(words(text_of(node, by_id)))
        elif name and role not in ("RootWebArea", "WebArea"):
            read.append(name)
        for kid in kids:
            walk(kid)

    for root in (n for n in nodes if not n.get("parentId")):
        walk(root)
    return words(" ".join(read)), buttons, statuses


def text_of(node, by_id):
    if node.get("role", {}).get("value") in ("StaticText", "text"):
        return node.get("name", {}).get("value", "")
    return " ".join(text_of(by_id[c], by_id) for c in node.get("childIds", []) if c in by_id)


def words(text):
    return " ".join(text.split())


class Accessibility(PageTest, ChartChecks):
    def test_tree(self):
        for presses in (0, 1):
            with self.subTest(presses=presses):
                if presses:
                    self.browser.click("Button1")
                    self.browser.wait_rows(presses)
                    wait_for(lambda: self.live_region() == announcement(presses), "the announcement")
                reading, buttons, statuses = ax_reading(self.browser)
                self.assertEqual(buttons, ["変調", "終了"])
                # Each row by its name and its notes, in the order the rows stand on the screen.
                at = 0
                for row, notes in zip(ROWS, chart(presses)):
                    said = words(f"{ROW_NAMES[row]} {notes}")
                    found = reading.find(said, at)
                    self.assertGreaterEqual(found, 0, f"{said!r} after {reading[:at]!r} in {reading!r}")
                    at = found + len(said)
                self.assertEqual(statuses, [announcement(presses) if presses else ""], "one live region")

    def live_region(self):
        return self.browser.value("document.getElementById('announcement').textContent.trim()")

    def test_live_region(self):
        b = self.browser
        self.assertEqual(b.value("""["role", "aria-live", "aria-atomic"].map((a) =>
            document.getElementById("announcement").getAttribute(a))"""), ["status", "polite", "true"])
        for presses in (1, 11, 12):
            with self.subTest(presses=presses):
                self.reopen()
                for _ in range(presses):
                    b.click("Button1")
                b.wait_rows(presses)
                wait_for(lambda: self.live_region() == announcement(presses), f"the announcement {presses}")

    def test_storm_announced_once(self):
        """A storm of presses is announced once, when it has passed."""
        b = self.browser
        b.value("""(() => { window.henchouSaid = []; window.henchouPressed = [];
            const region = document.getElementById("announcement");
            new MutationObserver(() => { const t = region.textContent.trim(); if (t) henchouSaid.push(t); })
                .observe(region, {childList: true, characterData: true, subtree: true});
            document.addEventListener("keydown", () => henchouPressed.push(performance.now()), true);
            return true; })()""")
        b.keys(*["Space"] * 7)
        b.wait_rows(7)
        wait_for(lambda: self.live_region() == announcement(7), "the storm's announcement")
        self.settle_after_keys()
        said = b.value("henchouSaid")
        gaps = b.value("henchouPressed.slice(1).map((t, i) => Math.round(t - henchouPressed[i]))")
        self.assertEqual(said, [announcement(7)], f"one announcement (ms between the presses: {gaps})")

    def axe(self):
        path = os.environ.get("HENCHOU_AXE", "")
        with open(path, encoding="utf-8") as f:
            source = f.read()
        self.browser.js(source)
        return self.browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then((r) => done(r.violations.map((v) => ["
            "v.id, v.help, v.nodes.map((n) => n.target.join(' '))])), (e) => done(['error', String(e)]));")

    def test_axe(self):
        self.assertEqual(self.axe(), [], "axe-core at the start")
        self.browser.click("Button1")
        self.browser.wait_rows(1)
        self.assertEqual(self.axe(), [], "after a press")
        self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.assertEqual(self.axe(), [], "dark")
        self.cdp("Emulation.setEmulatedMedia", {"features": []})
        self.browser.click("Button2")
        self.browser.wait_state("ended")
        self.assertEqual(self.axe(), [], "ended")


class Offline(PageTest):
    def test_after_one_visit(self):
        b = self.browser
        self.assertTrue(b.value("navigator.serviceWorker.ready.then(() => true)"), "the service worker is active")
        # Its copy of the page holds the site's own files only.
        cached = b.value("""caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n)
            .then((c) => c.keys())))).then((lists) => lists.flat().map((r) => r.url))""")
        self.assertTrue(cached, "the service worker keeps a copy")
        for url in cached:
            self.assertTrue(url.startswith(self.server.origin + "/"), url)
        self.server.stop()
        self.cdp("Network.enable")
        self.cdp("Network.emulateNetworkConditions",
                 {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            for how in ("reload", "navigate"):
                with self.subTest(how=how):
                    b.driver.get("about:blank")
                    b.open(self.server.origin + "/")
                    self.assertEqual(b.rows(), chart(0))
                    b.click("Button1")
                    b.wait_rows(1)
        finally:
            self.cdp("Network.emulateNetworkConditions",
                     {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


class Install(PageTest):
    def test_installable(self):
        """Chromium finds the page installable as an app: its manifest names it, gives its icons and a window of
        its own, and the service worker is there."""
        self.browser.value("navigator.serviceWorker.ready.then(() => true)")
        found = self.cdp("Page.getAppManifest")
        self.assertEqual(found["errors"], [])
        manifest = found["manifest"]
        self.assertEqual(manifest["name"], TITLE)
        self.assertEqual(manifest["display"], "kStandalone")
        sizes = {icon["sizes"] for icon in manifest["icons"]}
        self.assertLessEqual({"192x192", "512x512"}, sizes)
        for icon in manifest["icons"]:
            self.assertTrue(icon["url"].startswith(self.server.origin + "/"), icon["url"])
            size = int(icon["sizes"].split("x")[0])
            # The icon is there, at the size the manifest says.
            got = self.browser.value(f"""new Promise((done) => {{ const i = new Image();
                i.onload = () => done([i.naturalWidth, i.naturalHeight]); i.onerror = () => done(null);
                i.src = {json.dumps(icon["url"])}; }})""")
            self.assertEqual(got, [size, size], icon["url"])
        self.assertEqual(self.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])


class Safety(PageTest):
    def test_policy(self):
        """The page names a strict Content-Security-Policy, and the browser enforces it: an inline script and an
        inline style of its own are refused."""
        with open(os.path.join(site_folder(), "index.html"), encoding="utf-8") as f:
            html = f.read()
        policy = self.browser.value("""(() => { const m = document.querySelector(
            'meta[http-equiv="Content-Security-Policy" i]'); return m ? m.content : ""; })()""")
        self.assertTrue(policy, "a Content-Security-Policy in the page")
        self.assertIn(policy.split(";")[0].split()[0], html)
        directives = {d.split()[0]: d.split()[1:] for d in policy.split(";") if d.strip()}
        scripts = directives.get("script-src", directives.get("default-src"))
        self.assertIsNotNone(scripts, policy)
        for source in scripts:
            self.assertIn(source, ("'self'", "'wasm-unsafe-eval'"), f"script-src allows {source}")
        self.assertIn("default-src", directives, policy)
        for directive, sources in directives.items():
            for source in sources:
                self.assertNotIn(source, ("*", "'unsafe-inline'", "'unsafe-eval'", "http:", "https:", "data:"),
                                 f"{directive} allows {source}")
        refused = self.browser.value("""new Promise((done) => {
            document.addEventListener("securitypolicyviolation", (e) => done(e.violatedDirective), {once: true});
            const s = document.createElement("script");
            s.textContent = "window.henchouInline = true";
            document.head.append(s);
            setTimeout(() => done(window.henchouInline ? "ran" : "nothing"), 5000);
        })""")
        self.assertTrue(refused.startswith("script-src"), f"an inline script: {refused}")
        # A style the page does not name by its hash is refused too, and changes nothing.
        refused = self.browser.value("""new Promise((done) => {
            document.addEventListener("securitypolicyviolation", (e) => done(e.violatedDirective), {once: true});
            const s = document.createElement("style");
            s.textContent = "#Panel2 { visibility: hidden }";
            document.head.append(s);
            setTimeout(() => done(getComputedStyle(document.getElementById("Panel2")).visibility), 5000);
        })""")
        self.assertTrue(refused.startswith("style-src"), f"an inline style: {refused}")

    def test_quiet_and_own(self):
        """No console error or refused load, no request to another origin, nothing kept of the user's."""
        b = self.browser
        for _ in range(3):
            b.click("Button1")
        b.wait_rows(3)
        b.value("navigator.serviceWorker.ready.then(() => true)")
        logs, events = b.take_logs()
        errors = [f"{e['level']} {e.get('source')}: {e['message']}" for e in logs if e["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(errors, [], "the console")
        urls = [e["params"]["request"]["url"] for e in events if e["method"] == "Network.requestWillBeSent"]
        self.assertTrue(urls)
        others = [u for u in urls if not u.startswith(self.server.origin + "/")]
        self.assertEqual(others, [], "requests to another origin")
        kept = b.value("""indexedDB.databases().then((dbs) => ({cookie: document.cookie,
            local: localStorage.length, session: sessionStorage.length, databases: dbs.map((d) => d.name)}))""")
        self.assertEqual(kept, {"cookie": "", "local": 0, "session": 0, "databases": []})
        self.assertEqual(self.cdp("Network.getAllCookies")["cookies"], [])
        usage = self.cdp("Storage.getUsageAndQuota", {"origin": self.server.origin})["usageBreakdown"]
        stored = {u["storageType"] for u in usage if u["usage"] > 0}
        self.assertLessEqual(stored, {"service_workers", "cache_storage"}, "what the origin stores")


class ErrorBox(PageTest):
    """The page whose handler throws: the error box as a modal dialog, OK closes it, the program goes on."""

    @classmethod
    def folder(cls):
        return site_folder("HENCHOU_WEB_FAILING")

    def reopen(self):
        self.browser.open(self.server.origin + "/", state=None)

    def box(self):
        return self.browser.value("""(() => { const d = document.getElementById("errorbox");
            if (!d || !d.open) return null;
            const label = d.getAttribute("aria-labelledby");
            return {modal: d.matches(":modal"), caption: label ? document.getElementById(label).textContent.trim()
                    : (d.getAttribute("aria-label") || ""), text: d.textContent,
                    focused: document.activeElement && d.contains(document.activeElement)
                             ? document.activeElement.textContent.trim() : null,
                    role: d.getAttribute("role") || ""}; })()""")

    def close_box(self):
        b = self.browser
        b.value("""(() => { const d = document.getElementById("errorbox");
            const ok = [...d.querySelectorAll("button")].find((e) => e.textContent.trim() === "OK");
            ok.id = ok.id || "henchou-errorbox-ok"; return ok.id; })()""")
        ok = b.value("""[...document.getElementById("errorbox").querySelectorAll("button")]
            .find((e) => e.textContent.trim() === "OK").id""")
        b.click(ok)
        wait_for(lambda: self.box() is None, "OK to close the error box")

    def test_error_box(self):
        b = self.browser
        b.wait_state("running")
        # The window's creation throws after setting its panel's caption: its error box comes first, and the window
        # is shown all the same.
        box = wait_for(self.box, "the creation's error box")
        self.assertIn("作成できません", box["text"])
        self.assertTrue(box["modal"], "a modal dialog")
        self.close_box()
        self.assertEqual(b.value("document.getElementById('Panel1').textContent.trim()"), "作成")
        seen = 0
        for clicks in (1, 2):
            b.click("Button1")
            box = wait_for(self.box, "the error box")
            self.assertTrue(box["modal"], "a modal dialog")
            self.assertTrue(box["caption"], "a caption")
            self.assertEqual(box["focused"], "OK", "the focus on OK")
            if clicks == 1:
                # A standard exception's own message; the second click throws something that is none.
                self.assertIn("押せません", box["text"])
                b.screenshot("chromium-errorbox")
            seen += 1
            self.close_box()
            self.assertEqual(b.state(), "running", "the program goes on")
            self.assertEqual(b.value("document.getElementById('Panel1').textContent.trim()"), str(clicks),
                             "the handler ran up to its throw")
        self.assertEqual(seen, 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
