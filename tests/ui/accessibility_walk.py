#!/usr/bin/python3
"""The desktop program as a screen reader meets it: over AT-SPI, on a display of its own.

Starts quillvane on Xvfb (with a window manager when openbox is there) under a private session
bus with the accessibility bus running, opens its windows as a user does (keys and clicks through
the X server with xdotool) and walks each window's accessible tree:

- every control a user can reach or operate (buttons, boxes, lists, tabs, menu items, bars, ...)
  has a name;
- the file list's cells read as the files' texts, the folder tree's items as the folders' names;
- the progress bars tell their value;
- Tab moves the focus through every control of a window, in reading order.

Usage: accessibility_walk.py QUILLVANE QV_FIXTURE [--dump]

Exit status 0 passed, 1 failed, 77 skipped (no Xvfb, D-Bus session, AT-SPI or xdotool here). With
QV_REQUIRE_ACCESSIBILITY=1 in the environment a missing piece fails instead of skipping, so that
the full test command cannot pass without having walked the windows.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    if os.environ.get("QV_REQUIRE_ACCESSIBILITY") == "1":
        print(f"FAIL: {reason} (QV_REQUIRE_ACCESSIBILITY=1)")
        sys.exit(1)
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)


# ---------------------------------------------------------------------------------------------
# Outer part: a display and a session bus of their own, then this script again inside them.


def missing_piece():
    for tool in ("Xvfb", "dbus-run-session", "xdotool"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return f"{BUS_LAUNCHER} is missing (at-spi2-core)"
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "the Python module pyatspi is missing (python3-pyatspi)"
    return None


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as answer:
        display = answer.readline().strip()
    if not display:
        xvfb.kill()
        skip("Xvfb did not start")
    return xvfb, ":" + display


def outer(argv):
    reason = missing_piece()
    if reason:
        skip(reason)
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, QV_A11Y_INNER="1")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + argv[1:],
                               env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()


# ---------------------------------------------------------------------------------------------
# Inner part: the program, its windows and their accessible trees.

failures = []


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def wait_for(what, condition, seconds=30):
    """Polls `condition` until it returns something true; returns that, or fails and returns None."""
    end = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Exception:  # an object that went away while it was read: ask again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            fail(f"timed out waiting for {what}")
            return None
        time.sleep(0.1)


def xdo(*arguments):
    subprocess.run(["xdotool"] + list(arguments), check=False, stdout=subprocess.DEVNULL)


def key(keys):
    xdo("key", "--clearmodifiers", keys)


class Program:
    """quillvane on a home folder of its own with a music folder of generated Ogg files."""

    def __init__(self, quillvane, fixture):
        self.dir = tempfile.mkdtemp(prefix="qv-a11y-")
        self.home = os.path.join(self.dir, "home")
        self.music = os.path.join(self.home, "Music", "ogg")
        config = os.path.join(self.dir, "config")
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(self.music)
        os.makedirs(os.path.join(self.home, "Desktop"))
        os.makedirs(os.path.join(config, "Quillvane"))
        os.makedirs(runtime, mode=0o700)
        self.files = {"alpha.ogg": "Alpha Song", "beta.ogg": "Beta Song"}
        for seed, (name, title) in enumerate(sorted(self.files.items()), start=1):
            subprocess.run([fixture, "--seed", str(seed), "--comment", "ARTIST=Test Artist", "--comment",
                            f"TITLE={title}", os.path.join(self.music, name)], check=True)
        # One that is not Ogg at all: the batch fails it, so the failed files show too.
        with open(os.path.join(self.music, "broken.ogg"), "wb") as broken:
            broken.write(b"OggS but not really" * 64)
        with open(os.path.join(config, "Quillvane", "Config.ini"), "w") as ini:
            ini.write(f"[OUTPUT]\nSameAsSrc=0\nDesDir={self.home}/Music/mp3/\nLastDir={self.music}\n")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LANG="C.UTF-8", LANGUAGE="")
        self.process = subprocess.Popen([quillvane], env=env)

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def accessibility():
    import pyatspi
    return pyatspi


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node, showing_only=False, into_views=True, path=()):
    """The node and its descendants, pre-order, each with the chain of its ancestors' labels."""
    at = accessibility()
    yield node, path
    role = node.getRole()
    if not into_views and role in VIEW_ROLES():
        return
    label = f"{node.getRoleName()} {node.name!r}" if node.name else node.getRoleName()
    for child in children(node):
        if child is None or (showing_only and not child.getState().contains(at.STATE_SHOWING)):
            continue
        yield from walk(child, showing_only, into_views, path + (label,))


