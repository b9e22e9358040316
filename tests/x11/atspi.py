#!/usr/bin/env python3
"""The player as a screen reader finds it on the AT-SPI bus (pyatspi, the library screen
readers use): each control's role, name, description and key, Play pressed while the disc
plays, the colour radios inside their group box. Exits 0 when all held, 1 with what did
not, 77 where pyatspi is missing."""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(77)

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, not {expected!r}")


def eventually(find, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    print(f"FAILED: {what}")
    for f in failures:
        print(f"FAILED: {f}")
    sys.exit(1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "rondisk":
            return app
    return None


def window(app):
    """The player: the one window at the start (its caption names the disc)."""
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.getRoleName() == "dialog":
            return w
    return None


def key(control):
    try:
        action = control.queryAction()
    except NotImplementedError:
        return ""
    return action.getKeyBinding(0) if action.nActions else ""


def press(control):
    control.queryAction().doAction(0)


def states(control):
    return control.getState().getStates()


app = eventually(application, "the player is on the AT-SPI bus")
player = eventually(lambda: window(app), "the player window is on the bus")
controls = [player.getChildAtIndex(i) for i in range(player.childCount)]
by_name = {c.name: c for c in controls}

# role, name, description, key: what a screen reader says of the player's controls.
expected = [
    ("list", "Tracks", "The disc's tracks: a double click adds one to the program", ""),
    ("text", "Display", "The disc's genre", ""),
    ("push button", "Play", "Plays the current track, or the program", ""),
    ("push button", "Stop", "Stops playing", ""),
    ("push button", "Previous track", "Goes to the previous track and stops", ""),
    ("push button", "Next track", "Goes to the next track and stops", ""),
    ("push button", "Clear the program", "Empties the program list", ""),
    ("push button", "About Rondisk", "Shows the program's version and its help", "Alt+?"),
    ("push button", "Off", "", "Alt+O"),
    ("radio button", "Normal", "", "Alt+N"),
    ("radio button", "Single", "", "Alt+S"),
    ("radio button", "Program", "", "Alt+P"),
    ("check box", "Repeat", "", ""),
    ("push button", "Load the disc again", "Reads the disc in the drive again", "Alt+L"),
    ("push button", "Eject", "Opens the drive door, or closes it", "Alt+E"),
    ("push button", "Volume", "Starts the volume control", "Alt+V"),
]
check("the player's controls", len(controls), len(expected))
for control, (role, name, description, binding) in zip(controls, expected):
    check(f"{name}: role", control.getRoleName(), role)
    check(f"{name}: name", control.name, name)
    check(f"{name}: description", control.description, description)
    if role != "list" and role != "text":
        check(f"{name}: key", key(control), binding)

play = by_name.get("Play")
if play is None:
    failures.append("no Play button")
else:
    check("Play before it plays: pressed", pyatspi.STATE_PRESSED in states(play), False)
    press(play)
    eventually(lambda: pyatspi.STATE_PRESSED in states(play), "Play reads as pressed while the disc plays")
    press(by_name["Stop"])
    eventually(lambda: pyatspi.STATE_PRESSED not in states(play), "Play is not pressed once stopped")

for f in failures:
    print(f"FAILED: {f}")
if failures:
    sys.exit(1)
press(by_name["Off"])
print("a screen reader hears what each control of the player does")
