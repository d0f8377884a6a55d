#!/usr/bin/python3
"""The web page's size, and its time from navigation to the first full paint in
headless Chromium (every control drawn and both pictures decoded and painted),
against a hand-written page with the same controls and no pictures
(web/handwritten.html). The two pages load alternately over HTTP from
127.0.0.1, in fresh tabs; the medians are printed with the targets: the page
at most 350 KB, its first full paint within 1.5 times the hand-written page's.
The page paints its window as drawn when it was made, then the program starts
and takes its place: the time until then, when the window answers, is printed
too.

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

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
from testkit.wait import wait_for  # noqa: E402
SIZE_TARGET = 350 * 1000
PAINT_TARGET = 1.5

# Each page: its file, the mark it sets in the first frame drawn complete, and
# the mark it sets once it answers (the hand-written page answers at once).
PAGES = {"frondivia.html": ("vcl-painted", "vcl-ready"), "handwritten.html": ("painted", "painted")}


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def mark_times(driver, url, marks):
    """Milliseconds from navigation to each of the page's marks, in a fresh tab."""
    driver.switch_to.new_window("tab")
    driver.get(url)
    def marked():
        at = driver.execute_script("return arguments[0].map(function (name) {"
                                   "  var m = performance.getEntriesByName(name); return m.length ? m[0].startTime : null; })",
                                   list(marks))
        return at if None not in at else None
    at = wait_for(marked, 30, f"{url} to set its marks {marks}")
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
        answers = {name: [] for name in PAGES}
        try:
            base = f"http://127.0.0.1:{httpd.server_address[1]}/"
            for name, marks in PAGES.items():  # one warm-up each: the browser's own start-up is no page's
                mark_times(driver, base + name, marks)
            for _ in range(rounds):
                for name, marks in PAGES.items():
                    painted, answering = mark_times(driver, base + name, marks)
                    times[name].append(painted)
                    answers[name].append(answering)
        finally:
            driver.quit()
            httpd.shutdown()

    ours, theirs = (statistics.median(times[name]) for name in PAGES)
    print(f"page size: {size} bytes ({size / 1000:.1f} KB; target at most {SIZE_TARGET / 1000:.0f} KB): "
          f"{'met' if size <= SIZE_TARGET else 'MISSED'}")
    print(f"first full paint, median of {rounds}: frondivia.html {ours:.1f} ms, hand-written page {theirs:.1f} ms, "
          f"ratio {ours / theirs:.2f} (target at most {PAINT_TARGET}): {'met' if ours <= PAINT_TARGET * theirs else 'MISSED'}")
    print(f"answering, median of {rounds}: frondivia.html {statistics.median(answers['frondivia.html']):.1f} ms "
          f"(the program started), hand-written page at its first paint")
    for name in PAGES:
        print(f"  {name}: {', '.join(f'{t:.0f}' for t in times[name])}")


if __name__ == "__main__":
    main()
