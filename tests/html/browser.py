"""Headless Chromium for the page tests: started here, driven over the DevTools protocol on a pipe
(no network port, no extra Python package), and its own command-line screenshot and PDF modes."""

import json
import os
import shutil
import subprocess
import tempfile

CANDIDATES = ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable")


def find_browser():
    """The browser to use: $CHROMIUM, else the first of the usual names on PATH; None if none."""
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    for name in CANDIDATES:
        path = shutil.which(name)
        if path:
            return path
    return None


BASE_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
              "--disable-extensions", "--disable-background-networking", "--disable-dev-shm-usage",
              "--hide-scrollbars", "--mute-audio"]


def run_once(browser, flags, url, timeout=120):
    """Runs the browser once with flags on url (a screenshot, a PDF, a DOM dump); its stdout."""
    with tempfile.TemporaryDirectory(prefix="kdsprint-chromium-") as profile:
        done = subprocess.run([browser, *BASE_FLAGS, f"--user-data-dir={profile}", *flags, url],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{browser} failed ({done.returncode}): {done.stderr.decode(errors='replace')[-2000:]}")
    return done.stdout.decode("utf-8", errors="replace")


class ProtocolError(RuntimeError):
    pass


class Browser:
    """One headless browser with one page, driven over --remote-debugging-pipe: the browser reads
    commands from its descriptor 3 and writes answers and events to 4, each a JSON text ended by NUL."""

    def __init__(self, browser):
        self.profile = tempfile.TemporaryDirectory(prefix="kdsprint-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def descriptors():
            # Moved out of the way first, in case a pipe end already is 3 or 4.
            r, w = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.process = subprocess.Popen(
            [browser, *BASE_FLAGS, f"--user-data-dir={self.profile.name}", "--remote-debugging-pipe",
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=descriptors, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable", session=True)

    def close(self):
        try:
            self.call("Browser.close")
        except (ProtocolError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.profile.cleanup()

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise ProtocolError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        """Sends a command and returns its result; events that arrive meanwhile are kept."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise ProtocolError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            if "method" in answer:
                self._event(answer)

    def _event(self, event):
        self.events.append(event)
        if event["method"] == "Page.javascriptDialogOpening":
            # A dialog would hold the page; it is noted and dismissed.
            self.call("Page.handleJavaScriptDialog", session=True, accept=False)

    def wait_for(self, method):
        for i, event in enumerate(self.events):
            if event["method"] == method:
                return self.events.pop(i)
        while True:
            event = self._read_message()
            if "method" in event:
                self._event(event)
                if event["method"] == method:
                    self.events.remove(event)
                    return event

    def load(self, url, scripts=True):
        """Opens url and waits until it has loaded; scripts=False loads it with JavaScript off."""
        self.call("Emulation.setScriptExecutionDisabled", session=True, value=not scripts)
        self.events.clear()
        self.call("Page.navigate", session=True, url=url)
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (the protocol's, not the page's code)."""
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def type_text(self, selector, text):
        """Focuses the element and types text into it as a user's keyboard would."""
        self.evaluate(f"document.querySelector({json.dumps(selector)}).focus()")
        self.call("Input.insertText", session=True, text=text)

    def clear_text(self, selector):
        """Selects the element's text and deletes it with the backspace key."""
        self.evaluate(f"document.querySelector({json.dumps(selector)}).select()")
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, key="Backspace", code="Backspace",
                      windowsVirtualKeyCode=8)

    def click(self, selector):
        box = self.evaluate(f"(() => {{ const e = document.querySelector({json.dumps(selector)});"
                            "e.scrollIntoView(); const r = e.getBoundingClientRect();"
                            "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=box[0], y=box[1], button="left",
                      clickCount=1)

    def problems(self):
        """Script exceptions, dialogs and console or security errors seen so far."""
        found = []
        for e in self.events:
            m, p = e["method"], e.get("params", {})
            if m == "Runtime.exceptionThrown":
                found.append(f"exception: {p['exceptionDetails'].get('text')}")
            elif m == "Page.javascriptDialogOpening":
                found.append(f"dialog: {p.get('type')} {p.get('message')!r}")
            elif m == "Log.entryAdded" and p["entry"]["level"] == "error":
                found.append(f"log: {p['entry'].get('text')}")
            elif m == "Runtime.consoleAPICalled" and p.get("type") == "error":
                found.append("console.error")
        return found
