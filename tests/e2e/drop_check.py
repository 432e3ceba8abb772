#!/usr/bin/env python3
"""End to end: files dropped on the real tarvex in a real X11 window (run this under xvfb-run) by a drag source
of its own X11 client (tests/support/xdndsource.cpp, the XDND protocol as file managers speak it), with the fake
adb of tests/fakes on PATH. For each front-end: while not connected, the copy cursor and one warning for the
drop, nothing run; then, connected, an APK and a text file (blanks and Japanese in their names) installed and sent
through the file dialogs, and the same two dropped at once: the same command lines, in the order dropped; no copy
cursor while a dropped file's transfer runs.

    xvfb-run -a -s "-screen 0 1280x800x24 -noreset" tests/e2e/drop_check.py --tarvex build/src/tarvex \\
        --fakeadb build/tests/fakeadb --xdndsource build/tests/xdndsource [--pictures docs]

--pictures FOLDER saves a picture of each main window with the box of a dropped APK that failed (drop-*.png).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from gui_check import CLASSIC_POSITIONS, CLASSIC_SIZE, NEW_POSITIONS, config  # noqa: E402
from tarvexapp import SETTLE, FrontEnd, Step, TarvexApp, adb_children  # noqa: E402

TARVEX = FAKEADB = XDNDSOURCE = PICTURES = None
SERIAL = "192.168.0.5:5555"
DEVICES = f"List of devices attached\n{SERIAL}\tdevice\n\n"
DOWNGRADE = ("adb: failed to install {}: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update "
             "version code 1 is older than current 2]\n")
# Where files are dropped, inside each main window: over the feature panel's buttons (new front-end, the panel
# open) and over the history panel (classic).
DROP_POINT = {"newgui": (150, 90), "classic": (560, 250)}


class Fakes:
    """The fake adb alone on PATH, its rules and its record of every run."""

    def __init__(self, root, files):
        self.bin = root / "bin"
        self.bin.mkdir()
        for name in ("adb", "fastboot"):
            (self.bin / name).symlink_to(FAKEADB)
        self.dir = root / "tools"
        self.dir.mkdir()
        self.record = self.dir / "record.jsonl"
        old = ["-s", SERIAL, "install", str(files.old)]
        rules = [{"program": "adb", "args": ["devices"], "stdout": DEVICES},
                 {"program": "adb", "args": old, "exit": 1,
                  "stderr_hex": DOWNGRADE.format(files.old).encode().hex()},
                 {"program": "adb", "args": ["-s", SERIAL, "push", str(files.held), "/sdcard/"], "hold": "push"}]
        (self.dir / "scenario.json").write_text(json.dumps({"rules": rules}), encoding="utf-8")

    def calls(self):
        """The device commands run so far (the device list of the connection and the classic start's look for adb
        left out)."""
        if not self.record.exists():
            return []
        runs = [json.loads(line) for line in self.record.read_text(encoding="utf-8").splitlines() if line]
        return [(run["program"], run["args"]) for run in runs if run["args"] not in (["devices"], ["version"])]

    def clear(self):
        self.record.unlink(missing_ok=True)

    def held(self):
        return (self.dir / "held-push").exists()

    def release(self):
        (self.dir / "release-push").touch()


class Files:
    """The files dropped and chosen, in a folder whose name has blanks and Japanese characters."""

    def __init__(self, root):
        folder = root / "files with 空白 と 日本語"
        folder.mkdir()
        self.apk = folder / "アプリ 1.apk"
        self.text = folder / "メモ 1.txt"
        self.old = folder / "古い アプリ.APK"
        self.held = folder / "大きい ファイル.bin"
        for path in (self.apk, self.text, self.old, self.held):
            path.write_bytes(os.urandom(1024))

    def install(self, path):
        return ("adb", ["-s", SERIAL, "install", str(path)])

    def push(self, path):
        return ("adb", ["-s", SERIAL, "push", str(path), "/sdcard/"])


class DropFiles(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="tarvex-drop-"))
        if not os.environ.get("E2E_KEEP"):
            self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.files = Files(self.root)
        self.fakes = Fakes(self.root, self.files)

    def start(self, name, newgui_flag):
        workdir = self.root / name
        workdir.mkdir()
        (workdir / "config.json").write_text(config(newgui_flag), encoding="ascii")
        runtime = self.root / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        env = dict(os.environ, PATH=str(self.fakes.bin), FAKE_TOOLS_DIR=str(self.fakes.dir),
                   XDG_RUNTIME_DIR=str(runtime), LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        frontend = (FrontEnd(name, "Tarvex | v2.7", NEW_POSITIONS, [], size=(300, 500)) if newgui_flag
                    else FrontEnd(name, "Tarvex", CLASSIC_POSITIONS, [], size=CLASSIC_SIZE))
        app = TarvexApp(TARVEX, workdir, env, frontend, None, self.root)
        self.addCleanup(app.kill)
        return app

    def drag(self, app, paths, mode=None):
        """Drags the files from the source's own client onto the main window; its answers, one per line."""
        x, y, _, _ = xdriver.geometry(app.main)
        dx, dy = DROP_POINT[app.frontend.name]
        command = [XDNDSOURCE] + ([mode] if mode else []) + [str(app.main), str(x + dx), str(y + dy)]
        command += [Path(path).as_uri() for path in paths]
        result = subprocess.run(command, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result.stdout.splitlines()

    def click(self, app, *targets, text=None):
        for target in targets:
            xdriver.click(app.main, *app.frontend.positions[target])
            if text is not None and target.endswith("address"):
                xdriver.type_text(app.main, text)

    def answer(self, app, *dialogs, settle=True):
        for dialog in dialogs:
            app.answer(dialog, Step("drop"))
        if settle:
            self.settle(app)

    def settle(self, app):
        xdriver.wait_for(lambda: not adb_children(app.process.pid), 30, "adb to end")
        time.sleep(SETTLE)
        self.assertEqual(app.boxes(), [], "a box is still open")

    def picture(self, app, name):
        """The main window with the box over it, as the user sees them."""
        box = xdriver.wait_for(app.boxes, 30, "the failure box")[0]
        time.sleep(SETTLE)
        if PICTURES:
            areas = [xdriver.geometry(window) for window in (app.main, box)]
            left, top = min(a[0] for a in areas) - 8, min(a[1] for a in areas) - 8
            right = max(a[0] + a[2] for a in areas) + 8
            bottom = max(a[1] + a[3] for a in areas) + 8
            subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                            "+repage", str(Path(PICTURES) / f"drop-{name}.png")], check=True, timeout=30)
        app.dismiss(box)
        self.settle(app)

    def refused_while_disconnected(self, app):
        """Taken while not connected, so that the drop can say why nothing runs: one warning for both files."""
        files = [self.files.apk, self.files.text]
        self.assertEqual(self.drag(app, files, "--hover"), ["status accepted XdndActionCopy"])
        self.assertEqual(self.drag(app, files), ["status accepted XdndActionCopy", "finished accepted XdndActionCopy"])
        self.answer(app, "box")
        self.assertEqual(self.fakes.calls(), [])

    def dialogs_then_drop(self, app, install, push):
        """Install and send through the file dialogs, then drop the same two files: the same command lines."""
        self.fakes.clear()
        self.click(app, install)
        self.answer(app, ("file", str(self.files.apk)), "box")
        self.click(app, push)
        self.answer(app, "ask", ("file", str(self.files.text)), "box")
        expected = [self.files.install(self.files.apk), self.files.push(self.files.text)]
        self.assertEqual(self.fakes.calls(), expected)
        self.fakes.clear()
        self.assertEqual(self.drag(app, [self.files.apk], "--hover"), ["status accepted XdndActionCopy"])
        self.assertEqual(self.drag(app, [self.files.apk, self.files.text]),
                         ["status accepted XdndActionCopy", "finished accepted XdndActionCopy"])
        self.answer(app, "box", "ask", "box")
        self.assertEqual(self.fakes.calls(), expected)

    def busy_then_failure(self, app, name):
        """No copy cursor while a dropped file's transfer runs; a dropped APK that fails shows adb's reason."""
        self.fakes.clear()
        self.drag(app, [self.files.held])
        self.answer(app, "ask", settle=False)
        xdriver.wait_for(self.fakes.held, 30, "the held transfer")
        self.assertEqual(self.drag(app, [self.files.apk], "--hover"), ["status refused"])
        self.fakes.release()
        self.answer(app, "box")
        self.drag(app, [self.files.old])
        self.picture(app, name)
        self.assertEqual(self.fakes.calls(), [self.files.push(self.files.held), self.files.install(self.files.old)])

    def test_newgui(self):
        app = self.start("newgui", True)
        self.refused_while_disconnected(app)
        self.click(app, "main.connect", "connect.address", text="192.168.0.5")
        self.click(app, "connect.connect")
        self.answer(app, "box")
        self.click(app, "connect.close", "main.feature")
        self.dialogs_then_drop(app, "feature.install", "feature.push")
        self.busy_then_failure(app, "newgui")
        xdriver.request_close(app.main)
        self.assertEqual(app.process.wait(30), 0, app.finish())

    def test_classic(self):
        app = self.start("classic", False)
        self.refused_while_disconnected(app)
        self.click(app, "address", text="192.168.0.5")
        self.click(app, "connect")
        self.answer(app, "box")
        self.dialogs_then_drop(app, "install", "push")
        self.busy_then_failure(app, "classic")
        xdriver.request_close(app.main)
        app.answer("ask", Step("close"))
        self.assertEqual(app.process.wait(30), 0, app.finish())


def main():
    global TARVEX, FAKEADB, XDNDSOURCE, PICTURES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tarvex", required=True, help="the tarvex program")
    parser.add_argument("--fakeadb", required=True, help="the fake adb of tests/fakes")
    parser.add_argument("--xdndsource", required=True, help="the drag source of tests/support")
    parser.add_argument("--pictures", help="a folder for the pictures of the failure boxes")
    args, rest = parser.parse_known_args()
    TARVEX, FAKEADB, XDNDSOURCE = (str(Path(p).resolve()) for p in (args.tarvex, args.fakeadb, args.xdndsource))
    PICTURES = args.pictures and str(Path(args.pictures).resolve())
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
