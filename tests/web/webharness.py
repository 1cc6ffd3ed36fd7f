# SPDX-License-Identifier: MIT
# What the browser suites share: the page's server, a headless Chromium driven through chromedriver with the
# DevTools protocol beside it, a headless Firefox driven through its own WebDriver BiDi socket, waiting for states,
# and the chart's rows as the suites expect them. Every process is started here and ended here by its id, and
# every browser's profile is a new temporary folder, removed with it.
import base64
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# The rows, top to bottom, and their start texts; state n is the start row transposed n semitones up.
SHARPS = "C  C# D  D# E  F  F# G  G# A  A# B  "
FLATS = "C  Db D  Eb E  F  Gb G  Ab A  Bb B  "
ROWS = ["Panel2", "Panel5", "Panel3", "Panel6"]
ROW_NAMES = {"Panel2": "変調前 シャープ", "Panel5": "変調前 フラット", "Panel3": "変調後 シャープ", "Panel6": "変調後 フラット"}
TITLE = "変調確認表"

# WebDriver's key values for the keys the suites press, by their names in the DOM's KeyboardEvent.key.
KEYS = {"Enter": "\ue007", "Escape": "\ue00c", "Tab": "\ue004", "Shift": "\ue008", "Control": "\ue009",
        "Alt": "\ue00a", "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014",
        "ArrowDown": "\ue015", "Space": "\ue00d", "F2": "\ue032"}


def shifted(row, presses):
    n = 3 * (presses % 12)
    return row[n:] + row[:n]


def chart(presses):
    """The four rows, top to bottom, after `presses` presses of 変調."""
    return [SHARPS, FLATS, shifted(SHARPS, presses), shifted(FLATS, presses)]


def announcement(presses):
    n = presses % 12
    return "変調なし" if n == 0 else f"半音{n}個上に変調"


# How long a state may take to come: generous, for a machine whose cores are all busy.
BOUND = float(os.environ.get("HENCHOU_WEB_BOUND", "60"))


class Timeout(AssertionError):
    pass


def wait_for(condition, what, bound=BOUND, every=0.02):
    """Polls `condition` until it gives something true and returns that; fails after `bound` seconds, saying
    `what` was awaited and what the condition last gave."""
    end = time.monotonic() + bound
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > end:
            raise Timeout(f"waited {bound:.0f} s for {what}; last saw {last!r}")
        time.sleep(every)


