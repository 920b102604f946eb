#!/usr/bin/env python3
"""The browser build on a phone-shaped page in headless Chromium: it loads, a tap starts the
first level, a drag steers the guard, several fingers at once do no harm, the page follows a
resize and the pixel ratio, and the screenshot shows the street and the HUD. Then a save made
in the page survives a reload.

usage: web_smoke.py PAGE_FOLDER [--screenshot FILE]
The game runs with a fixed frame time (?dt=...) so what it does depends on frames, not on
how fast this machine draws them; waits are for page conditions, each with a timeout."""

import argparse
import json
import socket
import sys
import time
import unittest
import urllib.parse

from browser import Browser, PageServer, decode_png

PAGE_FOLDER = None
SCREENSHOT = None
LOAD_TIMEOUT = 240  # software WebGL on two busy cores compiles the shaders slowly
FRAME_TIMEOUT = 120
DT = "0.0333333"
# Errors the game logs for this level on the desktop too (a content fault of the fans' ragdoll
# template, not of the browser build). Any other error line fails the test.
KNOWN_GAME_ERRORS = set()  # error lines the game is known to log; none now


class WebBuildTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(PAGE_FOLDER)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        # A browser of its own for each test: a fresh profile, so a fresh IndexedDB.
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def open_game(self, page):
        started = time.monotonic()
        page.open(self.server.url(f"crowdguard.html?dt={DT}"))
        page.wait_for("the first level to load", lambda: page.logged("level loaded:"), LOAD_TIMEOUT)
        page.wait_frames(2, FRAME_TIMEOUT)
        return time.monotonic() - started

    def canvas(self, page):
        return page.evaluate("(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
                             " return {w: c.width, h: c.height, cssW: r.width, cssH: r.height,"
                             " left: r.left, top: r.top}; })()")

    def test_first_level_plays_with_touches(self):
        page = self.browser.page(360, 640, 2)
        load_seconds = self.open_game(page)
        print(f"page loaded and drew its first frames in {load_seconds:.1f} s", file=sys.stderr)

        # The canvas fills the portrait viewport at the device's pixel ratio.
        c = self.canvas(page)
        self.assertEqual((c["cssW"], c["cssH"]), (360, 640), c)
        self.assertEqual((c["w"], c["h"]), (720, 1280), c)

        # Tap to start.
        self.assertFalse(page.logged("first touch: the game starts"))
        page.touch("touchStart", [(180, 320, 1)])
        page.wait_frames(2)
        page.touch("touchEnd", [])
        page.wait_for("the game to start", lambda: page.logged("first touch: the game starts"), FRAME_TIMEOUT)

        # Drag to steer: a thumb low on the screen pulls right, then left; a second finger lands
        # and lifts meanwhile, as a phone's do.
        page.touch("touchStart", [(180, 520, 1)])
        page.wait_frames(2)
        for step in range(1, 9):
            page.touch("touchMove", [(180 + 8 * step, 520 - 3 * step, 1)])
            page.wait_frames(1)
        page.wait_frames(3)
        # The floating stick came up where the thumb landed, its handle pulled the drag's way.
        handle = stick_handle(decode_png(page.screenshot()), (360, 1040))
        self.assertIsNotNone(handle, "no stick under the thumb")
        self.assertGreater(handle[0], 360 + 40, f"the stick's handle did not follow the drag: {handle}")
        self.assertLess(handle[1], 1040, f"the stick's handle did not follow the drag: {handle}")
        page.touch("touchStart", [(244, 496, 1), (60, 200, 2)])
        page.wait_frames(2)
        page.touch("touchEnd", [(244, 496, 1)])
        for step in range(1, 13):
            page.touch("touchMove", [(244 - 10 * step, 496, 1)])
            page.wait_frames(1)
        page.wait_frames(15)
        page.touch("touchEnd", [])

        # Frames advance by themselves (the browser's animation frames drive the game).
        before = page.frames()
        page.wait_frames(10)
        frame_ms = self.frame_time(page)
        print(f"frame time in headless Chromium: {frame_ms:.1f} ms", file=sys.stderr)
        self.assertGreater(page.frames(), before)

        png = page.screenshot()
        if SCREENSHOT:
            with open(SCREENSHOT, "wb") as f:
                f.write(png)
        self.check_street_and_hud(png)
        # Near the press only: a lane mark a little further along the road is as light as the stick.
        self.assertIsNone(stick_handle(decode_png(png), (360, 1040), reach=90),
                          "the stick stayed up after the thumb lifted")

        # A wider, landscape window keeps a portrait column; the canvas follows the resize.
        page.resize(800, 600, 1)
        page.wait_for("the canvas to follow the resize",
                      lambda: self.canvas(page)["h"] == 600, FRAME_TIMEOUT)
        c = self.canvas(page)
        self.assertEqual(c["cssH"], 600, c)
        self.assertAlmostEqual(c["cssW"], 600 * 9 / 16, delta=1, msg=c)
        page.wait_frames(3)
        self.assertEqual(self.unexpected_errors(page), [], page.console_text())

    def test_lost_level_offers_try_again(self):
        # Left alone after the tap, the fans get the VIP; the lose panel's button starts the level anew.
        page = self.browser.page(360, 640, 1)
        self.open_game(page)
        page.touch("touchStart", [(180, 320, 1)])
        page.wait_frames(2)
        page.touch("touchEnd", [])
        page.wait_for("the level to be lost", lambda: page.logged("level lost"), LOAD_TIMEOUT)
        page.wait_frames(60)  # the panel's entrance
        button = red_button(decode_png(page.screenshot()))
        self.assertIsNotNone(button, "no button on the lose panel")
        starts = page.console_text().count("level 1 starts")
        page.touch("touchStart", [(button[0], button[1], 1)])
        page.wait_frames(2)
        page.touch("touchEnd", [])
        page.wait_for("the level to start again",
                      lambda: page.logged("level loaded") and page.console_text().count("level 1 starts") > starts,
                      FRAME_TIMEOUT)
        page.wait_frames(10)
        self.assertIsNone(red_button(decode_png(page.screenshot())), "the lose panel stayed up")
        self.assertEqual(self.unexpected_errors(page), [], page.console_text())

    def unexpected_errors(self, page):
        return [line for line in page.errors() if line not in KNOWN_GAME_ERRORS]

    def frame_time(self, page):
        """Milliseconds per frame over 30 frames, as the page sees them."""
        start_frames, start = page.frames(), page.evaluate("performance.now()")
        page.wait_frames(30)
        return (page.evaluate("performance.now()") - start) / (page.frames() - start_frames)

    def check_street_and_hud(self, png):
        width, height, rows = decode_png(png)
        self.assertEqual((width, height), (720, 1280))
        # The street: the lower two thirds are mostly the grey asphalt and pavement
        # (channels close together, neither black nor white).
        grey = total = 0
        for y in range(height // 3, height, 8):
            for x in range(0, width, 8):
                r, g, b = rows[y][x]
                total += 1
                if max(r, g, b) - min(r, g, b) < 24 and 40 < r < 220:
                    grey += 1
        self.assertGreater(grey / total, 0.3, "no street in the lower part of the screen")
        # The HUD: white text (the level's name, the restart button) in the top band, where the
        # street's lightest colour, the pavement, is not that white; and the coin counter's yellow
        # coin at the top left, a colour found nowhere else on the screen.
        top = [(x, y) for y in range(0, height // 8, 2) for x in range(0, width, 2)]
        white = sum(1 for x, y in top if min(rows[y][x]) > 235)
        self.assertGreater(white, 200, "no HUD text at the top of the screen")
        coin = sum(1 for x, y in top if x < width // 4 and is_coin_yellow(rows[y][x]))
        self.assertGreater(coin, 100, "no coin counter at the top left")

    def test_save_survives_reload(self):
        page = self.browser.page(360, 640, 1)
        self.open_game(page)
        read_save = "(() => { try { return FS.readFile('/data/prefs.json', {encoding: 'utf8'}); }" \
                    " catch (e) { return null; } })()"
        # A new player has no save; the game saves once the guard's punches earn coins, and the
        # page copies the save to IndexedDB.
        self.assertIsNone(page.evaluate(read_save))
        page.touch("touchStart", [(180, 320, 1)])
        page.wait_frames(2)
        page.touch("touchEnd", [])
        page.wait_for("the game to start", lambda: page.logged("first touch: the game starts"), FRAME_TIMEOUT)
        page.wait_for("coins saved in IndexedDB",
                      lambda: page.evaluate("Module.persisted") >= 1 and saved_coins(page.evaluate(read_save)) > 0,
                      LOAD_TIMEOUT)
        saved = page.evaluate(read_save)

        page.reload()
        page.console.clear()
        page.wait_for("the first level to load again", lambda: page.logged("level loaded:"), LOAD_TIMEOUT)
        # Read back from IndexedDB before the game began, and the page finished loading.
        self.assertEqual(page.evaluate(read_save), saved)
        self.assertEqual(page.evaluate("document.getElementById('status').hidden"), True)
        self.assertEqual(self.unexpected_errors(page), [], page.console_text())


def closed_port():
    """A port on 127.0.0.1 that nothing listens on."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stick_handle(image, press, reach=200):
    """Centre (x, y) of the on-screen stick's light handle near `press` (device pixels), or None."""
    width, height, rows = image
    px, py = press
    xs, ys = [], []
    for y in range(max(0, py - reach), min(height, py + reach), 2):
        for x in range(max(0, px - reach), min(width, px + reach), 2):
            r, g, b = rows[y][x]
            if min(r, g, b) > 200 and max(r, g, b) - min(r, g, b) < 20:
                xs.append(x)
                ys.append(y)
    if len(xs) < 200:
        return None
    return sum(xs) / len(xs), sum(ys) / len(ys)


def red_button(image):
    """Centre (x, y) of the lose panel's red button in the lower half of the screen, or None."""
    width, height, rows = image
    xs, ys = [], []
    for y in range(height // 2, height, 2):
        for x in range(0, width, 2):
            r, g, b = rows[y][x]
            if r > 200 and g < 110 and b < 110:
                xs.append(x)
                ys.append(y)
    if len(xs) < 300:
        return None
    return sum(xs) / len(xs), sum(ys) / len(ys)


def is_coin_yellow(pixel):
    r, g, b = pixel
    return r > 220 and g > 180 and b < 100


def saved_coins(prefs_text):
    """The coins in the game's saved record, 0 without one."""
    if not prefs_text:
        return 0
    record = json.loads(json.loads(prefs_text).get("Data", "{}"))
    return record.get("Game", {}).get("Coins", {}).get("Value", 0)


class WebProbeTest(unittest.TestCase):
    """The engine's HTTP probe in the browser goes through the page's fetch (no libcurl there)."""

    def test_http_probe_uses_fetch(self):
        server = PageServer(PAGE_FOLDER)
        browser = Browser()
        try:
            page = browser.page(360, 640, 1)
            cases = [  # address, how the probe ends
                (server.url("crowdguard.html"), "Success 200 ''"),
                (server.url("no-such-file"), "ProtocolError 404 'HTTP 404 File not found'"),
                (f"http://127.0.0.1:{closed_port()}/", "ConnectionError 0 'could not reach the server'"),
                ("file:///etc/passwd", "ConnectionError 0 'Unsupported protocol 'file': only http and https are allowed'"),
                ("not a url", "ConnectionError 0 'Malformed URL 'not a url''"),
            ]
            query = "&".join(urllib.parse.quote(url, safe="") for url, _ in cases)
            page.open(server.url("checks/crowdguard_web_probe.html?" + query))
            page.wait_for("the probes to end", lambda: page.logged("probes done"), FRAME_TIMEOUT)
            lines = [line for level, line in page.console if line.startswith("probe ")]
            self.assertEqual(lines, [f"probe {url} -> {outcome}" for url, outcome in cases])
        finally:
            browser.close()
            server.close()


def main():
    global PAGE_FOLDER, SCREENSHOT
    parser = argparse.ArgumentParser()
    parser.add_argument("page_folder")
    parser.add_argument("--screenshot")
    args, rest = parser.parse_known_args()
    PAGE_FOLDER, SCREENSHOT = args.page_folder, args.screenshot
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
