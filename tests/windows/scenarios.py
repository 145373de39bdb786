#!/usr/bin/env python3
"""Plays every row of the scenario table against the Windows program under wine: one start of
the program per row, the row's layout set before it (wine reads the layout as a program starts),
real X input by key code, and the state read back from inside the prefix by the probe.

Runs inside the session that scenarios_test.sh sets up (X server, openbox, prefix).
Usage: scenarios.py PZARVEL.EXE PROBE.EXE SCENARIOS.JSON DESIGN.UI LOG_DIR [WORDS]
(WORDS: only the rows whose names hold them)
"""

import json
import os
import re
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

CAPTION = "Zarvel (V1.0)"
# The back end numbers its controls from here in the order the design makes them.
FIRST_CONTROL_ID = 101

# The evdev key codes of the physical places the table names by DOM code (a US keyboard's).
PLACES = {"Minus": 20, "Equal": 21, "Backquote": 49, "Quote": 48, "Period": 60, "Space": 65}
for row_no, row_keys in enumerate(["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]):
    for column, letter in enumerate(row_keys):
        PLACES["Key" + letter] = (24, 38, 52)[row_no] + column
for digit in range(10):
    PLACES[f"Digit{digit}"] = 10 + (digit - 1) % 10

# wine recognises a Russian layout, and so reports each key's virtual key and place, only where
# the program runs in a KOI8-R locale; in a UTF-8 one it reports the letters as OEM keys with scan
# codes of its own.
LOCALES = {"ru": ("ru_RU.KOI8-R", "ru_RU", "KOI8-R")}

# The table's modifiers, which xdotool knows by the same names.
MODIFIERS = ("alt", "ctrl", "shift", "super")


def unescaped(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m[1], m[1]), text)


def one_line_break(text):
    return text.replace("\r\n", "\r").replace("\n", "\r")


def poll(seconds, check, interval=0.05):
    deadline = time.monotonic() + seconds
    while True:
        result = check()
        if result or time.monotonic() >= deadline:
            return result
        time.sleep(interval)


class Windows:
    """What the probe reads of the program's windows: the top-level windows with their controls."""

    def __init__(self, output):
        self.tops = []
        for line in output.splitlines():
            kind, *pairs = line.rstrip("\r").split("\t")
            fields = dict(pair.split("=", 1) for pair in pairs)
            if "text" in fields:
                fields["text"] = unescaped(fields["text"])
            if "title" in fields:
                fields["title"] = unescaped(fields["title"])
            if kind == "top":
                self.tops.append(dict(fields, controls=[]))
            elif kind == "ctl":
                next(t for t in self.tops if t["hwnd"] == fields["top"])["controls"].append(fields)

    def main(self):
        return next((t for t in self.tops if t["title"] == CAPTION), None)

    def boxes(self):
        return [t for t in self.tops if t["title"] not in (CAPTION, "")]

    def popup(self):
        """A window of no title: the system menu, which takes the keys while it is open."""
        return any(t["title"] == "" for t in self.tops)


class Session:
    """The program started once for a row, with the X input that plays the row's steps."""

    def __init__(self, args, ids, keys):
        self.app, self.probe = os.path.abspath(args.app), os.path.abspath(args.probe)
        self.log_dir = args.log_dir
        self.ids, self.keys = ids, keys
        self.process = None
        self.main_x = None
        self.environment = None
        # One probe for the whole run, read again for each look at the windows.
        self.prober = subprocess.Popen(["wine", self.probe, "--serve"], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       text=True, encoding="utf-8")

    # --- the keyboard ---

    def set_layout(self, layout):
        subprocess.run(["setxkbmap", layout], check=True)
        self.environment = dict(os.environ)
        if layout in LOCALES:
            name, source, charset = LOCALES[layout]
            folder = os.path.join(self.log_dir, "locales")
            if not os.path.isdir(os.path.join(folder, name)):
                os.makedirs(folder, exist_ok=True)
                subprocess.run(["localedef", "-i", source, "-f", charset,
                                os.path.join(folder, name)], check=True)
            self.environment.update(LOCPATH=folder, LANG=name, LC_ALL=name)

    def key_of(self, name):
        """The xdotool key: a key code for a key the layout gives its character (a letter or a
        digit at its place on a US keyboard, where the table's layouts agree), else the name."""
        if name in self.keys:
            return str(PLACES[self.keys[name]["code"]])
        if name.isascii() and name.isalpha() and len(name) == 1:
            return str(PLACES["Key" + name.upper()])
        if name.isdigit():
            return str(PLACES["Digit" + name])
        return name

    def press(self, chord):
        *modifiers, name = chord.split("+")
        if not set(modifiers) <= set(MODIFIERS):
            raise RuntimeError(f"no modifier of that name in '{chord}'")
        parts = modifiers + [self.key_of(name)]
        subprocess.run(["xdotool", "key", "+".join(parts)], check=True)

    # --- the program and its windows ---

    def read(self):
        self.prober.stdin.write("\n")
        self.prober.stdin.flush()
        lines = []
        for line in self.prober.stdout:
            if line.rstrip("\r\n") == "end":
                return Windows("".join(lines))
            lines.append(line)
        raise RuntimeError("the probe has gone")

    def x_window(self, title):
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), "--name", "."],
            capture_output=True, text=True, check=False)
        for window in found.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                  text=True, check=False).stdout.rstrip("\n")
            if name == title:
                return window
        return None

    def x_focus(self):
        return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True,
                              check=False).stdout.strip()

    def start(self, name):
        log = open(os.path.join(self.log_dir, "app.log"), "a", encoding="utf-8")
        log.write(f"--- {name}\n")
        log.flush()
        self.process = subprocess.Popen(["wine", self.app], cwd=self.log_dir, stdout=log,
                                        stderr=subprocess.STDOUT, env=self.environment)
        log.close()

        def ready():
            if self.ended():
                raise RuntimeError(f"the program ended at once ({self.process.returncode})")
            main = self.read().main()
            focused = main and any(c["focus"] == "1" for c in main["controls"])
            self.main_x = self.x_window(CAPTION) if focused else None
            return self.main_x and self.x_focus() == self.main_x
        if not poll(20, ready):
            raise RuntimeError("the window never showed with the focus in it")

    def finish(self):
        self.prober.stdin.close()
        self.prober.wait()

    def ended(self):
        return self.process.poll() is not None

    def stop(self):
        if not self.ended():
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def settled(self):
        """Waits until the program has taken the input so far: two reads alike, and the X focus on
        the window that is to take the next key (the box, while one is shown)."""
        previous = None

        def still():
            nonlocal previous
            if self.ended():
                return True
            windows = self.read()
            same, previous = windows.tops == (previous.tops if previous else None), windows
            if not same:
                return False
            boxes = windows.boxes()
            if not boxes and windows.popup():
                return True
            return self.x_focus() == (self.x_window(boxes[0]["title"]) if boxes else self.main_x)
        poll(3, still)

    # --- the steps ---

    def control(self, windows, name):
        if name == "OK":
            box = windows.boxes()[0]
            return box, next(c for c in box["controls"] if c["class"].lower() == "button")
        main = windows.main()
        return main, next(c for c in main["controls"] if int(c["id"]) == self.ids[name])

    def click_at(self, top, x, y):
        subprocess.run(["xdotool", "mousemove", str(int(top["x"]) + x), str(int(top["y"]) + y),
                        "click", "1"], check=True)

    def click(self, name):
        windows = self.read()
        if name == "Form":
            main = windows.main()
            self.click_at(main, *free_point(main, (0, 0, int(main["w"]), int(main["h"]))))
            return
        top, control = self.control(windows, name)
        self.click_at(top, *free_point(top, rect_of(control)))

    def paste(self, text):
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.press("shift+Insert")

    def close(self):
        subprocess.run(["wmctrl", "-i", "-c", self.main_x], check=True)

    def reactivate(self):
        """Another window takes the activation, then the program's window is activated again."""
        main = self.main_x
        other = subprocess.Popen(["xmessage", "-name", "other", "other window"],
                                 stderr=subprocess.DEVNULL)
        try:
            def other_active():
                top = self.read().main()
                return top and top["active"] == "0" and self.x_focus() not in ("", main)
            if not poll(5, other_active):
                raise RuntimeError("the other window never took the activation")
            subprocess.run(["xdotool", "windowactivate", main], check=True)
            if not poll(5, lambda: self.x_focus() == main):
                raise RuntimeError("the window was never activated again")
        finally:
            other.kill()
            other.wait()

    def play(self, step):
        verb, _, argument = step.partition(" ")
        if verb == "type":
            for char in argument:
                self.press(char)
        elif verb == "key":
            self.press(argument)
        elif verb == "click":
            self.click(argument)
        elif verb == "paste":
            self.paste(argument)
        elif verb == "close":
            self.close()
        elif verb == "reactivate":
            self.reactivate()
        else:
            raise RuntimeError(f"no way to play '{step}'")
        self.settled()

    # --- the state ---

    def state(self, expected):
        """The state the row's expectation names, as the program shows it now."""
        if self.ended():
            return {"ended": True, "exit code": self.process.returncode}
        windows = self.read()
        main = windows.main()
        if not main:
            return {"ended": False, "main window": None}
        by_id = {int(c["id"]): c for c in main["controls"]}
        number, output = by_id[self.ids["EdtZahlwert"]], by_id[self.ids["EdtAuswertung"]]
        seen = {"Zahlwert": number["text"], "Auswertung": output["text"],
                "ReadOnly": number["readonly"] == "1",
                "AuswertenEnabled": by_id[self.ids["BitBtnAuswerten"]]["enabled"] == "1",
                "box": None, "ended": False}
        boxes = windows.boxes()
        if boxes:
            texts = [c["text"] for c in boxes[0]["controls"]
                     if c["class"].lower() == "static" and c["text"]]
            seen["box"] = {"title": boxes[0]["title"], "text": one_line_break(" ".join(texts))}
        if "focus" in expected:
            names = {v: k for k, v in self.ids.items()}
            focused = [names.get(int(c["id"]), c["key"]) for c in main["controls"]
                       if c["focus"] == "1"]
            seen["focus"] = "Form" if main["focus_on_top"] == "1" else (focused or ["-"])[0]
        return seen


