"""Reads the running program's accessible tree over AT-SPI, as a screen reader does, and does
what a screen reader's user asks. One command a run; it waits a few seconds for what it looks for
and ends with status 1 and the reason on standard error when it does not come.

  circles                 each circle of the main window: name and actions, one a line
  press NAME              does the action of the main window's first button with this name
  popup TITLE             the list and the jumper drawing of the dialog TITLE: role, name, value
  focus TITLE             gives the keyboard focus to the list of the dialog TITLE
  value TITLE WANT        waits until the jumper drawing of the dialog TITLE shows WANT
"""

import sys
import time

import pyatspi

PROGRAM = "jumper-setup"
PATIENCE = 10.0  # seconds


def fail(reason):
    print(f"atspi: {reason}", file=sys.stderr)
    sys.exit(1)


def wait_for(find, what):
    """What find() gives once it gives something, trying until the patience runs out."""
    end = time.monotonic() + PATIENCE
    while True:
        try:
            found = find()
        except Exception:  # a window going or coming while it is read: read again
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fail(f"no {what}")
        time.sleep(0.1)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == PROGRAM:
            return app
    return None


def windows(role, name):
    app = program()
    if app is None:
        return []
    return [w for w in app if w is not None and w.getRole() == role and w.name == name
            and w.getState().contains(pyatspi.STATE_SHOWING)]


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def circles():
    main = windows(pyatspi.ROLE_FRAME, "Setup")
    if not main:
        return []
    return [n for n in descendants(main[0]) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]


def in_dialog(title, role):
    dialogs = windows(pyatspi.ROLE_DIALOG, title)
    if not dialogs:
        return None
    found = [n for n in descendants(dialogs[0]) if n.getRole() == role]
    return found[0] if found else None


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, text.characterCount)


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "circles":
        for circle in wait_for(circles, "main window with circles"):
            print(f"{circle.name}\t{','.join(actions(circle))}")
    elif command == "press" and len(argv) == 3:
        name = argv[2]
        button = wait_for(lambda: [c for c in circles() if c.name == name], f"button '{name}'")[0]
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            fail(f"'{name}' has no Press action: {names}")
        action.doAction(names.index("Press"))
    elif command == "popup" and len(argv) == 3:
        title = argv[2]
        for role, what in ((pyatspi.ROLE_COMBO_BOX, "list"), (pyatspi.ROLE_IMAGE, "jumper drawing")):
            node = wait_for(lambda: in_dialog(title, role), f"{what} in '{title}'")
            value = text_of(node) if role == pyatspi.ROLE_IMAGE else ""
            print(f"{node.getRoleName()}\t{node.name}\t{value}")
    elif command == "focus" and len(argv) == 3:
        title = argv[2]
        node = wait_for(lambda: in_dialog(title, pyatspi.ROLE_COMBO_BOX), f"list in '{title}'")
        node.queryComponent().grabFocus()
        wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), "focus on the list")
    elif command == "value" and len(argv) == 4:
        title, want = argv[2], argv[3]
        node = wait_for(lambda: in_dialog(title, pyatspi.ROLE_IMAGE), f"jumper drawing in '{title}'")
        end = time.monotonic() + PATIENCE
        while text_of(node) != want:
            if time.monotonic() > end:
                fail(f"the jumper drawing of '{title}' shows '{text_of(node)}', not '{want}'")
            time.sleep(0.1)
    else:
        fail(f"usage: {argv[0]} circles | press NAME | popup TITLE | focus TITLE | value TITLE WANT")


if __name__ == "__main__":
    main(sys.argv)
