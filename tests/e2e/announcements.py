"""What the program announces to screen readers over AT-SPI.

A screen reader hears of changes by registering for events with the registry;
the program sends only the events someone registered for. Register before the
program starts, so that it knows from its first moment.
"""

from harness import DEADLINE, Pending, wait_for

# A label's text is its accessible name; a text control may report its text instead.
EVENTS = ("object:property-change:accessible-name", "object:text-changed")


class Announcements:
    """The events of EVENTS, as they arrive. Used in a with block."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.registry = pyatspi.Registry
        # pyatspi hands events over in the GLib main loop; this script iterates it itself.
        self.context = GLib.MainContext.default()
        self.heard = []
        self.registry.registerEventListener(self._hear, *EVENTS)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.registry.deregisterEventListener(self._hear, *EVENTS)
        self._pump()

    def _hear(self, event):
        self.heard.append((str(event.type), event.source, event.any_data))

    def _pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def forget(self):
        """Drops everything heard so far."""
        self._pump()
        self.heard.clear()

    def wait_for_text(self, description, accessible, text):
        """Waits until accessible announces that it now reads text: a change of
        its name, which then is text, or an insertion of exactly that text.
        Returns the event's type."""
        def announced():
            self._pump()
            for kind, source, data in self.heard:
                if source != accessible:
                    continue
                # The event's value may be the new name or (Qt 6.4) the object itself.
                if kind == EVENTS[0] and data in (text, accessible) and name_of(accessible) == text:
                    return kind
                if kind == "object:text-changed:insert" and data == text:
                    return kind
            return Pending(f"heard {[(kind, describe(source), data) for kind, source, data in self.heard] or 'nothing'}")
        return wait_for(announced, DEADLINE, f"{description} to be announced as reading {text!r}")


def name_of(accessible):
    accessible.clear_cache()
    return accessible.name


def describe(accessible):
    try:
        return f"{accessible.getRoleName()} {accessible.name!r}"
    except Exception as error:  # gone by now
        return f"an object no longer readable ({error})"
