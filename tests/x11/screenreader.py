#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A screen reader's view of a program over AT-SPI, for the real-window suites: it listens for the changes a screen
# reader announces and, on request, reads a program's accessibility tree or presses one of its buttons.
# Speaks JSON lines: first {"ready": true}; then each announced change as {"event": ...}; and for each request line
# on standard input ("tree PID", "press PID NAME") one answer, {"tree": [...]} or {"pressed": true|false}.
import json
import sys

import pyatspi
from gi.repository import GLib

ANNOUNCED = [
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:showing",
]


def say(message):
    print(json.dumps(message, ensure_ascii=False), flush=True)


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def value_of(accessible):
    try:
        return accessible.queryValue().currentValue
    except NotImplementedError:
        return None


def actions_of(accessible):
    try:
        action = accessible.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        return []


def node(accessible, depth):
    return {"depth": depth, "role": accessible.getRoleName(), "name": accessible.name,
            "description": accessible.description, "text": text_of(accessible), "value": value_of(accessible),
            "actions": actions_of(accessible)}


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def tree(pid):
    nodes = []

    def walk(accessible, depth):
        nodes.append(node(accessible, depth))
        for child in accessible:
            if child is not None:
                walk(child, depth + 1)

    app = application(pid)
    if app is not None:
        for window in app:
            if window is not None:
                walk(window, 0)
    return nodes


def press(pid, name):
    app = application(pid)
    if app is None:
        return False
    button = pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == name)
    if button is None:
        return False
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return bool(action.doAction(i))
    return False


def on_event(event):
    # Only the chart's objects: a showing of some other program's window is no news of the chart.
    if event.source.getRoleName() not in ("label", "notification"):
        return
    message = {"event": event.type, "source": event.source.getRoleName()}
    if event.type.endswith("accessible-name") or event.type.startswith("object:state-changed:showing"):
        message["text"] = event.source.name
    elif event.type.endswith("accessible-description"):
        message["text"] = event.source.description
    say(message)


def on_request(channel, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    words = line.split(maxsplit=2)
    try:
        if words[0] == "tree":
            say({"tree": tree(int(words[1]))})
        elif words[0] == "press":
            say({"pressed": press(int(words[1]), words[2].strip())})
    except Exception as error:  # an answer in any case, so that the suite never waits for one in vain
        say({"error": str(error)})
    return True


for kind in ANNOUNCED:
    pyatspi.Registry.registerEventListener(on_event, kind)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_request)
say({"ready": True})
pyatspi.Registry.start()