def VIEW_ROLES():
    at = accessibility()
    return {at.ROLE_TABLE, at.ROLE_TREE, at.ROLE_TREE_TABLE, at.ROLE_LIST, at.ROLE_LIST_BOX, at.ROLE_MENU_BAR,
            at.ROLE_POPUP_MENU, at.ROLE_MENU}


def ITEM_ROLES():
    """The items of a view: their names are their texts (checked where the view is known)."""
    at = accessibility()
    return {at.ROLE_TABLE_CELL, at.ROLE_TABLE_COLUMN_HEADER, at.ROLE_TABLE_ROW_HEADER, at.ROLE_LIST_ITEM,
            at.ROLE_TREE_ITEM, at.ROLE_TABLE_ROW}


def CONTROL_ROLES():
    """What a user operates or reads a value from: each needs a name."""
    at = accessibility()
    return {at.ROLE_PUSH_BUTTON, at.ROLE_TOGGLE_BUTTON, at.ROLE_CHECK_BOX, at.ROLE_RADIO_BUTTON, at.ROLE_COMBO_BOX,
            at.ROLE_SPIN_BUTTON, at.ROLE_TEXT, at.ROLE_ENTRY, at.ROLE_PASSWORD_TEXT, at.ROLE_SLIDER,
            at.ROLE_SCROLL_BAR, at.ROLE_LIST, at.ROLE_LIST_BOX, at.ROLE_TREE, at.ROLE_TREE_TABLE, at.ROLE_TABLE,
            at.ROLE_PAGE_TAB, at.ROLE_PAGE_TAB_LIST, at.ROLE_MENU_ITEM, at.ROLE_CHECK_MENU_ITEM,
            at.ROLE_RADIO_MENU_ITEM, at.ROLE_MENU, at.ROLE_PROGRESS_BAR, at.ROLE_LINK}


def where(path):
    return " > ".join(path) if path else "(window)"


def dump_tree(window):
    for node, path in walk(window):
        state = node.getState()
        flags = "".join(letter for letter, s in (("F", accessibility().STATE_FOCUSABLE),
                                                  ("S", accessibility().STATE_SHOWING)) if state.contains(s))
        print("  " * len(path) + f"[{node.getRoleName()}] {node.name!r} {node.description[:50]!r} {flags}")


def labels_of(node):
    """The texts of the labels that label `node` (a QLabel whose buddy it is)."""
    at = accessibility()
    texts = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == at.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and target.getRole() == at.ROLE_LABEL and target.name.strip():
                    texts.append(target.name)
    return texts


def check_named(window, title):
    """Fails on each control of `window` without a name (its items are the views' own texts), and
    on each list box without a label: Qt names a list box by the entry it shows, and a screen
    reader tells what the box is for from the label that labels it (a QLabel with it as buddy)."""
    at = accessibility()
    controls = 0
    for node, path in walk(window):
        role = node.getRole()
        if role in ITEM_ROLES():
            continue
        if role in CONTROL_ROLES() or node.getState().contains(at.STATE_FOCUSABLE):
            controls += 1
            if not node.name.strip():
                fail(f"{title}: a {node.getRoleName()} without a name, at {where(path)}")
        if role == at.ROLE_COMBO_BOX and not labels_of(node):
            fail(f"{title}: a combo box without a label, called by its entry {node.name!r}, at {where(path)}")
    if controls == 0:
        fail(f"{title}: no controls found")


