#!/usr/bin/python3
"""Plays the scenario table on the built program with real X input: keys by their key codes on
the row's layout (xdotool), clicks where the window's design puts the control, the window
manager's close request. The state is read over AT-SPI as a screen reader reads it. One program
start per row. Runs inside a session with an X server, a window manager and the accessibility
bus (scenarios_test.sh). Usage: scenarios_player.py PROGRAM TABLE DESIGN [ROW-NAME...]"""
import json
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

import pyatspi

PLAYER = "qt-x11"
CAPTION = "Zarvel (V1.0)"
# The controls as a screen reader names them: a field after its label, a button by its caption.
CONTROLS = {
    ("text", "Geben Sie einen Wert zwischen 0 und 100 ein:"): "EdtZahlwert",
    ("text", "Auswertung:"): "EdtAuswertung",
    ("push button", "Auswerten"): "BitBtnAuswerten",
    ("push button", "Erneut"): "BitBtnErneut",
    ("push button", "Information"): "BitBtnInformation",
    ("push button", "Schlie\u00dfen"): "BitBtnSchliessen",
}
NAMED_KEYS = {"Return", "Tab", "Escape", "BackSpace", "Delete", "Insert"}
# XKB key codes of the keys' places, named as the DOM names them.
ROWS_OF_LETTERS = [("QWERTYUIOP", 24), ("ASDFGHJKL", 38), ("ZXCVBNM", 52)]
OTHER_PLACES = {"Minus": 20, "Equal": 21, "Quote": 48, "Backquote": 49, "Period": 60, "Space": 65}
# The paste entry of the field's German context menu is reached by its mnemonic.
PASTE_MNEMONIC = "udiaeresis"


def poll(check, timeout):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.03)


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=False).stdout.strip()


def key_code(place):
    if place.startswith("Key") and len(place) == 4:
        for letters, first in ROWS_OF_LETTERS:
            if place[3] in letters:
                return first + letters.index(place[3])
    if place.startswith("Digit") and len(place) == 6:
        return 19 if place[5] == "0" else 9 + int(place[5])
    return OTHER_PLACES[place]


class Table:
    def __init__(self, path, design):
        with open(path, encoding="utf-8") as file:
            data = json.load(file)
        self.rows = data["rows"]
        self.keys = data["keys"]
        self.places = design_places(design)

    def chord(self, chord):
        """The xdotool argument for a key named as the table names it: by its key code, so that
        the layout decides what it types."""
        *modifiers, name = chord.split("+")
        if name in NAMED_KEYS:
            key = name
        elif name in self.keys:
            key = str(key_code(self.keys[name]["code"]))
        else:
            if name.isupper():
                modifiers.append("shift")
            key = str(key_code(("Digit" if name.isdigit() else "Key") + name.upper()))
        return "+".join(modifiers + [key])


def design_places(path):
    """Each control's rectangle in the window's client area, and its children's, from the design."""
    places = {}

    def walk(widget, left, top):
        children = []
        for child in widget.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            box = (
                left + int(rect.find("x").text),
                top + int(rect.find("y").text),
                int(rect.find("width").text),
                int(rect.find("height").text),
            )
            children.append(box)
            places[child.get("name")] = (box, walk(child, box[0], box[1]))
        return children

    form = ElementTree.parse(path).getroot().find("widget")
    rect = form.find("property[@name='geometry']/rect")
    places["Form"] = ((0, 0, int(rect.find("width").text), int(rect.find("height").text)),
                      walk(form, 0, 0))
    return places


