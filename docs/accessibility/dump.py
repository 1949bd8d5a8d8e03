#!/usr/bin/python3
"""Prints the accessibility tree of the running program over AT-SPI, as a
screen reader sees it: role, name, description, states that matter, actions.

    python3 dump.py [program name]      (default: gozidar)
"""
import sys

import pyatspi

SHOWN = {"focusable": pyatspi.STATE_FOCUSABLE, "focused": pyatspi.STATE_FOCUSED,
         "checked": pyatspi.STATE_CHECKED, "disabled": None}


def quoted(text):
    """The text as read, on one line; the direction marks of the key names left out."""
    for mark in "\u2066\u2067\u2068\u2069":
        text = text.replace(mark, "")
    return '"' + text.replace("\n", " / ") + '"'


def line(node, depth):
    states = node.getState()
    marks = [name for name, s in SHOWN.items() if s is not None and states.contains(s)]
    if not states.contains(pyatspi.STATE_ENABLED):
        marks.append("disabled")
    parts = ["  " * depth + "[" + node.getRoleName() + "]", quoted(node.name)]
    if node.description:
        parts.append("desc=" + quoted(node.description))
    try:
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if names:
            parts.append("actions=" + ",".join(names))
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        if text.characterCount and node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
            parts.append("text=" + quoted(text.getText(0, -1)[:60]))
    except NotImplementedError:
        pass
    if marks:
        parts.append("(" + " ".join(marks) + ")")
    return " ".join(parts)


def walk(node, depth=0):
    states = node.getState()
    if not states.contains(pyatspi.STATE_SHOWING) and depth > 0:
        return
    print(line(node, depth))
    for child in node:
        if child is not None:
            walk(child, depth + 1)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "gozidar"
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == wanted:
            walk(app)
            return 0
    print("no application named " + wanted, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
