"""A headless Chromium driven over the DevTools protocol, for the browser build's test, pictures
and measurements. Needs Debian's chromium and python3-websocket (/usr/bin/python3)."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request
import zlib

import websocket


def find_chromium():
    for name in (os.environ.get("HOLDPOINT_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("browser: no chromium on PATH (apt-get install chromium, or set HOLDPOINT_CHROMIUM)")


class Served:
    """web/serve.py on a free port of 127.0.0.1, for the length of a with-block."""

    def __init__(self, root, folder):
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(root, "web", "serve.py"), folder, "0"],
                                        stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


class Browser:
    """One headless Chromium with one page, its console lines collected."""

    def __init__(self, width, height, scale=1.0):
        self.profile = tempfile.mkdtemp(prefix="holdpoint-chromium-")
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-extensions",
                 "--autoplay-policy=no-user-gesture-required",
                 f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                 f"--window-size={width},{height}", "about:blank"]
        # Chromium will not start as root with its sandbox; only then is it turned off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        self.process = subprocess.Popen([find_chromium(), *flags], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise SystemExit("browser: chromium did not start")
            time.sleep(0.05)
        port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0
        self.console = []
        self.warnings = []
        self.errors = []
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  width=width, height=height, deviceScaleFactor=scale, mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _take(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            # The program's standard output is the console's log; its standard error the warnings.
            (self.console if message["params"]["type"] == "log" else self.warnings).append(text)
        elif method == "Runtime.exceptionThrown":
            self.errors.append(message["params"]["exceptionDetails"].get("exception", {}).get("description", "?"))

    def send(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.socket.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._take(message)

    def pump(self, seconds):
        """Collects console lines for a while."""
        end = time.time() + seconds
        while time.time() < end:
            self.socket.settimeout(max(0.01, end - time.time()))
            try:
                self._take(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                pass
        self.socket.settimeout(60)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        """Navigates, and returns once the new document has replaced the old one."""
        self.evaluate("window.holdpointOldPage = true")
        self.send("Page.navigate", url=url)
        self.wait_for(lambda: self.evaluate("window.holdpointOldPage === undefined"), 30, url)

    def wait_for_first_frame(self, seconds=60):
        """Waits until the game has drawn its first frame on the page (holdpoint-page.js notes it)."""
        self.wait_for(lambda: self.evaluate("typeof Module !== 'undefined' && Module.firstFrameAt !== undefined"),
                      seconds, "the game's first frame")

    def wait_for(self, condition, seconds, what):
        """Pumps until condition() holds; fails naming what was awaited."""
        end = time.time() + seconds
        while time.time() < end:
            if condition():
                return
            self.pump(0.05)
        raise AssertionError(f"browser: timed out after {seconds} s waiting for {what}")

    def touch(self, kind, points):
        """kind: touchStart (the fingers down, new ones pressed), touchMove (the fingers down), touchEnd
        (the fingers that lift); points: [(id, x, y)] in CSS pixels."""
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"id": i, "x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1} for i, x, y in points])

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def region(self, x, y, width, height):
        """The page's pixels in a rectangle of CSS pixels, as rows of (r, g, b)."""
        data = self.send("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": width, "height": height, "scale": 1})["data"]
        return png_rows(base64.b64decode(data))


def png_rows(png):
    """Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium writes) to rows of (r, g, b)."""
    at, header, chunks = 8, None, []
    while at < len(png):
        length = int.from_bytes(png[at:at + 4], "big")
        kind, body = png[at + 4:at + 8], png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("png_rows: only 8-bit RGB or RGBA, not interlaced")
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(b"".join(chunks)), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return rows


def difference(a, b):
    """Mean absolute difference of two pictures of one size, 0 to 255."""
    total = count = 0
    for row_a, row_b in zip(a, b):
        for pa, pb in zip(row_a, row_b):
            total += sum(abs(x - y) for x, y in zip(pa, pb))
            count += 3
    return total / max(count, 1)