def rect_of(control):
    return tuple(int(control[k]) for k in ("x", "y", "w", "h"))


def free_point(top, rect):
    """The point nearest the middle of rect (in the window's client area) that no control lying
    on it covers: a group box's own frame, not the field on it."""
    x0, y0, w, h = rect

    def covers(other, x, y):
        ox, oy, ow, oh = other
        holds_rect = ox <= x0 and oy <= y0 and ox + ow >= x0 + w and oy + oh >= y0 + h
        return not holds_rect and ox - 2 <= x < ox + ow + 2 and oy - 2 <= y < oy + oh + 2
    others = [rect_of(c) for c in top["controls"] if rect_of(c) != rect]
    points = [(x, y) for y in range(y0 + 3, y0 + h - 3) for x in range(x0 + 3, x0 + w - 3)
              if not any(covers(other, x, y) for other in others)]
    if not points:
        raise RuntimeError(f"no free point in {rect}")
    return min(points, key=lambda p: (2 * p[0] - 2 * x0 - w) ** 2 + (2 * p[1] - 2 * y0 - h) ** 2)


def expectation(row):
    expected = dict(row["expect"])
    if expected.get("ended"):
        return {"ended": True, "exit code": 0}
    for name, value in (("Auswertung", ""), ("ReadOnly", False), ("AuswertenEnabled", True),
                        ("box", None), ("ended", False)):
        expected.setdefault(name, value)
    if expected["box"]:
        expected["box"] = dict(expected["box"], text=one_line_break(expected["box"]["text"]))
    return expected


