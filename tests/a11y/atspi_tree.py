#!/usr/bin/python3
"""Prints what a screen reader reads of a program's windows over AT-SPI, one object a line:
depth, role, name, text, key binding, states. Usage: atspi_tree.py PID"""
import sys

import pyatspi

STATES = {
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_MODAL: "modal",
    pyatspi.STATE_IS_DEFAULT: "default",
    pyatspi.STATE_EDITABLE: "editable",
    pyatspi.STATE_SENSITIVE: "sensitive",
    pyatspi.STATE_ACTIVE: "active",
    pyatspi.STATE_READ_ONLY: "read-only",
}


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def key_binding(node):
    try:
        action = node.queryAction()
        return action.getKeyBinding(0) if action.nActions > 0 else ""
    except NotImplementedError:
        return ""


def walk(node, depth):
    states = node.getState()
    flags = ",".join(name for state, name in STATES.items() if states.contains(state))
    fields = [str(depth), node.getRoleName(), node.name, text_of(node), key_binding(node), flags]
    print("|".join(field.replace("\n", "\\n").replace("|", "/") for field in fields))
    for child in node:
        if child is not None:
            walk(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            for window in app:
                walk(window, 0)
            return 0
    print("no application with process id %d on the accessibility bus" % pid, file=sys.stderr)
    return 1


sys.exit(main())
