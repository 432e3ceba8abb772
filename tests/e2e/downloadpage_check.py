#!/usr/bin/env python3
"""The Platform-Tools download page, handed to the browser by the real tarvex in a real X11 window (run this
under xvfb-run). A logging xdg-open is the only program on PATH: the classic front-end finds no adb, the new one
no fastboot. Each shows its error box; the page must be handed over exactly once, after the box is dismissed
(by Return, Escape or the box's close button), and the classic program must still do it before it ends.

The worker thread that asked for the box is held (ptrace) while the box is dismissed and for a moment after, as
a busy machine may hold it: whatever would end the program before the worker has handed the page over, or
open the page before the dismissal, then shows every time.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/downloadpage_check.py --tarvex build/src/tarvex
"""

import ctypes
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from e2esupport import run_checks  # noqa: E402

TARVEX = None
PAGE = "https://developer.android.com/studio/releases/platform-tools?hl=ja"
SETTLE = 0.5  # the rest of the program has done what it does on its own by now
# Records each call, one line of its arguments; shell built-ins only, as nothing else is on PATH.
XDG_OPEN = '#!/bin/sh\nprintf "%s\\n" "$*" >> "{log}"\n'


def config(newgui_flag):
    return json.dumps({"Settings": {"update-bypass": False, "save-log": False, "discord-rpc": False,
                                    "new-gui": newgui_flag}, "version": 2.7}, indent=4)


def thread(pid, name):
    """The id of the process's thread of that name."""
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            if (task / "comm").read_text().strip() == name:
                return int(task.name)
        except OSError:
            pass
    raise AssertionError(f"tarvex has no thread {name!r}")


class Held:
    """One thread of a child process stopped through ptrace while the others run on, and let go again: the
    worker that showed the box goes on only when the test says so."""
    SEIZE, INTERRUPT, DETACH, ALL_CHILDREN = 0x4206, 0x4207, 17, 0x40000000

    def __init__(self, tid):
        self.tid = tid
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
        self.libc.ptrace.restype = ctypes.c_long
        self.call(self.SEIZE)
        self.call(self.INTERRUPT)
        os.waitpid(tid, self.ALL_CHILDREN)  # stopped

    def call(self, request):
        if self.libc.ptrace(request, self.tid, None, None) != 0:
            error = ctypes.get_errno()
            raise OSError(error, f"ptrace {request:#x} on thread {self.tid}: {os.strerror(error)}")

    def release(self):
        self.call(self.DETACH)


def dismiss(box, how):
    if how == "close":
        xdriver.request_close(box)
    else:
        xdriver.key(box, how)


class Run:
    """One start of the program in a fresh temp folder: the logging xdg-open alone on PATH, HOME and the runtime
    folder inside the temp folder, as a user's session without adb and fastboot."""

    def __init__(self, case, newgui_flag):
        temp = tempfile.TemporaryDirectory(prefix="tarvex-page-")
        case.addCleanup(temp.cleanup)
        root = Path(temp.name)
        self.log = root / "browser.log"
        for folder in ("bin", "home", "work"):
            (root / folder).mkdir()
        (root / "runtime").mkdir(mode=0o700)
        opener = root / "bin" / "xdg-open"
        opener.write_text(XDG_OPEN.format(log=self.log))
        opener.chmod(0o755)
        (root / "work" / "config.json").write_text(config(newgui_flag), encoding="ascii")
        env = dict(os.environ, PATH=str(root / "bin"), HOME=str(root / "home"), XDG_RUNTIME_DIR=str(root / "runtime"),
                   LC_ALL="C.UTF-8", LANG="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "BROWSER", "DEFAULT_BROWSER"):
            env.pop(name, None)
        self.output = open(root / "output.log", "w+", encoding="utf-8")
        case.addCleanup(self.output.close)
        self.process = subprocess.Popen([TARVEX], cwd=root / "work", env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.output, stderr=self.output)
        case.addCleanup(self.kill)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)

    def said(self):
        self.output.seek(0)
        return self.output.read()

    def pages(self):
        return self.log.read_text().splitlines() if self.log.exists() else []


class DownloadPage(unittest.TestCase):
    def error_box(self, run, others=()):
        """The error box, once it has its final size; the page is not handed over while it is open."""
        def box():
            if run.process.poll() is not None:
                raise AssertionError(f"tarvex ended with status {run.process.returncode} before its box: {run.said()}")
            return [w for w in xdriver.visible_windows("^Tarvex$") if w not in others]
        found = xdriver.wait_for(box, 20, "the error box")[0]
        time.sleep(SETTLE)
        self.assertEqual(run.pages(), [], "the page was handed over before the box was dismissed")
        return found

    def dismiss_holding(self, run, box, how, worker):
        """Dismisses the box with its worker held, and lets the worker go once the box has gone and the rest
        of the program has had its moment."""
        held = Held(thread(run.process.pid, worker))
        try:
            dismiss(box, how)
            xdriver.wait_for(lambda: box not in xdriver.visible_windows("^Tarvex$"), 10, "the box to go")
            time.sleep(SETTLE)
            self.assertEqual(run.pages(), [], "the page was handed over before the worker went on")
        finally:
            held.release()

    def assertOnePage(self, run):
        xdriver.wait_for(run.pages, 10, "the download page")
        time.sleep(SETTLE)
        self.assertEqual(run.pages(), [PAGE])

    def test_classic_without_adb(self):
        for how in ("Return", "Escape", "close"):
            with self.subTest(dismissed_by=how):
                run = Run(self, False)
                box = self.error_box(run)
                self.dismiss_holding(run, box, how, "adbcheck")
                self.assertEqual(run.process.wait(15), 0, run.said())
                self.assertOnePage(run)
                self.assertEqual(xdriver.visible_windows("^Tarvex"), [])

    def test_newgui_without_fastboot(self):
        run = Run(self, True)
        main = xdriver.wait_for(lambda: xdriver.visible_windows(r"^Tarvex \| v2\.7$"), 20, "the main window")[0]
        time.sleep(SETTLE)
        xdriver.click(main, 150, 198)  # "fastboot"
        box = self.error_box(run, others=[main])
        self.dismiss_holding(run, box, "Return", "fastbootcheck")
        self.assertOnePage(run)
        self.assertIsNone(run.process.poll())
        self.assertEqual(xdriver.visible_windows("^Tarvex"), [main])
        xdriver.request_close(main)
        self.assertEqual(run.process.wait(15), 0, run.said())


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