def extents(node):
    box = node.queryComponent().getExtents(accessibility().DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def tab_stops(window):
    """The controls Tab should reach: focusable, shown and enabled, in no view or menu; of a group
    of radio buttons only the checked one."""
    at = accessibility()
    stops = []
    for node, _ in walk(window, showing_only=True, into_views=False):
        state = node.getState()
        role = node.getRole()
        # Labels take the focus only from a click (their text can be selected); Tab reaches a tab
        # bar, whose arrow keys move between its tabs.
        if role in ITEM_ROLES() or role in (at.ROLE_MENU_ITEM, at.ROLE_MENU, at.ROLE_MENU_BAR, at.ROLE_LABEL,
                                            at.ROLE_PAGE_TAB):
            continue
        if not (state.contains(at.STATE_FOCUSABLE) and state.contains(at.STATE_ENABLED)):
            continue
        stops.append(node)
    # A widget that hands its focus on to one inside it (a tab widget to its tab bar) is reached
    # through that one.
    keys = {stop_key(node) for node in stops}
    inner = set()
    for node in stops:
        parent = node.parent
        while parent is not None and parent.getRole() not in (at.ROLE_DIALOG, at.ROLE_FRAME):
            if stop_key(parent) in keys:
                inner.add(stop_key(parent))
            parent = parent.parent
    return [node for node in stops if stop_key(node) not in inner]


def stop_key(node):
    return (node.getRoleName(), node.name, extents(node))


def focused(window):
    """The focused control: the innermost one, as a widget that hands its focus on to a child
    (a tab widget to its tab bar) reads as focused too. A tab bar's current tab always reads as
    focused, wherever the focus is: the tab bar stands for it."""
    at = accessibility()
    found = None
    for node, _ in walk(window, showing_only=True, into_views=False):
        role = node.getRole()
        if role not in ITEM_ROLES() and role != at.ROLE_PAGE_TAB and node.getState().contains(at.STATE_FOCUSED):
            if os.environ.get("QV_A11Y_DEBUG"):
                print("   focused:", node.getRoleName(), repr(node.name), extents(node))
            found = node
    return found


def reads_before(a, b):
    """True when a screen's reader meets `a` before `b`: a row above, or the same row further left."""
    ax, ay, aw, ah = a[2]
    bx, by, bw, bh = b[2]
    same_row = ay < by + bh and by < ay + ah  # they overlap vertically
    if same_row:
        return ax <= bx
    return ay < by


def check_tab_order(window, title):
    """Tab goes through every control of the window, in reading order (left to right, top to bottom).
    Of a group of radio buttons Tab reaches one (the arrow keys move within the group)."""
    at = accessibility()
    nodes = tab_stops(window)
    radios = {}
    for node in nodes:
        if node.getRole() == at.ROLE_RADIO_BUTTON:
            radios.setdefault(stop_key(node.parent), []).append(stop_key(node))
    stops = {stop_key(node): node for node in nodes if node.getRole() != at.ROLE_RADIO_BUTTON}
    if not stops:
        fail(f"{title}: no control takes the focus")
        return
    visits = []
    previous = focused(window)
    previous = stop_key(previous) if previous is not None else None
    for _ in range(len(stops) + len(radios) + 2):
        key("Tab")
        # Wait for the focus to move (on a busy machine the key may take a while); with a single
        # control it stays.
        end = time.monotonic() + (10 if len(stops) + len(radios) > 1 else 1)
        current = None
        while time.monotonic() < end:
            try:
                node = focused(window)
                current = stop_key(node) if node is not None else None
            except Exception:  # a control that went away while it was read
                current = None
            if current is not None and current != previous:
                break
            time.sleep(0.1)
        if current is None:
            fail(f"{title}: no control has the focus after Tab")
            return
        visits.append(current)
        previous = current
    for missed in sorted(set(stops) - set(visits), key=lambda k: (k[2][1], k[2][0])):
        fail(f"{title}: Tab never reaches the {missed[0]} {missed[1]!r}")
    for group, members in radios.items():
        if not set(members) & set(visits):
            fail(f"{title}: Tab never reaches the radio buttons of {group[1] or group[0]!r}")
    # One round, from the first control in reading order.
    round_ = list(dict.fromkeys(visits))
    first = min(range(len(round_)), key=lambda i: (round_[i][2][1], round_[i][2][0]))
    round_ = round_[first:] + round_[:first]
    for a, b in zip(round_, round_[1:]):
        if not reads_before(a, b):
            fail(f"{title}: Tab goes from the {a[0]} {a[1]!r} back to the {b[0]} {b[1]!r}")
    print(f"{title}: Tab order " + ", ".join(f"{k[1] or k[0]!r}" for k in round_))


def find(window, condition):
    for node, _ in walk(window):
        if condition(node):
            return node
    return None


def top_window(app, name_part, roles):
    for child in children(app):
        if child is not None and child.getRole() in roles and name_part in child.name and \
                child.getState().contains(accessibility().STATE_SHOWING):
            return child
    return None


def cell_texts(view):
    table = view.queryTable()
    columns = [table.getColumnDescription(c) or (table.getColumnHeader(c).name if table.getColumnHeader(c) else "")
               for c in range(table.nColumns)]
    rows = []
    for r in range(table.nRows):
        rows.append({columns[c]: table.getAccessibleAt(r, c).name for c in range(table.nColumns)})
    return rows


def click(node):
    x, y, w, h = extents(node)
    xdo("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def walk_windows(program, dump):
    at = accessibility()
    desktop = at.Registry.getDesktop(0)
    app = wait_for("the program on the accessibility bus",
                   lambda: next((a for a in children(desktop) if a and a.get_process_id() == program.process.pid), None))
    if app is None:
        return
    frames = {at.ROLE_FRAME}
    dialogs = {at.ROLE_DIALOG, at.ROLE_FRAME, at.ROLE_WINDOW}
    main = wait_for("the main window", lambda: top_window(app, "Quillvane", frames))
    if main is None:
        return

    def check_and_close(title, label, settle):
        """Checks the names and tab order of the window titled `title` that has just been asked
        for, then closes it with Escape."""
        window = wait_for(f"the {label}", lambda: top_window(app, title, dialogs))
        if window is None:
            return
        time.sleep(settle)
        if dump:
            dump_tree(window)
        check_named(window, label)
        check_tab_order(window, label)
        key("Escape")
        wait_for(f"the {label} to close", lambda: top_window(app, title, dialogs) is None)

    # The main window: its list shows the music folder's files, its tree that folder.
    def views():
        found = [n for n, _ in walk(main, into_views=False) if n.getRole() in (at.ROLE_TREE, at.ROLE_TREE_TABLE,
                                                                                 at.ROLE_TABLE)]
        return found if len(found) == 2 else None

    both = wait_for("the folder tree and the file list", views)
    if both is None:
        return
    tree, files = sorted(both, key=lambda v: v.queryTable().nColumns)
    wait_for("the files in the list", lambda: files.queryTable().nRows == 3)
    time.sleep(0.5)
    if dump:
        dump_tree(main)
    check_named(main, "main window")
    rows = cell_texts(files)
    names = sorted(row.get("Name", "") for row in rows)
    if names != sorted(list(program.files) + ["broken.ogg"]):
        fail(f"main window: the list's Name cells read {names}")
    titles = sorted(row.get("Title", "") for row in rows if row.get("Name") in program.files)
    if titles != sorted(program.files.values()):
        fail(f"main window: the list's Title cells read {titles}")
    folder = find(tree, lambda n: n.getRole() in ITEM_ROLES() and n.name == "ogg")
    if folder is None:
        fail("main window: no item of the folder tree reads 'ogg' (the music folder)")
    elif not folder.getState().contains(at.STATE_SELECTED):
        fail("main window: the music folder's item is not the tree's selected one")
    check_tab_order(main, "main window")

    # Options (Ctrl+O), both pages; from the first, the output folder's chooser.
    files.queryComponent().grabFocus()
    key("ctrl+o")
    options = wait_for("the Options dialog", lambda: top_window(app, "Options", dialogs))
    if options is not None:
        time.sleep(0.5)
        if dump:
            dump_tree(options)
        check_named(options, "Options, first page")
        check_tab_order(options, "Options, first page")
        pages = find(options, lambda n: n.getRole() == at.ROLE_PAGE_TAB_LIST)
        click(pages.getChildAtIndex(1))
        wait_for("the second page of Options", lambda: pages.name == pages.getChildAtIndex(1).name)
        time.sleep(0.3)
        if dump:
            dump_tree(options)
        check_named(options, "Options, second page")
        check_tab_order(options, "Options, second page")
        click(pages.getChildAtIndex(0))
        wait_for("the first page of Options again", lambda: pages.name == pages.getChildAtIndex(0).name)
        time.sleep(0.3)
        entry = find(options, lambda n: n.getRole() in (at.ROLE_TEXT, at.ROLE_ENTRY) and
                     n.getState().contains(at.STATE_SHOWING))
        browse = None
        if entry is not None:
            ex, ey, ew, eh = extents(entry)
            browse = find(options, lambda n: n.getRole() == at.ROLE_PUSH_BUTTON and n.getState().contains(
                at.STATE_SHOWING) and abs(extents(n)[1] + extents(n)[3] / 2 - (ey + eh / 2)) < eh and
                extents(n)[0] > ex)
        if browse is None:
            fail("Options: no button beside the output folder")
        else:
            click(browse)
            check_and_close("Output Folder", "folder chooser", 0.8)
        key("Escape")
        wait_for("Options to close", lambda: top_window(app, "Options", dialogs) is None)

    # About, from the toolbar.
    about_button = find(main, lambda n: n.getRole() == at.ROLE_PUSH_BUTTON and n.name == "About")
    if about_button is None:
        fail("main window: no About button on the toolbar")
    else:
        click(about_button)
        check_and_close("About", "About window", 0.5)

    # The progress window (F3): its bars, its log and the failed files, once the batch has ended.
    # A file gone from the disk since it was listed fails, so that the failed files show too.
    os.remove(os.path.join(program.music, "beta.ogg"))
    files.queryComponent().grabFocus()
    key("F3")
    progress = wait_for("the progress window", lambda: next(
        (w for w in children(app) if w is not None and w.getRole() in dialogs and w != main and
         w.getState().contains(at.STATE_SHOWING)), None))
    if progress is not None:
        finish = wait_for("the batch's end (Finish)", lambda: find(
            progress, lambda n: n.getRole() == at.ROLE_PUSH_BUTTON and n.name == "Finish"), 60)
        time.sleep(0.5)
        if dump:
            dump_tree(progress)
        check_named(progress, "progress window")
        bars = [n for n, _ in walk(progress) if n.getRole() == at.ROLE_PROGRESS_BAR]
        if len(bars) != 2:
            fail(f"progress window: {len(bars)} progress bars, not 2")
        for bar in bars:
            value = bar.queryValue()
            if value.maximumValue <= 0 or value.currentValue != value.maximumValue:
                fail(f"progress window: the bar {bar.name!r} reads {value.currentValue} of {value.maximumValue} "
                     "at the batch's end")
        lists = [n for n, _ in walk(progress, into_views=False)
                 if n.getRole() in (at.ROLE_TREE, at.ROLE_TREE_TABLE, at.ROLE_TABLE, at.ROLE_LIST)]
        failed = next((view for view in lists if view.name == "Failed files"), None)
        if failed is None or not failed.getState().contains(at.STATE_SHOWING):
            fail("progress window: no list of failed files shown")
        elif not any("beta.ogg" in " ".join(row.values()) for row in cell_texts(failed)):
            fail("progress window: no row of the failed files reads the failed file's name")
        log = [" ".join(row.values()) for view in lists if view != failed for row in cell_texts(view)]
        if not any("alpha.ogg" in line for line in log):
            fail("progress window: no row of the log reads the converted file's name")
        check_tab_order(progress, "progress window")
        if finish is not None:
            click(finish)
            wait_for("the progress window to close", lambda: not progress.getState().contains(at.STATE_SHOWING))


def main(argv):
    quillvane, fixture = argv[1], argv[2]
    dump = "--dump" in argv
    helpers = [subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)]
    if shutil.which("openbox"):
        helpers.append(subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    program = None
    try:
        program = Program(quillvane, fixture)
        walk_windows(program, dump)
    finally:
        if program:
            program.end()
        for helper in reversed(helpers):
            helper.terminate()
            helper.wait()
    if failures:
        print(f"{len(failures)} problem(s) found")
        return 1
    print("every window walked: every control named")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    if os.environ.get("QV_A11Y_INNER") == "1":
        sys.exit(main(sys.argv))
    sys.exit(outer(sys.argv))
