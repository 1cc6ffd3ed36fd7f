#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# An AT-SPI client that listens to every kind of event, as a screen reader does, and looks at what each is about
# (its name and role), as a screen reader does before it decides what to say. Says "ready" on its standard output
# once it listens; runs until it is ended.
import pyatspi


def heard(event):
    try:
        event.source.name
        event.source.getRole()
    except Exception:  # the object may be gone by now
        pass


pyatspi.Registry.registerEventListener(heard, "object", "window", "focus", "document")
print("ready", flush=True)
pyatspi.Registry.start()
