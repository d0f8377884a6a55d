"""Firefox without geckodriver: a client of Firefox's own remote protocol,
Marionette (JSON messages over a TCP socket), behind Selenium's command
interface, so that a Selenium WebDriver drives Firefox as it drives the others.

  driver = webdriver.Remote(command_executor=Connection(port), options=...)

Marionette speaks WebDriver's commands under its own names; this maps each
Selenium command the tests use to it and gives the answer back as a WebDriver
server would. A command it does not know is refused with a clear error.
"""

import json
import socket

from selenium.webdriver.remote.command import Command

# Selenium's command: (Marionette's command, parameters it takes from Selenium's).
COMMANDS = {
    Command.NEW_SESSION: ("WebDriver:NewSession", ()),
    Command.QUIT: ("Marionette:Quit", ()),
    Command.GET: ("WebDriver:Navigate", ("url",)),
    Command.REFRESH: ("WebDriver:Refresh", ()),
    Command.GET_CURRENT_URL: ("WebDriver:GetCurrentURL", ()),
    Command.GET_TITLE: ("WebDriver:GetTitle", ()),
    Command.GET_PAGE_SOURCE: ("WebDriver:GetPageSource", ()),
    Command.W3C_EXECUTE_SCRIPT: ("WebDriver:ExecuteScript", ("script", "args")),
    Command.W3C_EXECUTE_SCRIPT_ASYNC: ("WebDriver:ExecuteAsyncScript", ("script", "args")),
    Command.FIND_ELEMENT: ("WebDriver:FindElement", ("using", "value")),
    Command.FIND_ELEMENTS: ("WebDriver:FindElements", ("using", "value")),
    Command.FIND_CHILD_ELEMENT: ("WebDriver:FindElement", ("using", "value", "id:element")),
    Command.FIND_CHILD_ELEMENTS: ("WebDriver:FindElements", ("using", "value", "id:element")),
    Command.W3C_GET_ACTIVE_ELEMENT: ("WebDriver:GetActiveElement", ()),
    Command.CLICK_ELEMENT: ("WebDriver:ElementClick", ("id",)),
    Command.CLEAR_ELEMENT: ("WebDriver:ElementClear", ("id",)),
    Command.SEND_KEYS_TO_ELEMENT: ("WebDriver:ElementSendKeys", ("id", "text")),
    Command.GET_ELEMENT_TEXT: ("WebDriver:GetElementText", ("id",)),
    Command.GET_ELEMENT_TAG_NAME: ("WebDriver:GetElementTagName", ("id",)),
    Command.GET_ELEMENT_RECT: ("WebDriver:GetElementRect", ("id",)),
    Command.GET_ELEMENT_ATTRIBUTE: ("WebDriver:GetElementAttribute", ("id", "name")),
    Command.GET_ELEMENT_PROPERTY: ("WebDriver:GetElementProperty", ("id", "name")),
    Command.GET_ELEMENT_VALUE_OF_CSS_PROPERTY: ("WebDriver:GetElementCSSValue", ("id", "propertyName")),
    Command.IS_ELEMENT_SELECTED: ("WebDriver:IsElementSelected", ("id",)),
    Command.IS_ELEMENT_ENABLED: ("WebDriver:IsElementEnabled", ("id",)),
    Command.GET_ELEMENT_ARIA_ROLE: ("WebDriver:GetComputedRole", ("id",)),
    Command.GET_ELEMENT_ARIA_LABEL: ("WebDriver:GetComputedLabel", ("id",)),
    Command.SCREENSHOT: ("WebDriver:TakeScreenshot", ()),
    Command.ELEMENT_SCREENSHOT: ("WebDriver:TakeScreenshot", ("id",)),
    Command.W3C_ACTIONS: ("WebDriver:PerformActions", ("actions",)),
    Command.W3C_CLEAR_ACTIONS: ("WebDriver:ReleaseActions", ()),
    Command.SET_TIMEOUTS: ("WebDriver:SetTimeouts", ("script", "pageLoad", "implicit")),
    Command.GET_TIMEOUTS: ("WebDriver:GetTimeouts", ()),
    Command.SET_WINDOW_RECT: ("WebDriver:SetWindowRect", ("x", "y", "width", "height")),
    Command.GET_WINDOW_RECT: ("WebDriver:GetWindowRect", ()),
    Command.W3C_GET_CURRENT_WINDOW_HANDLE: ("WebDriver:GetWindowHandle", ()),
    Command.W3C_GET_WINDOW_HANDLES: ("WebDriver:GetWindowHandles", ()),
}


class MarionetteError(Exception):
    pass


class Connection:
    """One Marionette connection; Selenium's WebDriver calls execute()."""

    def __init__(self, port, host="127.0.0.1", timeout=120):
        self.socket = socket.create_connection((host, port), timeout=timeout)
        self.buffer = b""
        self.next_id = 0
        hello = self._receive()
        if hello.get("applicationType") != "gecko":
            raise MarionetteError(f"not Marionette at port {port}: {hello}")

    def _receive(self):
        """One message: its length in digits, a colon, then that many bytes of JSON."""
        while True:
            head, colon, rest = self.buffer.partition(b":")
            if colon and len(rest) >= int(head):
                self.buffer = rest[int(head):]
                return json.loads(rest[:int(head)])
            self._read()

    def _read(self):
        chunk = self.socket.recv(65536)
        if not chunk:
            raise MarionetteError("Marionette closed the connection")
        self.buffer += chunk

    def send(self, name, parameters=None):
        """Sends one Marionette command; its result, or MarionetteError."""
        error, result = self.call(name, parameters)
        if error:
            raise MarionetteError(f"{name}: {error.get('error')}: {error.get('message')}")
        return result

    def call(self, name, parameters=None):
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            kind, answered, error, result = self._receive()
            if kind == 1 and answered == self.next_id:
                return error, result

    # -- Selenium's command executor -------------------------------------------------
    def execute(self, command, params):
        if command not in COMMANDS:
            return self._error("unsupported operation", f"no Marionette command for Selenium's {command}")
        name, wanted = COMMANDS[command]
        params = dict(params or {})
        sent = {}
        for key in wanted:
            key, _, renamed = key.partition(":")
            if key in params:
                sent[renamed or key] = params[key]
        if command == Command.NEW_SESSION:
            sent = {"strictFileInteractability": False, "unhandledPromptBehavior": "dismiss and notify"}
        elif command == Command.QUIT:
            sent = {"flags": ["eForceQuit"]}
        elif command == Command.SCREENSHOT or command == Command.ELEMENT_SCREENSHOT:
            sent.update({"full": False, "hash": False, "scroll": False})
        try:
            error, result = self.call(name, sent)
        except (MarionetteError, OSError):
            if command == Command.QUIT:  # Firefox may close before it answers
                return {"value": None}
            raise
        if error:
            return self._error(error.get("error", "unknown error"), error.get("message", ""))
        if command == Command.QUIT:
            self.close()
            return {"value": None}
        if command == Command.NEW_SESSION:
            return {"value": result}
        if isinstance(result, dict) and "value" in result:
            return {"value": result["value"]}
        return {"value": result}

    @staticmethod
    def _error(error, message):
        return {"status": error, "value": {"error": error, "message": message}, "message": message}

    def close(self):
        try:
            self.socket.close()
        except OSError:
            pass
