"""Reads the running program's accessible tree over AT-SPI, as a screen reader does, and does
what a screen reader's user asks. One command a run; it waits a few seconds for what it looks for
and ends with status 1 and the reason on standard error when it does not come.

  circles                 each circle of the main window: name and actions, one a line
  press NAME              does the action of the main window's first button with this name
  popup TITLE             the list and the jumper drawing of the dialog TITLE: role, name, value
  focus TITLE             gives the keyboard focus to the list of the dialog TITLE
  value TITLE WANT        waits until the jumper drawing of the dialog TITLE shows WANT
  news TITLE              once the keyboard is on the jumper drawing of the dialog TITLE, does
                          its action and prints the news the program gives of its new setting;
                          fails when the list, which the keyboard is not on, told of its text
                          before that
"""

import sys
import time

import pyatspi
from gi.repository import GLib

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


def news(title):
    drawing = wait_for(lambda: in_dialog(title, pyatspi.ROLE_IMAGE), f"jumper drawing in '{title}'")
    wait_for(lambda: drawing.getState().contains(pyatspi.STATE_FOCUSED), "focus on the drawing")
    heard = []

    def listen(event):
        try:
            role = event.source.getRole()
        except Exception:
            return
        if role == pyatspi.ROLE_NOTIFICATION and event.type.endswith("showing") and event.detail1:
            heard.append(f"news: {event.source.name}")
            pyatspi.Registry.stop()
        elif role == pyatspi.ROLE_TEXT and not event.type.endswith("showing"):
            heard.append(f"{event.type} from the list's line")

    def act():
        action = drawing.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(
        listen, "object:text-caret-moved", "object:text-changed", "object:state-changed:showing")
    GLib.idle_add(act)
    GLib.timeout_add(int(PATIENCE * 1000), give_up)
    pyatspi.Registry.start()
    print("\n".join(heard))
    if not heard or not heard[-1].startswith("news: "):
        fail(f"no news of the drawing's setting: {heard}")
    if len(heard) > 1:
        fail(f"the list told of its text while the keyboard was on the drawing: {heard}")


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
    elif command == "news" and len(argv) == 3:
        news(argv[2])
    else:
        fail(f"usage: {argv[0]} circles | press NAME | popup TITLE | focus TITLE | value TITLE WANT"
             " | news TITLE")


if __name__ == "__main__":
    main(sys.argv)
