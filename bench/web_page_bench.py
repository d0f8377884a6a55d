#!/usr/bin/python3
"""The web page's size, and in headless Chromium its first paint and the time
until its window answers (a box takes typing, with both pictures drawn),
against a hand-written page with the same controls and the same two pictures
(web/handwritten.html, its pictures put in as data URLs from pictures/, as the
page carries them). Both pages load alternately over HTTP from 127.0.0.1, in
fresh tabs, at the processor's own speed and slowed 6 times (a slow school PC),
one after the other in the same round. Printed: the medians, the ratios with
the target (the window answers within 1.4 times the hand-written page's time at
either speed; the page at most 350 KB), and where the page's time goes, stage
by stage, from the marks it sets (unpacking and compiling the WebAssembly,
the program's start, reading the description, building the parts, the first
frame with the pictures).

  web_page_bench.py PAGE [--rounds N] [--also NAME=PAGE]...

--also measures other builds of the page alongside (an older one, say), in the
same rounds.
"""

import argparse
import base64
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
PICTURES = os.path.join(HERE, "..", "pictures")
SIZE_TARGET = 350 * 1000
ANSWER_TARGET = 1.4
SLOWDOWNS = (1, 6)
HANDWRITTEN = "handwritten.html"

# The marks the page sets on its way to answering, in order, and what each
# stage up to it is.
STAGES = [("vcl-wasm-start", "page read, scripts run"),
          ("vcl-wasm-compiled", "WebAssembly unpacked and compiled"),
          ("vcl-program-start", "instantiated, runtime and fonts ready"),
          ("vcl-description-read", "description read"),
          ("vcl-parts-built", "parts built"),
          ("vcl-shown", "window shown (fitted, focus)"),
          ("vcl-ready", "pictures decoded, first frame")]
ANSWERED = {HANDWRITTEN: "painted"}  # any other page: vcl-ready


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def handwritten_page(folder):
    """The hand-written page with its pictures as data URLs, as frondivia.html
    carries them: one file, nothing else asked of the server."""
    with open(os.path.join(HERE, "web", HANDWRITTEN), encoding="utf-8") as f:
        page = f.read()
    for name in ("left.gif", "right.gif"):
        with open(os.path.join(PICTURES, name), "rb") as f:
            url = "data:image/gif;base64," + base64.b64encode(f.read()).decode("ascii")
        if f'src="{name}"' not in page:
            sys.exit(f"{HANDWRITTEN} shows no {name}")
        page = page.replace(f'src="{name}"', f'src="{url}"')
    with open(os.path.join(folder, HANDWRITTEN), "w", encoding="utf-8") as f:
        f.write(page)


def measure(driver, url, answered, slowdown):
    """Milliseconds from navigation to the first contentful paint, to when the
    window answers, and to each stage's mark the page sets; in a fresh tab."""
    driver.switch_to.new_window("tab")
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": slowdown})
    driver.get(url)
    def marked():
        return driver.execute_script(
            "var paint = performance.getEntriesByName('first-contentful-paint');"
            "var marks = {}; performance.getEntriesByType('mark').forEach(function (m) { marks[m.name] = m.startTime; });"
            "return arguments[0] in marks && paint.length ? [paint[0].startTime, marks] : null;", answered)
    at = wait_for(marked, 60, f"{url} to set its mark {answered}")
    driver.close()
    driver.switch_to.window(driver.window_handles[0])
    paint, marks = at
    return paint, marks[answered], marks


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page")
    # Slowed 6x, single loads vary by a hundred milliseconds on a shared
    # machine: 21 rounds give a steadier median than 11.
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PAGE")
    args = parser.parse_args()
    subjects = {"frondivia.html": os.path.abspath(args.page)}
    for also in args.also:
        name, _, path = also.partition("=")
        subjects[name + ".html"] = os.path.abspath(path)

    with tempfile.TemporaryDirectory() as folder:
        for name, path in subjects.items():
            shutil.copy(path, os.path.join(folder, name))
        handwritten_page(folder)
        pages = list(subjects) + [HANDWRITTEN]
        httpd = serve(folder)
        options = Options()
        for argument in ("--headless=new", "--no-sandbox", "--window-size=1000,800", "--disable-gpu"):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        results = {(name, slowdown): [] for name in pages for slowdown in SLOWDOWNS}
        try:
            base = f"http://127.0.0.1:{httpd.server_address[1]}/"
            for name in pages:  # one warm-up each: the browser's own start-up is no page's
                measure(driver, base + name, ANSWERED.get(name, "vcl-ready"), 1)
            for _ in range(args.rounds):
                for slowdown in SLOWDOWNS:
                    for name in pages:
                        results[name, slowdown].append(
                            measure(driver, base + name, ANSWERED.get(name, "vcl-ready"), slowdown))
        finally:
            driver.quit()
            httpd.shutdown()

    for name, path in subjects.items():
        size = os.path.getsize(path)
        print(f"{name} size: {size} bytes ({size / 1000:.1f} KB; target at most {SIZE_TARGET / 1000:.0f} KB): "
              f"{'met' if size <= SIZE_TARGET else 'MISSED'}")
    for slowdown in SLOWDOWNS:
        print(f"\nprocessor {'at its own speed' if slowdown == 1 else f'slowed {slowdown}x'}, medians of {args.rounds}:")
        hand = results[HANDWRITTEN, slowdown]
        hand_paint = statistics.median(r[0] for r in hand)
        hand_answer = statistics.median(r[1] for r in hand)
        print(f"  {HANDWRITTEN}: first paint {hand_paint:.1f} ms, answers {hand_answer:.1f} ms")
        for name in subjects:
            runs = results[name, slowdown]
            paint = statistics.median(r[0] for r in runs)
            answer = statistics.median(r[1] for r in runs)
            ratio = answer / hand_answer
            print(f"  {name}: first paint {paint:.1f} ms, answers {answer:.1f} ms: ratio {ratio:.2f} "
                  f"(target at most {ANSWER_TARGET}): {'met' if ratio <= ANSWER_TARGET else 'MISSED'}")
            previous = 0.0
            for mark, stage in STAGES:
                at = [r[2][mark] for r in runs if mark in r[2]]
                if len(at) == len(runs):
                    end = statistics.median(at)
                    print(f"    {stage:40} {end - previous:7.1f} ms  (at {end:.1f})")
                    previous = end
            print(f"    answers at {', '.join(f'{r[1]:.0f}' for r in runs)}")


if __name__ == "__main__":
    main()