def play_row(session, row):
    """Plays one row from a fresh start; returns what was seen where it differs, else None."""
    expected = expectation(row)
    session.set_layout(row.get("layout", "us"))
    session.start(row["name"])
    try:
        for step in row["steps"]:
            session.play(step)
        seen = {}

        def as_expected():
            nonlocal seen
            seen = session.state(expected)
            if seen != expected:
                return False
            # Still so a moment later: a key that ends the program, say, has had its time.
            time.sleep(0.2)
            seen = session.state(expected)
            return seen == expected
        if expected.get("ended"):
            poll(5, session.ended)
        return None if poll(3, as_expected) else seen
    finally:
        session.stop()


def design_ids(ui_file):
    widgets = ElementTree.parse(ui_file).getroot().find("widget").iter("widget")
    return {w.get("name"): FIRST_CONTROL_ID + i for i, w in enumerate(list(widgets)[1:])}


def main():
    class Args:
        app, probe, table, ui, log_dir = sys.argv[1:6]
        words = sys.argv[6] if len(sys.argv) > 6 else ""
    with open(Args.table, encoding="utf-8") as file:
        table = json.load(file)
    session = Session(Args, design_ids(Args.ui), table["keys"])
    failed = played = 0
    began = time.monotonic()
    for row in (r for r in table["rows"] if Args.words in r["name"]):
        mark = row.get("marks", {}).get("win32")
        if mark:
            print(f"ok - {row['name']} # SKIP marked for win32: {mark}", flush=True)
            continue
        row_began = time.monotonic()
        try:
            seen = play_row(session, row)
        except (RuntimeError, subprocess.CalledProcessError, KeyError, StopIteration) as error:
            seen = f"could not be played: {error!r}"
        played += 1
        took = f"({time.monotonic() - row_began:.1f} s)"
        if seen is None:
            print(f"ok - {row['name']} {took}", flush=True)
        else:
            failed += 1
            print(f"FAIL - {row['name']} {took}\n#   expected {expectation(row)}\n#   seen     {seen}",
                  flush=True)
    session.finish()
    print(f"# {played} rows played in {time.monotonic() - began:.1f} s, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
