"""The three browser engines the page is tested in, behind one small interface.

Every engine gives a Selenium WebDriver (`engine.driver`), so a test drives
each the same way; the few things WebDriver has no command for are the
engine's methods below. What only one engine can do is named in FEATURES;
a test that needs it is marked with needs(), and skipped elsewhere with the
reason.

  chromium  Chromium through chromium-driver (ChromeDriver), headless;
  firefox   Firefox ESR through its own Marionette protocol (marionette.py), headless;
  webkit    WebKitGTK: WebKitWebDriver starting its MiniBrowser in a private Xvfb.

The engine is chosen by FRONDIVIA_BROWSER (chromium unless set).
"""

import base64
import functools
import glob
import math
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from testkit.wait import wait_for  # noqa: E402,F401  (the page's tests take it from here)
from testkit.xsession import XSession  # noqa: E402

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
except ImportError:
    webdriver = None
    WebDriverException = Exception

# The size of the browser's viewport in CSS pixels unless a test sets another.
VIEWPORT = (1000, 800)

# What one engine can do that WebDriver cannot: reason it is skipped elsewhere.
FEATURES = {
    "pixel-ratio": "a device pixel ratio other than the screen's is Chromium's DevTools protocol or a Firefox "
                   "preference",
    "composition": "an input method's composition is driven through Chromium's DevTools protocol",
    "native-drop": "a drop that the browser itself performs is dispatched through Chromium's DevTools protocol",
    "touch": "touch input is Chromium's DevTools protocol or WebDriver's touch actions, which WebKitGTK's driver "
             "sends as a mouse",
    "console": "the browser's console is read through ChromeDriver's log",
    "accessibility-tree": "the browser's accessibility tree is read through Chromium's DevTools protocol",
    "small-screen": "a screen smaller than the machine's is Chromium's DevTools protocol",
    "screen-size": "a screen of a given size is Chromium's DevTools protocol, Firefox's headless screen or "
                   "WebKit's own X server",
    "key-repeat": "a key's repeat is sent through Chromium's DevTools protocol or WebDriver's key actions, "
                  "which WebKitGTK's driver sends as new presses",
    "mobile": "a phone's browser (a mobile viewport that widens around the content) is emulated through "
              "Chromium's DevTools protocol",
    "print-media": "the page is shown as printed through Chromium's DevTools protocol or Firefox's medium "
                   "override",
    "zoom": "a browser zoom is Chromium's preference or Firefox's own zoom; WebKitGTK's driver and MiniBrowser "
            "set no zoom level",
    "minimum-font-size": "a minimum font size is a preference of Chromium and Firefox; WebKitGTK's MiniBrowser "
                         "takes none from its driver",
    "held-frames": "a page holds its first frame with an expect link, which Chromium alone honours, and the "
                   "processor is slowed through its DevTools protocol",
    "no-webassembly": "a browser without WebAssembly is Chromium without its compilers (--jitless) or "
                      "Firefox's preference; WebKitGTK's driver passes no JavaScriptCore option on",
}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Engine:
    """One browser engine: started once, a WebDriver to drive it."""

    name = None
    features = frozenset()
    # What this engine does differently where the page cannot follow: reason.
    quirks = {}
    driver = None
    # How the browser is set up as it starts (configure()): zoom (per cent),
    # minimum_font_size (CSS pixels), webassembly (False: switched off), screen
    # (width, height: the screen's size); each only where the engine has the
    # feature of that name.
    settings = {}
    SETTINGS = {"zoom": "zoom", "minimum_font_size": "minimum-font-size", "webassembly": "no-webassembly",
                "screen": "screen-size"}

    def configure(self, **settings):
        for key in settings:
            if not self.can(self.SETTINGS[key]):
                raise NotImplementedError(FEATURES[self.SETTINGS[key]])
        self.settings = settings
        return self

    def missing(self):
        """What is not installed for this engine (Debian package names)."""
        return [] if webdriver else ["python3-selenium"]

    def start(self):
        raise NotImplementedError

    def stop(self):
        if self.driver:
            try:
                self.driver.quit()
            except (WebDriverException, OSError):
                pass
            self.driver = None

    def can(self, feature):
        return feature in self.features

    # -- what WebDriver has no command for ------------------------------------------------
    def reset(self):
        """Back to the standard viewport, as a test starts."""
        self.set_viewport(*VIEWPORT)

    def set_viewport(self, width, height, ratio=1, screen=None, tolerance=0):
        """The viewport (innerWidth, innerHeight) set by sizing the window around
        it, to within tolerance CSS pixels; a device pixel ratio other than 1
        only with the feature pixel-ratio, a screen of size screen (width,
        height) only with small-screen."""
        if ratio != 1:
            raise NotImplementedError(FEATURES["pixel-ratio"])
        if screen and tuple(screen) != self.settings.get("screen"):
            raise NotImplementedError(FEATURES["small-screen"])
        d = self.driver
        for _ in range(4):
            inner = d.execute_script("return [innerWidth, innerHeight]")
            if abs(inner[0] - width) <= tolerance and abs(inner[1] - height) <= tolerance:
                return
            outer = d.get_window_rect()
            d.set_window_rect(width=outer["width"] + width - inner[0], height=outer["height"] + height - inner[1])
            time.sleep(0.05)
        inner = self.driver.execute_script("return [innerWidth, innerHeight]")
        if abs(inner[0] - width) > tolerance or abs(inner[1] - height) > tolerance:
            raise RuntimeError(f"{self.name}: the viewport stays {inner}, not {[width, height]}")

    def screenshot(self, width, height):
        """The viewport's top left width x height CSS pixels, at the device pixel ratio."""
        image = png.Image(self.driver.get_screenshot_as_png())
        ratio = self.driver.execute_script("return devicePixelRatio")
        return image.crop(round(width * ratio), round(height * ratio))

    def insert_text(self, text):
        """Text committed at the caret in one piece, as an input method or an
        on-screen keyboard commits it."""
        self.driver.execute_script("document.execCommand('insertText', false, arguments[0])", text)

    def hold_key(self, key, repeats):
        """A key pressed on the focused element and held down: its first press,
        then repeats presses that are the key's repeat, then its release. A
        WebDriver key action on a key already down is a repeat."""
        from selenium.webdriver.common.action_chains import ActionChains
        actions = ActionChains(self.driver)
        for _ in range(repeats + 1):
            actions.key_down(key)
        actions.key_up(key)
        actions.perform()

    def console_errors(self):
        raise NotImplementedError(FEATURES["console"])

    def loaded(self):
        """A page has just been loaded: what the engine sets for each page is set."""

    def emulate_media(self, media):
        """The page shown as on that medium ("print"), or as it is (None)."""
        raise NotImplementedError(FEATURES["print-media"])

    def emulate_phone(self, width, height):
        """A phone's browser in portrait: a mobile viewport of that size, touch, ratio 3."""
        raise NotImplementedError(FEATURES["mobile"])

    def enable_touch(self):
        """A touch screen from the next page loaded on."""
        raise NotImplementedError(FEATURES["touch"])

    def tap(self, element):
        """A finger's tap on the middle of an element."""
        raise NotImplementedError(FEATURES["touch"])


