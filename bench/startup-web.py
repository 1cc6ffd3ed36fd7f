#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Loads the page (build-web/site) and the hand-written page of the same chart (bench/web-floor, with the site's own
# face) in turns in one headless Chromium, the cache off and every load a first visit, both served compressed from
# one server on 127.0.0.1, and measures from navigation start:
#   first paint of the rows: the first contentful paint, where a frame had begun with all four rows' texts in the
#     document before it (every text of both pages is in the page's face, painted once it has loaded); else the
#     time the last of the rows' texts is first shown on the screen by the browser's element timing (and, beside
#     it, the first contentful paint itself);
#   first press: the time at which a press makes the rows move, with a mouse press and release on 変調 tried every
#     few milliseconds from navigation start, in loads of their own, which also time when the page says it is
#     running (its root's data-state);
#   bytes: what the server sent compressed for the page's own requests (the icons for installing aside), and with
#     the service worker's copy of the site.
#   bench/startup-web.py SITE FLOOR RUNS
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from webharness import Chromium, Server, wait_for  # noqa: E402

# Set in every document before its own scripts run: the times the benchmark reads. With `marking` the rows' texts are
# marked for the browser's element timing; the mark is an attribute the page did not write, so the page finds its first
# frame changed and builds the chart anew instead of taking the frame's elements: only the loads that time the paint
# mark them, and the loads that time the first press leave the page as a user's browser has it.
WATCH = r"""
((marking) => {
    const times = window.henchouTimes = {};
    const rows = ["Panel2", "Panel5", "Panel3", "Panel6"];
    const caption = (e) => e.querySelector(":scope > .inner .caption") || e;
    // Each row's text marked for the browser's element timing as soon as it is parsed, before any paint: the
    // time it is first shown on the screen, the earliest of what is reported for it.
    const shown = {};
    // The first frame that begins with the four rows' texts in the document: every text of both pages is in the
    // page's face, whose text the browser paints only once it has loaded, so a first contentful paint after it
    // shows them.
    const frame = () => {
        const found = rows.map((id) => document.getElementById(id));
        if (found.every((e) => e && caption(e).textContent.length === 36))
            times.present = performance.now();
        else
            requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
            if (entry.identifier in shown) shown[entry.identifier] = Math.min(shown[entry.identifier], entry.renderTime);
            else shown[entry.identifier] = entry.renderTime;
        if (rows.every((id) => id in shown)) times.rows = Math.max(...rows.map((id) => shown[id]));
    }).observe({type: "element", buffered: true});
    new MutationObserver(() => {
        // The browser times text by the block that holds it: the caption and every element up to its panel.
        for (const id of marking ? rows : []) {
            const panel = document.getElementById(id);
            for (let e = panel && caption(panel); e && e !== panel.parentElement; e = e.parentElement)
                if (!e.hasAttribute("elementtiming")) e.setAttribute("elementtiming", id);
        }
        if (!times.running && document.documentElement && document.documentElement.dataset.state === "running")
            times.running = performance.now();
        const moving = document.getElementById("Panel3");
        if (!times.moved && moving && caption(moving).textContent.startsWith("C# ")) times.moved = performance.now();
    }).observe(document, {subtree: true, childList: true, characterData: true, attributes: true,
                          attributeFilter: ["data-state"]});
})(%s);
"""

# The icons a browser fetches only to install the page.
INSTALL_ICONS = ("-192.png", "-512.png")


