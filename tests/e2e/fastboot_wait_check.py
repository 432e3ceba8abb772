"""The real program in a real X11 window while fastboot hangs: a stand-in fastboot answers "--version" and
then never ends. Both front-ends must go on repainting (the pointer's hover shows on the buttons), drop the
user's clicks, and end when the window is closed, the hanging child included.

Run under xvfb-run: fastboot_wait_check.py --tarvex path/to/tarvex"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402

MAIN_NEW = r"^Tarvex \| v2\.7$"
MAIN_CLASSIC = r"^Tarvex$"
FASTBOOT_CLASSIC = r"^fastboot$"

FAKE_FASTBOOT = """#!/bin/sh
# fastboot that is there but hangs on everything but its version.
if [ "$1" = "--version" ]; then echo "fastboot version 35.0.0"; exit 0; fi
echo "$$ $*" >> "{log}"
exec {sleep} 3600
"""

FAKE_ADB = """#!/bin/sh
[ "$1" = "version" ] && echo "Android Debug Bridge version 1.0.41"
exit 0
"""

CLASSIC_CONFIG = ('{\n    "Settings": {\n        "update-bypass": false,\n        "save-log": false,\n'
                  '        "discord-rpc": false,\n        "new-gui": false\n    },\n    "version": 2.7\n}')


def picture(window):
    """The window's pixels as raw RGB bytes."""
    return subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=30).stdout


def held(log):
    return log.exists() and log.read_text().strip() != ""


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


class Run:
    def __init__(self, tarvex, root, classic):
        self.root = root
        self.bin = root / "bin"
        self.bin.mkdir()
        self.log = root / "fastboot.log"
        sleep = subprocess.run(["sh", "-c", "command -v sleep"], capture_output=True, text=True).stdout.strip()
        for name, text in (("fastboot", FAKE_FASTBOOT.format(log=self.log, sleep=sleep)), ("adb", FAKE_ADB)):
            path = self.bin / name
            path.write_text(text)
            path.chmod(0o755)
        self.work = root / "work"
        self.work.mkdir()
        if classic:
            (self.work / "config.json").write_text(CLASSIC_CONFIG)
        env = dict(os.environ, PATH=str(self.bin), XDG_RUNTIME_DIR=str(root))
        self.process = subprocess.Popen([tarvex], cwd=self.work, env=env)

    def fastboot_pids(self):
        return [int(line.split()[0]) for line in self.log.read_text().splitlines()] if self.log.exists() else []

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for pid in self.fastboot_pids():
            if alive(pid):
                os.kill(pid, 9)


def check_repaints(window, hover_from, hover_to):
    """The pointer moves from one button to another: the window repaints the hover."""
    xdriver.xdotool("mousemove", "--window", window, *hover_from)
    time.sleep(0.3)
    before = picture(window)
    xdriver.xdotool("mousemove", "--window", window, *hover_to)
    xdriver.wait_for(lambda: picture(window) != before, 5, "the window to repaint the hover", step=0.2)


def check_closes(run, window):
    """The window's close request ends the program, and the hanging fastboot with it."""
    xdriver.request_close(window)
    xdriver.wait_for(lambda: run.process.poll() is not None, 20, "the program to end after the close request")
    xdriver.wait_for(lambda: not any(alive(pid) for pid in run.fastboot_pids()), 5, "the hanging fastboot to end")


def new_front_end(tarvex, root):
    run = Run(tarvex, root, classic=False)
    try:
        window = xdriver.wait_for(lambda: xdriver.visible_windows(MAIN_NEW), 20, "the main window")[0]
        time.sleep(0.5)
        xdriver.click(window, 150, 200)  # "fastboot": its panel opens once "fastboot --version" has answered
        time.sleep(1.0)
        xdriver.click(window, 150, 18)  # "Androidの起動": "fastboot devices" hangs
        xdriver.wait_for(lambda: held(run.log), 10, "fastboot devices to run")
        check_repaints(window, (150, 55), (150, 92))
        xdriver.click(window, 150, 200)  # "戻る" on the panel: dropped while fastboot runs
        xdriver.click(window, 150, 55)  # "ブートローラの再起動": dropped too
        time.sleep(0.5)
        if len(run.fastboot_pids()) != 1:
            raise AssertionError(f"a press started another fastboot: {run.log.read_text()!r}")
        check_closes(run, window)
        print("fastboot-wait-check: new front-end repaints, drops presses and closes while fastboot hangs")
    finally:
        run.end()


def check_uncovered(window, cover):
    """Another window passes over this one and goes: this one repaints what it had covered."""
    before = picture(window)
    x, y, _, _ = xdriver.geometry(window)
    home = xdriver.geometry(cover)[:2]
    xdriver.xdotool("windowmove", cover, x, y)
    time.sleep(0.5)
    xdriver.xdotool("windowmove", cover, *home)
    xdriver.wait_for(lambda: picture(window) == before, 5, "the window to repaint what was covered", step=0.2)


def classic_front_end(tarvex, root):
    run = Run(tarvex, root, classic=True)
    try:
        main = xdriver.wait_for(lambda: xdriver.visible_windows(MAIN_CLASSIC), 20, "the classic window")[0]
        time.sleep(0.5)
        xdriver.click(main, 90, 11)  # the menu "ツール", its first entry "fastbootの実行"
        time.sleep(0.5)
        xdriver.xdotool("key", "Down", "Return")
        window = xdriver.wait_for(lambda: xdriver.visible_windows(FASTBOOT_CLASSIC), 10, "the fastboot window")[0]
        time.sleep(0.5)
        xdriver.click(window, 140, 65)  # "Androidの起動": "fastboot devices" hangs
        xdriver.wait_for(lambda: held(run.log), 10, "fastboot devices to run")
        xdriver.xdotool("mousemove", 1200, 750)
        time.sleep(0.3)
        check_uncovered(window, main)
        xdriver.click(window, 140, 96)  # "ブートローダの再起動": dropped while fastboot runs
        xdriver.click(main, 218, 129)  # "切断": dropped too (it would say the device is not connected)
        time.sleep(0.5)
        if len(run.fastboot_pids()) != 1:
            raise AssertionError(f"a press started another fastboot: {run.log.read_text()!r}")
        if [w for w in xdriver.visible_windows("^Tarvex$") if w != main]:
            raise AssertionError("a press on the main window opened a box")
        # The close request asks its question first; Return takes its default answer, Yes.
        xdriver.request_close(main)
        box = xdriver.wait_for(lambda: [w for w in xdriver.visible_windows("^Tarvex$") if w != main], 10,
                               "the question")[0]
        time.sleep(0.3)
        xdriver.key(box, "Return")
        xdriver.wait_for(lambda: run.process.poll() is not None, 20, "the program to end after the close request")
        xdriver.wait_for(lambda: not any(alive(pid) for pid in run.fastboot_pids()), 5, "the hanging fastboot to end")
        print("fastboot-wait-check: classic front-end repaints, drops presses and closes while fastboot hangs")
    finally:
        run.end()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarvex", required=True)
    args = parser.parse_args()
    tarvex = str(Path(args.tarvex).resolve())
    with tempfile.TemporaryDirectory() as first:
        new_front_end(tarvex, Path(first))
    with tempfile.TemporaryDirectory() as second:
        classic_front_end(tarvex, Path(second))


if __name__ == "__main__":
    main()
