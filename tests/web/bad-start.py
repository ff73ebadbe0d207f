#!/usr/bin/env python3
"""A page given a command line the program refuses says so on the page, in the words the desktop
program prints, and draws no frame.

    bad-start.py WEB_BUILD NATIVE_PROGRAM"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Served  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# A window session takes no --ads; a scene past the last one cannot start.
CASES = [["window", "--ads"], ["--ads"], ["window", "--scene", "99"]]


def main():
    web, native = sys.argv[1], sys.argv[2]
    with Served(ROOT, web) as server, Browser(960, 540) as page:
        for args in CASES:
            desktop = subprocess.run([native, *args], capture_output=True, text=True,
                                     env={**os.environ, "SDL_VIDEODRIVER": "offscreen"})
            if desktop.returncode == 0 or not desktop.stderr.strip():
                raise AssertionError(f"bad-start: the desktop program takes {args}")
            page.open(server.url + "?" + "&".join("arg=" + a for a in args))
            shown = lambda: page.evaluate("document.getElementById('loading').className === 'failed' && "
                                          "getComputedStyle(document.getElementById('loading')).display !== 'none' && "
                                          "document.getElementById('status').textContent")
            page.wait_for(shown, 30, f"the page to show why {args} does not start")
            if shown().strip() != desktop.stderr.strip():
                raise AssertionError(f"bad-start: for {args} the page says\n{shown()}\nbut the desktop prints\n{desktop.stderr}")
            if page.evaluate("Module.firstFrameAt !== undefined"):
                raise AssertionError(f"bad-start: {args} drew a frame")
    print(f"bad-start: passed (the page says why, as the desktop does, for {len(CASES)} command lines)")


if __name__ == "__main__":
    main()
