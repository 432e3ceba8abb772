"""The real tarvex program in a real X11 window, driven as a user would: steps that click a widget, type into
it or open a menu, answer the message boxes, questions and file dialogs that follow, and wait until the
operation has finished (the device received its request and no adb started by the program still runs)."""

import os
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

import xdriver

BOX_TITLE = "Tarvex"
FILE_DIALOG_TITLE = "ファイルを選択"
SETTLE = 0.3  # after an operation has ended: the worker adds its history entry and frees the buttons


@dataclass
class Step:
    """One user action. `target` names a widget of the front-end's position table; `text` is typed into it
    after the click, `keys` pressed after it (menus). `dialogs` lists what must then open, in order: "box"
    (a message box, dismissed with Return), "ask" (a question, answered with Return: its default consents)
    or ("file", path) (the file dialog, given the path). `requests` are what the device must receive, in
    the stand-in's comparable form, and `history` the entry the program must add.
    `window` is the title of the window the target lies in (the main window when none); `double` clicks twice,
    `drawn` waits until the target's row shows something (a list filled by a worker) before clicking, and
    `close` sends the window a close request instead of a click."""
    target: str
    text: str = None
    keys: tuple = ()
    dialogs: tuple = ()
    requests: tuple = ()
    history: str = None
    window: str = None
    double: bool = False
    drawn: bool = False
    close: bool = False


@dataclass
class FrontEnd:
    name: str
    title: str  # the main window's exact title
    positions: dict  # widget name -> (x, y) inside the main window
    steps: list
    history: list = field(default_factory=list)  # entries before the first step
    closing: tuple = ()  # dialogs after the close request
    trailing_line: bool = False  # the export ends with one more line end
    size: tuple = None  # the main window's size that the positions were taken on


def window_names():
    names = {}
    for window in xdriver.visible_windows("."):
        try:
            names[window] = xdriver.xdotool("getwindowname", window).rstrip("\n")
        except RuntimeError:
            pass
    return names


def adb_children(pid):
    """Ids of the adb processes that `pid` started and that still run."""
    children = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        if ppid == pid and comm == "adb":
            children.append(int(entry.name))
    return children