def exposed_point(box, children):
    """A point of box that none of its children covers, its centre where it can."""
    x, y, width, height = box
    inside = lambda px, py: any(cx <= px < cx + cw and cy <= py < cy + ch
                                for cx, cy, cw, ch in children)
    candidates = [(x + width // 2, y + height // 2)] + [
        (px, py) for py in range(y + 3, y + height - 3, 2) for px in range(x + 3, x + width - 3, 2)]
    return next(point for point in candidates if not inside(*point))


def accessible_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that has just gone
            continue
    return None


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


class Session:
    """One start of the program, played one row."""

    def __init__(self, program, table, layout, folder):
        self.table = table
        run("setxkbmap", layout)
        self.log = open(os.path.join(folder, "program.log"), "a", encoding="utf-8")
        self.process = subprocess.Popen([program], cwd=folder, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = poll(lambda: self.find_window(CAPTION), 10)
        self.app = poll(lambda: accessible_app(self.process.pid), 10)
        ready = lambda: self.focused_window() == self.window and self.read().get("focus")
        if not self.window or not self.app or not poll(ready, 10):
            raise RuntimeError("the program did not come up ready")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.log.close()

    def find_window(self, title):
        for window in self.visible_windows():
            if run("xdotool", "getwindowname", window) == title:
                return window
        return None

    @staticmethod
    def focused_window():
        return run("xdotool", "getwindowfocus")

    def read(self):
        """What a screen reader finds: both fields, the focus, the box, or that the program ended."""
        if self.process.poll() is not None:
            return {"ended": True, "exit code": self.process.returncode}
        state = {}
        try:
            for window in self.app:
                if window is None:
                    continue
                if window.getRoleName() == "alert":
                    state["box"] = self.box(window)
                elif window.name == CAPTION:
                    self.read_window(window, state)
        except Exception as error:  # the program went while it was read
            state["unreadable"] = str(error)
        return state

    @staticmethod
    def box(alert):
        texts = [node.name for node in descendants(alert) if node.getRoleName() == "label"]
        return {"title": alert.name, "text": "".join(texts)}

    @staticmethod
    def read_window(window, state):
        if window.getState().contains(pyatspi.STATE_FOCUSED):
            state["focus"] = "Form"
        for node in descendants(window):
            name = CONTROLS.get((node.getRoleName(), node.name))
            if not name:
                continue
            states = node.getState()
            if states.contains(pyatspi.STATE_FOCUSED):
                state["focus"] = name
            if name == "BitBtnAuswerten":
                state["AuswertenEnabled"] = states.contains(pyatspi.STATE_SENSITIVE)
            elif name.startswith("Edt"):
                text = node.queryText()
                state[name[3:]] = text.getText(0, text.characterCount)
                if name == "EdtZahlwert":
                    state["ReadOnly"] = states.contains(pyatspi.STATE_READ_ONLY)

    def box_window(self):
        box = self.read().get("box")
        return self.find_window(box["title"]) if box else None

    def settle(self):
        """Waits until the keyboard is where a user would type next: in the box once it is shown,
        back in the window once it has gone."""
        time.sleep(0.1)
        if self.process.poll() is None:
            poll(lambda: self.focused_window() == (self.box_window() or self.window), 3)

    def step(self, step):
        verb, _, argument = step.partition(" ")
        if verb == "type":
            run("xdotool", "key", "--delay", "30", *[self.table.chord(c) for c in argument])
        elif verb == "key":
            run("xdotool", "key", self.table.chord(argument))
        elif verb == "click":
            self.click(argument)
        elif verb == "paste":
            self.paste(argument)
        elif verb == "close":
            run("wmctrl", "-i", "-c", self.window)
        elif verb == "reactivate":
            self.reactivate()
        else:
            raise RuntimeError("this player has no step " + verb)
        self.settle()

    def click(self, name):
        if name == "OK":
            alert = next(w for w in self.app if w is not None and w.getRoleName() == "alert")
            button = next(n for n in descendants(alert) if n.getRoleName() == "push button")
            extents = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        else:
            left, top = self.client_origin()
            px, py = exposed_point(*self.table.places[name])
            x, y = left + px, top + py
        run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def client_origin(self):
        info = run("xwininfo", "-id", self.window)
        value = lambda label: int(info.split(label + ":")[1].split()[0])
        return value("Absolute upper-left X"), value("Absolute upper-left Y")

    def paste(self, text):
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        left, top = self.client_origin()
        focused = self.read()["focus"]
        px, py = exposed_point(*self.table.places[focused])
        before = self.visible_windows()
        run("xdotool", "mousemove", str(left + px), str(top + py), "click", "3")
        menu = poll(lambda: self.visible_windows() - before, 5)
        # Shown is not yet ready for keys: the menu takes them once it has the keyboard.
        time.sleep(0.2)
        run("xdotool", "key", PASTE_MNEMONIC)
        poll(lambda: not self.visible_windows() & menu, 5)

    def visible_windows(self):
        return set(run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                       "--name", ".").split())

    def reactivate(self):
        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another window"],
                                 stderr=subprocess.DEVNULL)
        try:
            window = run("xdotool", "search", "--sync", "--class", "Xmessage").split()[0]
            run("xdotool", "windowactivate", "--sync", window)
            poll(lambda: self.focused_window() == window, 3)
            run("xdotool", "windowactivate", "--sync", self.window)
        finally:
            other.kill()
            other.wait()


def expected(expect):
    if expect.get("ended"):
        return {"ended": True, "exit code": 0}
    state = {
        "Zahlwert": expect["Zahlwert"],
        "Auswertung": expect.get("Auswertung", ""),
        "ReadOnly": expect.get("ReadOnly", False),
        "AuswertenEnabled": expect.get("AuswertenEnabled", True),
    }
    if "box" in expect:
        state["box"] = {"title": expect["box"]["title"],
                        "text": expect["box"]["text"].replace("\r", "\n")}
    elif "focus" in expect:
        state["focus"] = expect["focus"]
    return state


def seen(state, wanted):
    """The state as far as the row says anything about it."""
    shown = {key: state.get(key) for key in wanted}
    if "box" in state and "box" not in wanted and "ended" not in wanted:
        shown["box"] = state["box"]
    return shown


def play(program, table, row, folder):
    session = Session(program, table, row.get("layout", "us"), folder)
    try:
        for step in row["steps"]:
            session.step(step)
        wanted = expected(row["expect"])
        if poll(lambda: seen(session.read(), wanted) == wanted, 2):
            return True, wanted
        return seen(session.read(), wanted), wanted
    finally:
        session.close()


def main():
    program, table_path, design = sys.argv[1:4]
    names = set(sys.argv[4:])
    table = Table(table_path, design)
    folder = os.environ.get("TMPDIR", "/tmp")
    failed = 0
    for row in table.rows:
        if names and row["name"] not in names:
            continue
        marks = row.get("marks", {})
        mark = marks.get("qt") or marks.get(PLAYER)
        if mark:
            print("skip - %s: marked: %s" % (row["name"], mark), flush=True)
            continue
        started = time.monotonic()
        try:
            result, wanted = play(program, table, row, folder)
        except RuntimeError as error:
            result, wanted = str(error), "a played row"
        took = time.monotonic() - started
        if result is True:
            print("ok - %s (%.1f s)" % (row["name"], took), flush=True)
        else:
            failed += 1
            print("FAIL - %s\n  expected %s\n  but got  %s" % (row["name"], wanted, result),
                  flush=True)
    return 1 if failed else 0


sys.exit(main())
