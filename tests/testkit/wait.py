"""One way to wait for something that takes its time."""

import time

POLL_INTERVAL = 0.05


class Failure(RuntimeError):
    """A check that failed; the message says what was seen and what was wanted."""


class Timeout(Failure):
    """Something waited for did not happen in time."""


class Pending:
    """What a condition returns while it does not hold yet: false, and it tells
    what was seen instead, for the message if the wait runs out."""

    def __init__(self, seen):
        self.seen = seen

    def __bool__(self):
        return False


def holds(done, seen):
    """A condition's answer: True when done, else what was seen."""
    return True if done else Pending(seen)


def wait_for(condition, seconds, what):
    """Calls condition() until it returns something true, and returns that. After
    seconds raises Timeout naming what did not happen ("the window to open"), with
    what was last seen when the condition returned Pending(seen)."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            seen = f"; still {value.seen}" if isinstance(value, Pending) else ""
            raise Timeout(f"waited {seconds:g} s for {what}{seen}")
        time.sleep(POLL_INTERVAL)
