"""The real program in a real X11 window while fastboot hangs: a stand-in fastboot answers "--version" and
then never ends. Both front-ends must go on repainting (the pointer's hover shows on the buttons), drop the
user's clicks, and end when the window is closed, the hanging child included. The same while "adb disconnect"
never ends: pressed as "切断", and again by the exit, which still writes the history export.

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

ADDRESS = "192.168.0.5:5555"

FAKE_ADB_HANGING_DISCONNECT = """#!/bin/sh
# adb that lists one device, ready, at the address; its disconnect never ends.
case "$1" in
version) echo "Android Debug Bridge version 1.0.41" ;;
connect) echo "connected to $2" ;;
devices) printf 'List of devices attached\\n%s\\tdevice\\n\\n' "{address}" ;;
disconnect) echo "$$ $*" >> "{log}"; exec {sleep} 3600 ;;
esac
exit 0
"""


def config(newgui, savelog):
    word = {True: "true", False: "false"}
    return ('{\n    "Settings": {\n        "update-bypass": false,\n'
            f'        "save-log": {word[savelog]},\n        "discord-rpc": false,\n'
            f'        "new-gui": {word[newgui]}\n    }},\n    "version": 2.7\n}}')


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
    """The program with stand-ins for fastboot and adb; the one that hangs writes the id of each hanging run to
    the log. With `adb_hangs`, adb's disconnect hangs, and the history is exported at exit."""

    def __init__(self, tarvex, root, classic, adb_hangs=False):
        self.root = root
        self.bin = root / "bin"
        self.bin.mkdir()
        self.log = root / "hanging.log"
        sleep = subprocess.run(["sh", "-c", "command -v sleep"], capture_output=True, text=True).stdout.strip()
        adb = FAKE_ADB_HANGING_DISCONNECT.format(address=ADDRESS, log=self.log, sleep=sleep) if adb_hangs else FAKE_ADB
        for name, text in (("fastboot", FAKE_FASTBOOT.format(log=self.log, sleep=sleep)), ("adb", adb)):
            path = self.bin / name
            path.write_text(text)
            path.chmod(0o755)
        self.work = root / "work"
        self.work.mkdir()
        if classic or adb_hangs:
            (self.work / "config.json").write_text(config(newgui=not classic, savelog=adb_hangs))
        env = dict(os.environ, PATH=str(self.bin), XDG_RUNTIME_DIR=str(root))
        self.process = subprocess.Popen([tarvex], cwd=self.work, env=env)

    def hanging_pids(self):
        return [int(line.split()[0]) for line in self.log.read_text().splitlines()] if self.log.exists() else []

    def exports(self):
        logs = self.work / "logs"
        return sorted(path.name for path in logs.iterdir()) if logs.is_dir() else []

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for pid in self.hanging_pids():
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
    xdriver.wait_for(lambda: not any(alive(pid) for pid in run.hanging_pids()), 5, "the hanging child to end")


def boxes(main):
    return [w for w in xdriver.visible_windows("^Tarvex$") if w != main]


def dismiss_box(main, what):
    box = xdriver.wait_for(lambda: boxes(main), 10, what)[0]
    time.sleep(0.3)
    xdriver.key(box, "Return")
    xdriver.wait_for(lambda: not boxes(main), 10, f"{what} to go")


def check_exported(run):
    if len(run.exports()) != 1:
        raise AssertionError(f"the exit wrote {run.exports()!r} under logs, not one history export")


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
        if len(run.hanging_pids()) != 1:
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
        if len(run.hanging_pids()) != 1:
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
        xdriver.wait_for(lambda: not any(alive(pid) for pid in run.hanging_pids()), 5, "the hanging fastboot to end")
        print("fastboot-wait-check: classic front-end repaints, drops presses and closes while fastboot hangs")
    finally:
        run.end()


def new_front_end_disconnect(tarvex, root):
    run = Run(tarvex, root, classic=False, adb_hangs=True)
    try:
        window = xdriver.wait_for(lambda: xdriver.visible_windows(MAIN_NEW), 20, "the main window")[0]
        time.sleep(0.5)
        xdriver.click(window, 150, 52)  # "Androidに接続"
        time.sleep(0.5)
        xdriver.click(window, 200, 16)  # the address entry
        xdriver.type_text(window, ADDRESS)
        xdriver.click(window, 150, 62)  # "接続"
        dismiss_box(window, "the box of the connection")
        xdriver.click(window, 150, 134)  # "切断": "adb disconnect" hangs
        xdriver.wait_for(lambda: held(run.log), 10, "adb disconnect to run")
        check_repaints(window, (150, 62), (150, 97))
        xdriver.click(window, 150, 134)  # "切断" again: dropped while adb runs
        xdriver.click(window, 150, 171)  # "戻る": dropped too
        time.sleep(0.5)
        if len(run.hanging_pids()) != 1 or boxes(window):
            raise AssertionError(f"a press was taken while adb disconnect ran: {run.log.read_text()!r}")
        check_closes(run, window)  # the exit's own "adb disconnect" hangs too
        if len(run.hanging_pids()) != 2:
            raise AssertionError(f"the exit did not run adb disconnect: {run.log.read_text()!r}")
        check_exported(run)
        print("fastboot-wait-check: new front-end repaints, drops presses and closes while adb disconnect hangs")
    finally:
        run.end()


def classic_front_end_disconnect(tarvex, root):
    run = Run(tarvex, root, classic=True, adb_hangs=True)
    try:
        main = xdriver.wait_for(lambda: xdriver.visible_windows(MAIN_CLASSIC), 20, "the classic window")[0]
        time.sleep(0.5)
        xdriver.click(main, 140, 101)  # the address entry
        xdriver.type_text(main, ADDRESS)
        xdriver.click(main, 59, 129)  # "接続"
        dismiss_box(main, "the box of the connection")
        xdriver.click(main, 218, 129)  # "切断": "adb disconnect" hangs
        xdriver.wait_for(lambda: held(run.log), 10, "adb disconnect to run")
        xdriver.click(main, 218, 129)  # "切断" again: dropped while adb runs
        time.sleep(0.5)
        if len(run.hanging_pids()) != 1 or boxes(main):
            raise AssertionError(f"a press was taken while adb disconnect ran: {run.log.read_text()!r}")
        # The close request's question comes while adb still hangs; Return takes its default answer, Yes.
        xdriver.request_close(main)
        dismiss_box(main, "the question")
        xdriver.wait_for(lambda: run.process.poll() is not None, 20, "the program to end after the close request")
        xdriver.wait_for(lambda: not any(alive(pid) for pid in run.hanging_pids()), 5, "the hanging adb to end")
        if len(run.hanging_pids()) != 2:
            raise AssertionError(f"the exit did not run adb disconnect: {run.log.read_text()!r}")
        check_exported(run)
        print("fastboot-wait-check: classic front-end drops presses and closes while adb disconnect hangs")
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
    with tempfile.TemporaryDirectory() as third:
        new_front_end_disconnect(tarvex, Path(third))
    with tempfile.TemporaryDirectory() as fourth:
        classic_front_end_disconnect(tarvex, Path(fourth))


if __name__ == "__main__":
    main()