class Bench:
    def __init__(self, site, floor, log):
        self.log = log
        self.server = Server(f"site={site}", f"floor={floor}", gzip=True, log=log)
        # As a user without a screen reader meets the page: the renderer keeps no accessibility tree.
        self.browser = Chromium(800, 600, accessibility=False)
        b = self.browser
        b.cdp("Network.enable")
        b.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        b.cdp("Page.enable")
        self.watching = None

    def quit(self):
        try:
            self.browser.quit()
        finally:
            self.server.stop()

    def fresh(self, marking):
        """A first visit: nothing of the origin's kept (its service worker and its copy among it), watched with the
        rows' texts marked for the element timing or not."""
        b = self.browser
        if self.watching:
            b.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": self.watching})
        self.watching = b.cdp("Page.addScriptToEvaluateOnNewDocument",
                              {"source": WATCH % ("true" if marking else "false")})["identifier"]
        b.driver.get("about:blank")
        b.cdp("Storage.clearDataForOrigin", {"origin": self.server.origin, "storageTypes": "all"})
        b.take_logs()
        b.events = []

    def sent(self):
        with open(self.log) as f:
            return [(path, int(size)) for path, size in (line.split() for line in f)]

    def navigate(self, page):
        self.browser.cdp("Page.navigate", {"url": f"{self.server.origin}/{page}/"})

    def times(self):
        return self.browser.value("window.henchouTimes || null")

    def paint(self, page):
        """One load: the rows' first paint, the first contentful paint and the bytes."""
        b = self.browser
        self.fresh(marking=True)
        before = len(self.sent())
        self.navigate(page)
        times = wait_for(lambda: (self.times() or {}).get("rows") and self.times().get("present") and self.times(),
                         f"{page}'s rows painted")
        fcp = wait_for(lambda: b.value("""(performance.getEntriesByName("first-contentful-paint")[0] || {})
            .startTime"""), f"{page}'s first contentful paint")
        # The rows are shown by the first contentful paint if it came after a frame began with them; else when the
        # browser's element timing saw them shown.
        rows = fcp if times["present"] <= fcp else times["rows"]
        wait_for(lambda: b.value("document.readyState") == "complete", f"{page} loaded")
        wait_for(lambda: (self.times() or {}).get("running"), f"{page} running")
        # An installable page keeps its copy once its program has started.
        if b.value("'serviceWorker' in navigator && !!document.querySelector('link[rel=manifest]')"):
            b.value("navigator.serviceWorker.ready.then(() => true)")
        # What the page itself asked for, by the browser's own record; the server's count of each is its body.
        _, events = b.take_logs()
        asked = {e["params"]["request"]["url"].split(self.server.origin, 1)[-1]
                 for e in events if e["method"] == "Network.requestWillBeSent"}
        sent = self.sent()[before:]
        # Each of them once: the service worker's copy asks for the same files again.
        first = {}
        for path, size in sent:
            first.setdefault(path, size)
        own = sum(size for path, size in first.items() if path in asked and not path.endswith(INSTALL_ICONS))
        everything = sum(size for path, size in sent if not path.endswith(INSTALL_ICONS))
        return rows, fcp, own, everything

    def press(self, page, x, y):
        """One load: presses tried every few milliseconds from navigation start until the rows move."""
        b = self.browser
        self.fresh(marking=False)
        self.navigate(page)
        end = time.monotonic() + 60
        tries = 0
        while time.monotonic() < end:
            for kind in ("mousePressed", "mouseReleased"):
                b.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
            tries += 1
            times = self.times() or {}
            if times.get("moved"):
                return times["moved"], times["running"]
            time.sleep(0.003)
        raise RuntimeError(f"{page}: the rows never moved after {tries} presses")


def main():
    site, floor, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    log = os.path.join(os.path.dirname(os.path.abspath(floor)), "startup-web-served.log")
    open(log, "w").close()
    bench = Bench(site, floor, log)
    pages = ["site", "floor"]
    results = {p: {"rows": [], "fcp": [], "own": [], "everything": [], "press": [], "running": []} for p in pages}
    try:
        # Where 変調 stands, the same in both pages; and a first load of each, not counted, to warm the server.
        centres = {}
        for page in pages:
            bench.fresh(marking=False)
            bench.browser.open(f"{bench.server.origin}/{page}/")
            centres[page] = bench.browser.centre("Button1")
        for turn in range(runs):
            order = pages if turn % 2 == 0 else pages[::-1]
            for page in order:
                rows, fcp, own, everything = bench.paint(page)
                r = results[page]
                r["rows"].append(rows)
                r["fcp"].append(fcp)
                r["own"].append(own)
                r["everything"].append(everything)
            for page in order:
                press, running = bench.press(page, *centres[page])
                results[page]["press"].append(press)
                results[page]["running"].append(running)
    finally:
        bench.quit()

    median = {p: {k: statistics.median(v) for k, v in r.items()} for p, r in results.items()}
    names = {"site": "the page", "floor": "hand-written page"}
    print(f"{runs} loads of each, taking turns; medians (ms from navigation start, bytes compressed)")
    print(f"{'':20} {'rows painted':>13} {'first contentful':>17} {'running':>8} {'first press':>12} "
          f"{'page fetches':>13} {'with its copy':>14}")
    for p in pages:
        m = median[p]
        print(f"{names[p]:20} {m['rows']:13.1f} {m['fcp']:17.1f} {m['running']:8.1f} {m['press']:12.1f} "
              f"{m['own']:13,.0f} {m['everything']:14,.0f}")
    ratio = {k: median["site"][k] / median["floor"][k] for k in ("rows", "fcp", "press")}
    print(f"ratios page/hand-written: rows painted {ratio['rows']:.2f} (aim 1.05), first contentful "
          f"{ratio['fcp']:.2f}, first press {ratio['press']:.2f} (aim 1.5); the page's first load fetches "
          f"{median['site']['own'] / 1000:.1f} KB compressed (aim under 50 KB)")
    ranges = {p: {k: (min(v), max(v)) for k, v in r.items()} for p, r in results.items()}
    print("ranges: " + json.dumps({names[p]: {k: [round(a, 1), round(b, 1)] for k, (a, b) in r.items()}
                                   for p, r in ranges.items()}, ensure_ascii=False))


if __name__ == "__main__":
    main()