def end_process(process, bound=15):
    """Ends the process that this harness started (a subprocess.Popen), by its id: TERM, then KILL once it has had
    `bound` seconds."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(bound)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def processes_with(text):
    """The processes whose command line holds `text` (a browser's own profile folder, which names them all)."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    if text.encode() in f.read():
                        found.append(int(entry))
            except OSError:
                pass
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


class Server:
    """tests/web/serve.py on 127.0.0.1, on a port the system gave it."""

    def __init__(self, *folders, gzip=False, log=None):
        command = ["/usr/bin/python3", os.path.join(HERE, "serve.py"), *folders]
        if gzip:
            command.append("--gzip")
        if log:
            command += ["--log", log]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("port "):
            self.stop()
            raise RuntimeError(f"the server did not start: {line!r}")
        self.port = int(line.split()[1])
        self.origin = f"http://127.0.0.1:{self.port}"

    def stop(self):
        if self.process:
            end_process(self.process)
            self.process.stdout.close()
            self.process = None


def serve_and_open(folder, browser, *arguments):
    """A server of `folder` and a browser (a class of this module) made with `arguments`, neither left running
    when the other cannot start."""
    server = Server(folder)
    try:
        return server, browser(*arguments)
    except Exception:
        server.stop()
        raise


def close(server, browser):
    try:
        browser.quit()
    finally:
        server.stop()


def pictures_folder():
    folder = os.environ.get("HENCHOU_WEB_PICTURES") or os.path.join(tempfile.gettempdir(), "henchou-web-pictures")
    os.makedirs(folder, exist_ok=True)
    return folder


def site_folder(variable="HENCHOU_WEB_SITE"):
    """The built page that `variable` names (the site, or the failing page beside it)."""
    folder = os.environ.get(variable, "")
    if not folder or not os.path.isfile(os.path.join(folder, "index.html")):
        raise RuntimeError(f"no page at {folder!r} ({variable}): build it with scripts/build-web")
    return folder


# A panel's caption, the text a sighted user reads: the page draws it in an element of its own (beside the name a
# screen reader reads with it); a page without one holds it in the panel itself.
CAPTION = "((e) => e.querySelector(':scope > .inner .caption') || e)"

# The four rows' captions, top to bottom as they stand on the screen.
ROWS_ON_SCREEN = f"""{json.dumps(ROWS)}.map((id) => document.getElementById(id))
    .map((e) => [e.getBoundingClientRect().top, {CAPTION}(e).textContent])
    .sort((a, b) => a[0] - b[0]).map((r) => r[1])"""


def find_text_nodes_js():
    # The text of a row as its characters stand on the screen: the left edge of each cell's first character, from
    # a Range over that character in the caption's text nodes.
    return f"const caption = {CAPTION};" + r"""
        const cells = (id) => {
            const element = caption(document.getElementById(id));
            const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
            const lefts = [];
            let index = 0, right = 0;
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                for (let i = 0; i < node.length; ++i, ++index) {
                    const range = document.createRange();
                    range.setStart(node, i);
                    range.setEnd(node, i + 1);
                    const box = range.getBoundingClientRect();
                    if (index % 3 === 0) lefts.push(box.left);
                    right = Math.max(right, box.right);
                }
            }
            return {lefts, right, length: index};
        };
    """


class Page:
    """What the suites ask of the page in any browser; a browser gives value() (a JavaScript expression's value,
    a promise's once settled) and picture() (a PNG of the viewport, in base64)."""

    def state(self):
        return self.value("document.documentElement.dataset.state || ''")

    def wait_state(self, state):
        wait_for(lambda: self.state() == state, f"the page's state {state!r}")

    def rows(self):
        """The four rows' texts, top to bottom as they stand on the screen."""
        return self.value(ROWS_ON_SCREEN)

    def wait_rows(self, presses):
        want = chart(presses)
        seen = []

        def rows():
            seen[:] = [self.rows()]
            return seen[0] == want

        try:
            return wait_for(rows, f"the rows after {presses} presses")
        except Timeout as e:
            raise Timeout(f"{e}: rows {seen[0]!r}") from None

    def focused(self):
        return self.value("document.activeElement ? document.activeElement.id : ''")

    def screenshot(self, name):
        path = os.path.join(pictures_folder(), f"{name}.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.picture()))
        return path


# ---------------------------------------------------------------------------------------------------------------
# Chromium


class Chromium(Page):
    """Debian's Chromium, headless, through chromedriver (Selenium) with the DevTools protocol beside it."""

    def __init__(self, width=800, height=600, extra_arguments=(), accessibility=True):
        """`accessibility`: the renderer keeps its accessibility tree, as for a screen reader (the suites read it)."""
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="henchou-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--disable-default-apps",
                         "--disable-extensions", "--lang=ja",
                         f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
                         *(["--force-renderer-accessibility"] if accessibility else []), *extra_arguments]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.service = Service(executable_path="/usr/bin/chromedriver", log_output=subprocess.DEVNULL) \
            if "log_output" in Service.__init__.__code__.co_varnames else \
            Service(executable_path="/usr/bin/chromedriver", log_path=os.devnull)
        self.browser_pids = []
        try:
            self.driver = webdriver.Chrome(service=self.service, options=options)
        except Exception:
            self.service.stop()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        # The browser's processes, its crash handler among them, all name the profile: their ids, to make sure they
        # have ended once the driver has quit.
        self.browser_pids = processes_with(self.profile)
        self.driver.set_script_timeout(BOUND)
        self.logs = []

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()
            for pid in self.browser_pids:
                try:
                    wait_for(lambda: not alive(pid), f"the browser's process {pid} to end", bound=15)
                except Timeout:
                    os.kill(pid, signal.SIGKILL)
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def value(self, expression):
        """The value of a JavaScript expression in the page, a promise's once it has settled."""
        return self.driver.execute_script(f"return {expression}")

    def open(self, url, state="running"):
        self.driver.get(url)
        if state:
            self.wait_state(state)

    def centre(self, element_id):
        box = self.js("const b = document.getElementById(arguments[0]).getBoundingClientRect();"
                      "return [b.left + b.width / 2, b.top + b.height / 2]", element_id)
        return box

    def click(self, element_id):
        """A real click: the mouse moved over the element, pressed and released there."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By

        ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, element_id)).click().perform()

    def keys(self, *keys):
        """Real key presses into whatever has the focus; a tuple is a chord (modifiers held, then the key)."""
        from selenium.webdriver.common.action_chains import ActionChains

        actions = ActionChains(self.driver)
        for key in keys:
            *held, last = [KEYS.get(k, k) for k in (key if isinstance(key, tuple) else (key,))]
            for modifier in held:
                actions.key_down(modifier)
            actions.send_keys(last)
            for modifier in reversed(held):
                actions.key_up(modifier)
        actions.perform()

    def tap(self, element_id):
        """A tap of a finger on the element's centre, as a touch screen sends it."""
        x, y = self.centre(element_id)
        point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def picture(self):
        return self.cdp("Page.captureScreenshot", {"format": "png"})["data"]

    def take_logs(self):
        """What the browser logged (console messages, refused loads) and the DevTools protocol's events since the
        last call, kept in self.logs and self.events."""
        self.logs += self.driver.get_log("browser")
        events = [json.loads(entry["message"])["message"] for entry in self.driver.get_log("performance")]
        self.events = getattr(self, "events", []) + events
        return self.logs, self.events


# ---------------------------------------------------------------------------------------------------------------
# Firefox, through WebDriver BiDi


class BiDiError(RuntimeError):
    pass


class Firefox(Page):
    """Firefox ESR, headless, driven through its own WebDriver BiDi socket (Debian has no geckodriver)."""

    PREFERENCES = {
        # Nothing of Firefox's own traffic: no updates, reports or lists fetched, no first-run pages.
        "app.update.enabled": False,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "extensions.update.enabled": False,
        "intl.accept_languages": "ja",
    }

    def __init__(self, width=800, height=600):
        import websocket

        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="henchou-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for key, value in self.PREFERENCES.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        # Port 0: Firefox listens where the system lets it, and writes the port into the profile.
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--remote-debugging-port=0",
             "--profile", self.profile, f"--width={width}", f"--height={height}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
        self.next_id = 0
        self.events = []
        try:
            def listening():
                if self.process.poll() is not None:
                    raise RuntimeError(f"Firefox ended with {self.process.returncode} before it listened")
                try:
                    with open(os.path.join(self.profile, "WebDriverBiDiServer.json")) as f:
                        return json.load(f)["ws_port"]
                except (OSError, ValueError, KeyError):
                    return None

            port = wait_for(listening, "Firefox's WebDriver BiDi port")

            def connect():
                try:
                    return websocket.create_connection(f"ws://127.0.0.1:{port}/session", suppress_origin=True,
                                                       timeout=BOUND)
                except (ConnectionRefusedError, websocket.WebSocketException, OSError):
                    return None

            self.socket = wait_for(connect, "Firefox's WebDriver BiDi socket")
            self.send("session.new", {"capabilities": {}})
            # A window of the session's own: headless Firefox's first window never has the focus (the page's
            # document.hasFocus() is false there, and Space on a focused button presses nothing), a new one has.
            # The first stays open, so that Firefox goes on when the page closes its window.
            self.new_window()
        except Exception:
            self.quit()
            raise

    def new_window(self):
        self.context = self.send("browsingContext.create", {"type": "window"})["context"]
        self.send("browsingContext.setViewport",
                  {"context": self.context, "viewport": {"width": self.width, "height": self.height}})

    def window_open(self):
        return any(c["context"] == self.context for c in self.send("browsingContext.getTree", {})["contexts"])

    def quit(self):
        try:
            if getattr(self, "socket", None):
                try:
                    self.send("session.end", {})
                except Exception:
                    pass
                self.socket.close()
        finally:
            end_process(self.process)
            shutil.rmtree(self.profile, ignore_errors=True)

    def send(self, method, params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if message.get("type") == "error" or "error" in message and message.get("type") != "success":
                    raise BiDiError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            if message.get("type") == "event":
                self.events.append(message)

    def value(self, expression):
        return self.js(expression)

    def js(self, expression):
        """The value of a JavaScript expression in the page (awaited if it is a promise), as a Python value."""
        result = self.send("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                               "awaitPromise": True})
        if result.get("type") == "exception":
            raise BiDiError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return deserialize(result["result"])

    def open(self, url, state="running"):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})
        if state:
            self.wait_state(state)

    def element(self, element_id):
        result = self.send("script.evaluate", {"expression": f"document.getElementById({json.dumps(element_id)})",
                                               "target": {"context": self.context}, "awaitPromise": False})
        return result["result"]

    def click(self, element_id):
        """A real click: the pointer moved to the element's centre, pressed and released."""
        element = self.element(element_id)
        self.send("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pointerMove", "x": 0, "y": 0, "origin": {"type": "element", "element": element}},
                {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})

    def keys(self, *keys):
        """Real key presses; a tuple is a chord (modifiers held, then the key)."""
        actions = []
        for key in keys:
            chord = key if isinstance(key, tuple) else (key,)
            values = [KEYS.get(k, k) for k in chord]
            actions += [{"type": "keyDown", "value": v} for v in values]
            actions += [{"type": "keyUp", "value": v} for v in reversed(values)]
        self.send("input.performActions",
                  {"context": self.context, "actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def picture(self):
        return self.send("browsingContext.captureScreenshot", {"context": self.context})["data"]


def deserialize(value):
    """A WebDriver BiDi remote value as a Python value."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return value["value"]
    if kind == "number":
        v = value["value"]
        return float("nan") if v == "NaN" else v
    if kind == "array":
        return [deserialize(v) for v in value.get("value", [])]
    if kind == "object":
        return {deserialize(k) if isinstance(k, dict) else k: deserialize(v) for k, v in value.get("value", [])}
    return value