class Chromium(Engine):
    name = "chromium"
    features = frozenset(FEATURES)
    DRIVER = "/usr/bin/chromedriver"

    def missing(self):
        return super().missing() + [p for p, there in (("chromium", shutil.which("chromium")),
                                                      ("chromium-driver", os.access(self.DRIVER, os.X_OK)))
                                    if not there]

    def start(self):
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        options = Options()
        for argument in ("--headless=new", "--no-sandbox", "--window-size=%d,%d" % VIEWPORT,
                         "--force-device-scale-factor=1", "--disable-gpu", "--lang=it"):
            options.add_argument(argument)
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        prefs = {}
        if "zoom" in self.settings:  # kept as a zoom level: log base 1.2 of the factor
            prefs["partition"] = {"default_zoom_level": {"x": math.log(self.settings["zoom"] / 100) / math.log(1.2)}}
        if "minimum_font_size" in self.settings:
            prefs["webkit"] = {"webprefs": {"minimum_font_size": self.settings["minimum_font_size"]}}
        if prefs:
            options.add_experimental_option("prefs", prefs)
        if self.settings.get("webassembly") is False:
            options.add_argument("--js-flags=--jitless")
        self.driver = webdriver.Chrome(service=Service(self.DRIVER), options=options)
        self.driver.set_script_timeout(20)

    def reset(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def set_viewport(self, width, height, ratio=1, screen=None):
        metrics = {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False}
        if screen:
            metrics.update(screenWidth=screen[0], screenHeight=screen[1])
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)

    def screenshot(self, width, height):
        ratio = self.driver.execute_script("return devicePixelRatio")
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": 0, "y": 0, "width": width, "height": height, "scale": 1}})
        image = png.Image(base64.b64decode(shot["data"]))
        return image.crop(round(width * ratio), round(height * ratio))

    def insert_text(self, text):
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    # Chromium's driver sends every key action as a first press.
    KEYS = {"\ue007": ("Enter", 13, "\r")}

    def hold_key(self, key, repeats):
        name, code, text = self.KEYS[key]

        def send(kind, repeat=False):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": name, "code": name, "windowsVirtualKeyCode": code, "text": text,
                "unmodifiedText": text, "autoRepeat": repeat})
        send("keyDown")
        for _ in range(repeats):
            send("keyDown", repeat=True)
        send("keyUp")

    def emulate_media(self, media):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": media or ""})

    def emulate_phone(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        self.enable_touch()

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def enable_touch(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def tap(self, element):
        x, y = self.driver.execute_script("var r = arguments[0].getBoundingClientRect();"
                                          "return [r.left + r.width / 2, r.top + r.height / 2]", element)
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


class Firefox(Engine):
    """Firefox ESR, headless, in a fresh profile; driven over Marionette."""

    name = "firefox"
    features = frozenset({"touch", "pixel-ratio", "key-repeat", "print-media", "zoom", "minimum-font-size",
                          "no-webassembly", "screen-size"})
    quirks = {
        "zoom-shrinks-screen": "Firefox measures the screen in zoomed CSS pixels, so the page cannot tell a zoom "
                               "from a small screen: beyond the zoom at which the window fills the screen's height "
                               "(169 % on a 1366 x 768 screen) the window is drawn no larger",
        "insert-line-breaks": "Firefox's execCommand('insertText') puts a line break in as a space and drops a "
                              "trailing one before the page hears of it (no beforeinput event)",
    }
    PREFERENCES = {
        "marionette.port": 0,  # any free port, written to the profile's MarionetteActivePort
        "intl.accept_languages": "it",
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True,
        "browser.sessionstore.resume_from_crash": False,
        "dom.disable_open_during_load": False,
    }

    def __init__(self):
        self.process = None
        self.profile = None

    def missing(self):
        return super().missing() + ([] if shutil.which("firefox-esr") or shutil.which("firefox") else ["firefox-esr"])

    def start(self):
        import marionette
        self.profile = tempfile.mkdtemp(prefix="frondivia-firefox-")
        preferences = dict(self.PREFERENCES)
        if "minimum_font_size" in self.settings:
            preferences["font.minimum-size.x-western"] = self.settings["minimum_font_size"]
        if self.settings.get("webassembly") is False:
            preferences["javascript.options.wasm"] = False
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
            for key, value in preferences.items():
                prefs.write(f'user_pref("{key}", {str(value).lower() if isinstance(value, bool) else repr(value)});\n'
                            .replace("'", '"'))
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_CRASHREPORTER_DISABLE="1")
        if "screen" in self.settings:  # the headless screen's size
            env.update(MOZ_HEADLESS_WIDTH=str(self.settings["screen"][0]),
                       MOZ_HEADLESS_HEIGHT=str(self.settings["screen"][1]))
        env.pop("DISPLAY", None)
        self.process = subprocess.Popen(
            # System access: the device pixel ratio is set in the browser's own context.
            [binary, "--marionette", "--headless", "--no-remote", "-remote-allow-system-access", "--profile", self.profile,
             "--width", str(VIEWPORT[0]), "--height", str(VIEWPORT[1]), "about:blank"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "MarionetteActivePort")
        port = wait_for(lambda: os.path.isfile(port_file) and open(port_file).read().strip(), 60,
                        "Firefox's Marionette port")
        connection = wait_for(lambda: self._connect(marionette, int(port)), 30, "a Marionette connection")
        self.driver = webdriver.Remote(command_executor=connection,
                                       options=webdriver.FirefoxOptions())
        self.driver.set_script_timeout(20)

    def enable_touch(self):
        pass  # Firefox takes touch input as it comes

    def set_viewport(self, width, height, ratio=1, screen=None):
        # The device pixel ratio is a preference, set in the browser's own
        # (chrome) context; the page is loaded after.
        if screen and tuple(screen) != self.settings.get("screen"):
            raise NotImplementedError(FEATURES["small-screen"])
        connection = self.driver.command_executor
        connection.send("Marionette:SetContext", {"value": "chrome"})
        try:
            connection.send("WebDriver:ExecuteScript", {"script": (
                "if (arguments[0] === 1) Services.prefs.clearUserPref('layout.css.devPixelsPerPx');"
                "else Services.prefs.setCharPref('layout.css.devPixelsPerPx', String(arguments[0]));"),
                "args": [ratio]})
        finally:
            connection.send("Marionette:SetContext", {"value": "content"})
        # A window sized in screen pixels: at a fractional ratio, within a CSS pixel.
        super().set_viewport(width, height, tolerance=0 if ratio == 1 else 1)

    def chrome_script(self, script, *args):
        """A script run in the browser's own (chrome) context."""
        connection = self.driver.command_executor
        connection.send("Marionette:SetContext", {"value": "chrome"})
        try:
            return connection.send("WebDriver:ExecuteScript", {"script": script, "args": list(args)})
        finally:
            connection.send("Marionette:SetContext", {"value": "content"})

    def loaded(self):
        if "zoom" in self.settings:  # the browser's own zoom, as its View menu sets it for the page
            self.chrome_script("ZoomManager.setZoomForBrowser(gBrowser.selectedBrowser, arguments[0]);",
                               self.settings["zoom"] / 100)

    def emulate_media(self, media):
        self.chrome_script("gBrowser.selectedBrowser.browsingContext.mediumOverride = arguments[0];", media or "")

    def tap(self, element):
        from selenium.webdriver.common.actions import interaction
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        actions = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to(element).pointer_down().pointer_up()
        actions.perform()

    @staticmethod
    def _connect(marionette, port):
        try:
            return marionette.Connection(port)
        except OSError:
            return None

    def stop(self):
        super().stop()
        if self.process:
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class WebKit(Engine):
    """WebKitGTK's MiniBrowser, started by WebKitWebDriver in a private X server."""

    name = "webkit"
    features = frozenset({"screen-size"})
    quirks = {
        "insert-line-breaks": "WebKit's execCommand('insertText') turns a line break into a space before the page "
                              "hears of it (beforeinput already carries the space)",
    }

    def __init__(self):
        self.xvfb = None
        self.server = None

    @staticmethod
    def browser():
        found = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
        return found[-1] if found else None

    def missing(self):
        return super().missing() + [p for p, there in (("webkit2gtk-driver", shutil.which("WebKitWebDriver")),
                                                      ("webkit2gtk-driver", self.browser()),
                                                      ("xvfb", shutil.which("Xvfb"))) if not there]

    def start(self):
        from selenium.webdriver.webkitgtk.options import Options
        self.xvfb = XSession(self.settings.get("screen", (1600, 1200)))
        env = dict(os.environ, DISPLAY=self.xvfb.display, GDK_BACKEND="x11", GDK_SCALE="1", LANGUAGE="it")
        env.pop("WAYLAND_DISPLAY", None)
        port = free_port()
        self.server = subprocess.Popen(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self._listening(port), 30, "WebKitWebDriver")
        options = Options()
        options.binary_location = self.browser()
        options.add_argument("--automation")
        self.driver = webdriver.Remote(f"http://127.0.0.1:{port}", options=options)
        self.driver.set_script_timeout(20)

    @staticmethod
    def _listening(port):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return False

    def stop(self):
        super().stop()
        if self.server:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        if self.xvfb:
            self.xvfb.close()
        self.server = self.xvfb = None


ENGINES = {engine.name: engine for engine in (Chromium, Firefox, WebKit)}


def chosen():
    """The engine FRONDIVIA_BROWSER names (chromium unless set)."""
    name = os.environ.get("FRONDIVIA_BROWSER", "chromium")
    if name not in ENGINES:
        raise SystemExit(f"FRONDIVIA_BROWSER={name}: not one of {', '.join(ENGINES)}")
    return ENGINES[name]()


def needs(feature, engine_of):
    """Marks a test that only an engine with that feature can run; elsewhere it
    is skipped, saying why. engine_of() gives the engine in use."""
    def mark(test):
        @functools.wraps(test)
        def run(self, *args, **kwargs):
            engine = engine_of()
            if not engine.can(feature):
                raise unittest.SkipTest(f"{engine.name}: {FEATURES[feature]}")
            return test(self, *args, **kwargs)
        return run
    return mark
