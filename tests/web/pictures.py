#!/usr/bin/env python3
"""Pictures of the browser build in headless Chromium, to look at: the menu and every level at
phone sizes, held either way.

    pictures.py WEB_BUILD OUT_FOLDER [WxH[@RATIO] ...]   (default 960x540 405x720 390x844 844x390)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Served  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = {1: "menu", 2: "level1", 3: "level2", 4: "level3", 5: "glass", 6: "halls", 7: "zerog"}


def main():
    web, out = sys.argv[1:3]
    sizes = sys.argv[3:] or ["960x540", "405x720", "390x844", "844x390"]
    os.makedirs(out, exist_ok=True)
    with Served(ROOT, web) as server:
        for size in sizes:
            dims, _, ratio = size.partition("@")
            width, height = (int(v) for v in dims.split("x"))
            with Browser(width, height, float(ratio or 1)) as page:
                for index, name in SCENES.items():
                    page.open(f"{server.url}?arg=window&arg=--scene&arg={index}")
                    page.wait_for_first_frame()
                    page.pump(2.5)
                    path = os.path.join(out, f"{name}-{width}x{height}.png")
                    page.screenshot(path)
                    print(path)


if __name__ == "__main__":
    main()
