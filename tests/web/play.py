#!/usr/bin/env python3
"""The browser build plays as a phone player plays it: in headless Chromium, the page loads, a
finger taps Play, a finger taps an egg while another holds the stick, then the stick walks the
player. The egg must leave its place on the screen, and the session's recording, replayed by the
desktop program, must give the very trace the page gave.

    play.py WEB_BUILD NATIVE_PROGRAM WORK_FOLDER"""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Served, difference  # noqa: E402

# CSS pixels, on a screen of two pixels a point, as phones have (the game works in pixels).
WIDTH, HEIGHT, RATIO = 960, 540, 2
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EGG = "Egg 1"


def egg_on_screen(native, work):
    """Where the egg stands on this screen when the first level starts, as the desktop build sees it."""
    script = os.path.join(work, "find-egg.play")
    with open(script, "w") as f:
        f.write(f'screen {WIDTH * RATIO} {HEIGHT * RATIO} {RATIO}\nframes 2\ntap "{EGG}"\n')
    out = subprocess.run([native, "run", "--scene", "2", "--script", script, "--store", os.path.join(work, "store.json"),
                          "--trace", "-"], capture_output=True, text=True, check=True).stdout
    tap = next(json.loads(line) for line in out.splitlines() if '"event":"tap"' in line)
    if tap["hit"] != EGG:
        raise AssertionError(f"play: a tap at the egg's centre hits {tap['hit']}")
    return tap["x"] / RATIO, tap["y"] / RATIO


def stick():
    """The stick's centre and radius in CSS pixels on an empty corner of this screen, as the window places it."""
    radius = min(max(0.11 * min(WIDTH, HEIGHT), 56), 0.2 * min(WIDTH, HEIGHT))
    return (1.6 * radius, HEIGHT - 1.6 * radius), radius


def main():
    web, native, work = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    egg_x, egg_y = egg_on_screen(native, work)
    (stick_x, stick_y), radius = stick()
    with Served(ROOT, web) as server, Browser(WIDTH, HEIGHT, RATIO) as page:
        page.open(server.url + "?arg=window&arg=--trace&arg=-&arg=--record&arg=-")
        trace = lambda: [json.loads(line) for line in page.console if line.startswith("{")]
        seen = lambda kind, **fields: any(e["event"] == kind and all(e.get(k) == v for k, v in fields.items())
                                          for e in trace())
        page.wait_for_first_frame()
        page.wait_for(lambda: seen("scene", index=1), 20, "the menu")
        page.pump(0.5)
        # The Play button is drawn where it takes taps: its blue face at its middle.
        r, g, b = page.region(WIDTH * 0.5 - 2, HEIGHT * 0.62 - 2, 4, 4)[2][2]
        if not (b > 180 and b > r + 60):
            raise AssertionError(f"play: the Play button is not drawn where it is tapped (colour {r} {g} {b} there)")
        page.touch("touchStart", [(0, WIDTH * 0.5, HEIGHT * 0.62)])
        page.touch("touchEnd", [(0, WIDTH * 0.5, HEIGHT * 0.62)])
        page.wait_for(lambda: seen("scene", index=2), 20, "the first level after Play")
        page.pump(1.0)
        box = (egg_x - 12, egg_y - 12, 24, 24)
        before = page.region(*box)
        # One thumb on the stick, held still; another finger taps the egg.
        page.touch("touchStart", [(1, stick_x, stick_y)])
        page.pump(0.2)
        page.touch("touchStart", [(1, stick_x, stick_y), (2, egg_x, egg_y)])
        page.pump(0.1)
        # The egg's finger lifts; the thumb stays.
        page.touch("touchEnd", [(2, egg_x, egg_y)])
        page.wait_for(lambda: seen("log", text=EGG), 10, f"the game's log line for {EGG} picked up")
        page.pump(0.5)
        after = page.region(*box)
        page.screenshot(os.path.join(work, "egg-picked.png"))
        # The thumb pushes the stick forward and the player walks.
        page.touch("touchMove", [(1, stick_x, stick_y - radius)])
        page.pump(1.0)
        page.touch("touchEnd", [(1, stick_x, stick_y - radius)])
        page.pump(0.5)
        page.screenshot(os.path.join(work, "walked.png"))
        if page.errors:
            raise AssertionError("play: the page threw: " + "; ".join(page.errors))
        console = list(page.console)

    moved = difference(before, after)
    if moved < 12:
        raise AssertionError(f"play: the egg's place looks the same after the tap (difference {moved:.1f})")
    session = [line for line in console if line.startswith("{")]
    recording = [line for line in console if not line.startswith("{")]
    hands = [line for line in recording if not line.startswith("step")]
    walked = [i for i, line in enumerate(hands) if line.startswith("input move ") and float(line.split()[3]) >= 0.9]
    tapped = [i for i, line in enumerate(hands) if line.startswith("release-pointer")]
    if not walked:
        raise AssertionError("play: the stick never walked the player forward: " + " / ".join(hands))
    if not tapped or any(line.startswith("input move") for line in hands[:tapped[-1]]):
        raise AssertionError("play: the tap on the egg steered, or never came: " + " / ".join(hands))

    # The page's session, replayed by the desktop program, plays the same to the byte.
    replay = os.path.join(work, "session.play")
    with open(replay, "w") as f:
        f.write("\n".join(recording) + "\n# end of recording\n")
    native_trace = subprocess.run([native, "run", "--replay", replay, "--trace", "-"], capture_output=True, text=True,
                                  cwd=work, env={**os.environ, "XDG_DATA_HOME": work}).stdout.splitlines()
    # The replay ends with its result; the page may have gone on a frame past its recording's last
    # flush. Everything the recording covers must be the page's own trace, line for line.
    replayed = [line for line in native_trace if '"event":"result"' not in line]
    if session[:len(replayed)] != replayed:
        at = next(i for i, (a, b) in enumerate(zip(session + [""], replayed + [""])) if a != b)
        raise AssertionError(f"play: the replay's trace parts from the page's at line {at + 1}:\n"
                             f"  page:    {session[at] if at < len(session) else '(end)'}\n"
                             f"  desktop: {replayed[at] if at < len(replayed) else '(end)'}")
    last_frame = json.loads(replayed[-1])["frame"]
    if any(json.loads(line)["frame"] > last_frame + 1 for line in session[len(replayed):]):
        raise AssertionError(f"play: the recording stops at frame {last_frame}, long before the page's trace does")
    print(f"play: passed (egg moved by {moved:.0f}, {len(replayed)} trace lines replayed alike, "
          f"{sum(line.startswith('step') for line in recording)} frames)")


if __name__ == "__main__":
    main()
