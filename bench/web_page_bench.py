#!/usr/bin/python3
"""The web page's size, and its time from navigation to the first full paint in
headless Chromium (every control drawn and both pictures decoded and painted),
against a hand-written page with the same controls and no pictures
(web/handwritten.html). The two pages load alternately over HTTP from
127.0.0.1, in fresh tabs; the medians are printed with the targets: the page
at most 350 KB, its first full paint within 1.5 times the hand-written page's.

  web_page_bench.py PAGE [ROUNDS]
"""

import functools
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE_TARGET = 350 * 1000
PAINT_TARGET = 1.5

# Each page: its file, and the mark it sets in the first frame drawn complete.
PAGES = {"frondivia.html": "vcl-painted", "handwritten.html": "painted"}


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def paint_time(driver, url, mark):
    """Milliseconds from navigation to the page's mark, in a fresh tab."""
    driver.switch_to.new_window("tab")
    driver.get(url)
    deadline = time.monotonic() + 30
    while True:
        at = driver.execute_script("var m = performance.getEntriesByName(arguments[0]); "
                                   "return m.length ? m[0].startTime : null", mark)
        if at is not None:
            break
        if time.monotonic() > deadline:
            sys.exit(f"{url} set no mark '{mark}' within 30 s")
        time.sleep(0.01)
    driver.close()
    driver.switch_to.window(driver.window_handles[0])
    return at


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    page = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    size = os.path.getsize(page)

    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(page, os.path.join(folder, "frondivia.html"))
        shutil.copy(os.path.join(HERE, "web", "handwritten.html"), folder)
        httpd = serve(folder)
        options = Options()
        for argument in ("--headless=new", "--no-sandbox", "--window-size=1000,800", "--disable-gpu"):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        times = {name: [] for name in PAGES}
        try:
            base = f"http://127.0.0.1:{httpd.server_address[1]}/"
            for name, mark in PAGES.items():  # one warm-up each: the browser's own start-up is no page's
                paint_time(driver, base + name, mark)
            for _ in range(rounds):
                for name, mark in PAGES.items():
                    times[name].append(paint_time(driver, base + name, mark))
        finally:
            driver.quit()
            httpd.shutdown()

    ours, theirs = (statistics.median(times[name]) for name in PAGES)
    print(f"page size: {size} bytes ({size / 1000:.1f} KB; target at most {SIZE_TARGET / 1000:.0f} KB): "
          f"{'met' if size <= SIZE_TARGET else 'MISSED'}")
    print(f"first full paint, median of {rounds}: frondivia.html {ours:.1f} ms, hand-written page {theirs:.1f} ms, "
          f"ratio {ours / theirs:.2f} (target at most {PAINT_TARGET}): {'met' if ours <= PAINT_TARGET * theirs else 'MISSED'}")
    for name in PAGES:
        print(f"  {name}: {', '.join(f'{t:.0f}' for t in times[name])}")


if __name__ == "__main__":
    main()