class TarvexApp:
    def __init__(self, binary, workdir, env, frontend, device, artifacts):
        self.frontend = frontend
        self.device = device
        self.artifacts = artifacts
        self.expected_requests = []
        self.expected_history = list(frontend.history)
        self.shots = 0
        self.stderr = open(Path(artifacts) / f"{frontend.name}-stderr.log", "w+", encoding="utf-8")
        self.process = subprocess.Popen([binary], cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.stderr, stderr=self.stderr)
        self.main = xdriver.wait_for(self._main_window, 20, f"the window {frontend.title!r}")
        size = xdriver.geometry(self.main)[2:]
        if frontend.size and size != frontend.size:
            raise AssertionError(f"the {frontend.name} window is {size}, its positions were taken on {frontend.size}")

    def _main_window(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"tarvex ended at start with status {self.process.returncode}")
        found = [w for w, name in window_names().items() if name == self.frontend.title]
        return found[0] if found else None

    def boxes(self, title=BOX_TITLE):
        return [w for w, name in window_names().items() if name == title and w != self.main]

    def window(self, title):
        """The program's visible window of that exact title (the main window when none is given)."""
        if title is None:
            return self.main
        return xdriver.wait_for(lambda: [w for w, name in window_names().items() if name == title], 20,
                                f"the window {title!r}")[0]

    def run(self, step):
        window = self.window(step.window)
        if step.close:
            xdriver.request_close(window)
        else:
            self.click(window, step)
        if step.text is not None:
            xdriver.type_text(window, step.text)
        if step.keys:
            time.sleep(SETTLE)
            xdriver.xdotool("key", *step.keys)
        for dialog in step.dialogs:
            self.answer(dialog, step)
        self.expected_requests += step.requests
        if step.history is not None:
            self.expected_history.append(step.history)
        self.wait_finished(step)

    def click(self, window, step):
        x, y = self.frontend.positions[step.target]
        if step.drawn:
            xdriver.wait_for(lambda: xdriver.drawn(window, x - 60, y - 6, 120, 12), 20, f"something drawn at {step}")
        xdriver.click(window, x, y, 2 if step.double else 1)

    def answer(self, dialog, step):
        if isinstance(dialog, tuple) and dialog[0] == "file":
            window = xdriver.wait_for(lambda: self.boxes(FILE_DIALOG_TITLE), 20, f"the file dialog of {step}")[0]
            time.sleep(SETTLE)  # the name field takes the focus once the dialog is shown
            xdriver.type_text(window, dialog[1])
            # A completion list under the name field may take the first Return.
            self.dismiss(window, attempts=3)
        else:
            window = xdriver.wait_for(self.boxes, 30, f"a {dialog} of {step}")[0]
            self.dismiss(window)

    def dismiss(self, window, attempts=1):
        if os.environ.get("E2E_SHOTS"):  # a screenshot of every dialog before it is answered, for review
            self.shots += 1
            xdriver.screenshot(Path(self.artifacts) / f"{self.frontend.name}-dialog-{self.shots:02d}.png")
        for _ in range(attempts):
            if window not in window_names():
                return
            xdriver.key(window, "Return")
            try:
                xdriver.wait_for(lambda: window not in window_names(), 10 if attempts == 1 else 3, "a dialog")
                return
            except TimeoutError:
                continue
        raise TimeoutError(f"window {window} stays open after Return")

    def wait_finished(self, step):
        count = len(self.expected_requests)
        xdriver.wait_for(lambda: len(self.device.requests()) >= count, 30, f"the device requests of {step}")
        received = self.device.requests()[:count]
        if received != self.expected_requests:
            raise AssertionError(f"after {step}: the device received {received}, expected {self.expected_requests}")
        xdriver.wait_for(lambda: not adb_children(self.process.pid), 30, f"adb to end after {step}")
        time.sleep(SETTLE)
        if self.boxes():
            raise AssertionError(f"an unexpected message box is open after {step}")

    def close(self):
        """The window manager's close request, then the dialogs of the exit; gives the seconds from the
        user's last action (the request, or the answer to the exit question) to the end of the process, and
        its exit status."""
        start = time.monotonic()
        xdriver.request_close(self.main)
        for dialog in self.frontend.closing:
            window = xdriver.wait_for(self.boxes, 20, f"the {dialog} at exit")[0]
            start = time.monotonic()
            self.dismiss(window)
        status = self.process.wait(30)
        return time.monotonic() - start, status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)

    def finish(self):
        """What the program wrote to its standard output and error; closes that file."""
        if self.stderr.closed:
            return ""
        self.stderr.seek(0)
        text = self.stderr.read()
        self.stderr.close()
        return text


def environment(adbserver, root):
    runtime = Path(root) / "runtime"
    runtime.mkdir(mode=0o700, exist_ok=True)
    env = dict(adbserver.env, XDG_RUNTIME_DIR=str(runtime), LC_ALL="C.UTF-8", LANG="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    if "DISPLAY" not in env:
        raise RuntimeError("no X display: run this under xvfb-run")
    return env


def check_single_export(testcase, workdir, app):
    """The one history export under logs/ holds the history the app's steps expect, in the front-end's form;
    returns its path."""
    exports = list((workdir / "logs").iterdir())
    testcase.assertEqual(len(exports), 1, exports)
    expected = "".join(entry + "\n" for entry in app.expected_history)
    if app.frontend.trailing_line:
        expected += "\n"
    testcase.assertEqual(exports[0].read_bytes().decode("utf-8"), expected)
    return exports[0]


def assert_no_stray_windows(app):
    leftover = {w: n for w, n in window_names().items() if n and w != app.main}
    if leftover:
        raise AssertionError(f"windows still open: {leftover}")


def operate(testcase, app, artifacts, adbserver, after_step=None, after_close=None):
    """Every step of the app's front-end, each followed by `after_step(step)`; no window left but the main one; the
    close, then `after_close()`; the program must end with status 0. On any failure a screenshot of the screen, the
    program killed and what it wrote printed. The adb server lets go of every device at the end, whatever happened,
    so the next front-end starts with none."""
    try:
        for step in app.frontend.steps:
            app.run(step)
            if after_step:
                after_step(step)
        assert_no_stray_windows(app)
        seconds, status = app.close()
        if after_close:
            after_close()
    except BaseException:
        xdriver.screenshot(Path(artifacts) / f"{app.frontend.name}-failure.png")
        app.kill()
        print(app.finish(), file=sys.stderr)
        raise
    finally:
        adbserver.adb("disconnect")
    testcase.assertEqual(status, 0, app.finish())
    print(f"\ne2e {app.frontend.name}: the process ended {seconds:.2f} s after the close", file=sys.stderr)
