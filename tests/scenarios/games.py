"""The table of game scenarios (games.json) for the Python homes: the page's
tests and the end-to-end tests. Each game is a name and its steps; each step is
an action and the whole state the player sees after it."""

import json
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "games.json")
BOX_COUNT = 14

with open(TABLE, encoding="utf-8") as _table:
    _shown = json.load(_table)["authorShown"]
# What "Autore" shows (the author's name) and the caption the button then takes.
AUTHOR = _shown["author"]
HIDE_AUTHOR = _shown["button"]


class Step:
    """kind "type" (box, text) or "click" (caption); after it: boxes (14
    texts), score, author, author_button, closed."""

    def __init__(self, action, state):
        if set(action) != {"type", "then"} and set(action) != {"click", "then"}:
            raise ValueError(f"a step is one action and its 'then': {action}")
        self.kind = "type" if "type" in action else "click"
        if self.kind == "type":
            self.box, self.text = action["type"]
        else:
            self.caption = action["click"]
        self.boxes = list(state["boxes"])
        self.score = state["score"]
        self.author = state["author"]
        self.author_button = HIDE_AUTHOR if self.author else "Autore"
        self.closed = state["closed"]

    def __repr__(self):
        return f"type {self.text!r} into box {self.box}" if self.kind == "type" else f"click {self.caption!r}"


def read(path=TABLE):
    """[(name, [Step, ...]), ...], every step carrying the whole state after it."""
    with open(path, encoding="utf-8") as table:
        games = json.load(table)["games"]
    read_games = []
    for game in games:
        state = {"boxes": [""] * BOX_COUNT, "score": "0", "author": "", "closed": False}
        steps = []
        for action in game["steps"]:
            if state["closed"]:
                raise ValueError(f"{game['name']}: a step after the program has ended")
            then = action["then"]
            unknown = set(then) - {"boxes", "score", "author", "closed"}
            if unknown:
                raise ValueError(f"{game['name']}: unknown in 'then': {sorted(unknown)}")
            for number, text in then.get("boxes", {}).items():
                state["boxes"][int(number) - 1] = text
            state.update({key: then[key] for key in ("score", "author", "closed") if key in then})
            state["boxes"] = list(state["boxes"])
            steps.append(Step(action, dict(state)))
        read_games.append((game["name"], steps))
    return read_games
