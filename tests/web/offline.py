#!/usr/bin/env python3
"""The installed page plays without a network: in headless Chromium, a first visit plays into the
first level (which saves the progress); then the server goes away, the page is opened again, starts
from the service worker's copy, and the menu's Continue (shown only for saved progress, read back
from IndexedDB) takes the player to that level.

    offline.py WEB_BUILD"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Served  # noqa: E402

WIDTH, HEIGHT = 960, 540
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
QUERY = "?arg=window&arg=--trace&arg=-"


def scenes(page):
    return [json.loads(line).get("index") for line in page.console
            if line.startswith("{") and '"event":"scene"' in line]


def tap(page, x, y):
    page.touch("touchStart", [(0, x, y)])
    page.touch("touchEnd", [(0, x, y)])


def main():
    web = sys.argv[1]
    with Browser(WIDTH, HEIGHT) as page:
        server = Served(ROOT, web)
        url = server.url + QUERY
        try:
            page.open(url)
            page.wait_for_first_frame()
            page.evaluate("Module.onStoreSaved = function () { Module.storeSaves = (Module.storeSaves || 0) + 1; }, 0")
            page.wait_for(lambda: 1 in scenes(page), 20, "the menu")
            page.pump(0.5)
            tap(page, WIDTH * 0.5, HEIGHT * 0.62)  # Play
            page.wait_for(lambda: 2 in scenes(page), 20, "the first level")
            page.wait_for(lambda: page.evaluate("Module.storeSaves || 0") >= 1, 10, "the progress written to IndexedDB")
            wanted = len(re.search(r"FILES = \[([^\]]*)\]", open(os.path.join(web, "service-worker.js")).read())
                         .group(1).split(","))
            page.wait_for(lambda: page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)"), 20,
                          "the service worker")
            page.wait_for(lambda: page.evaluate("caches.open('holdpoint').then(c => c.keys()).then(k => k.length)") >= wanted,
                          30, f"the {wanted} files of the offline copy")
        finally:
            server.__exit__()

        # No server any more: every request the page makes fails at the network.
        page.console.clear()
        page.open(url)
        page.wait_for_first_frame()
        if page.evaluate("fetch('no-such-file').then(() => 'served', () => 'failed')") != "failed":
            raise AssertionError("offline: the network is still there")
        page.wait_for(lambda: 1 in scenes(page), 20, "the menu, offline")
        page.pump(0.5)
        tap(page, WIDTH * 0.5, HEIGHT * 0.73)  # Continue
        page.wait_for(lambda: 2 in scenes(page), 20, "Continue to the saved level, offline")
        if page.errors:
            raise AssertionError("offline: the page threw: " + "; ".join(page.errors))
    print("offline: passed (started from the offline copy, the saved progress read back)")


if __name__ == "__main__":
    main()
