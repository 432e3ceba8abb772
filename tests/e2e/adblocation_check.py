#!/usr/bin/env python3
"""End to end: the real tarvex in a real X11 window (run this under xvfb-run) with no adb on PATH and Debian's adb in
the Android SDK's usual place, ~/Android/Sdk/platform-tools, the device stand-in on 127.0.0.1. The dark front-end
connects and presses the home key; started again in the same folder it offers the address that connected: a typed
beginning is completed (接続 reaches the whole address), and Down in the empty entry gives it again.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/adblocation_check.py --tarvex build/src/tarvex
"""

import os
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from e2esupport import AdbServerCase, StandIn, run_checks  # noqa: E402
from gui_check import NEW_POSITIONS, config  # noqa: E402
from tarvexapp import FrontEnd, Step, TarvexApp, assert_no_stray_windows, environment  # noqa: E402

TARVEX = None
HOME_KEY = ("shell", ("input", "keyevent", "3"), 0)


class Since:
    """The stand-in as one run of the program sees it: the requests made since the run started."""

    def __init__(self, device):
        self.device = device
        self.start = len(device.requests())

    def requests(self):
        return self.device.requests()[self.start:]


class AdbLocationEndToEnd(AdbServerCase):
    def environment(self):
        """The adb server's environment (HOME in the temp folder) with nothing on PATH, and adb where the SDK puts
        it in that home folder."""
        tools = self.server.home / "Android" / "Sdk" / "platform-tools"
        tools.mkdir(parents=True, exist_ok=True)
        adb = tools / "adb"
        if not adb.exists():
            adb.symlink_to(Path(shutil.which("adb")).resolve())
        empty = self.root / "empty-bin"
        empty.mkdir(exist_ok=True)
        env = environment(self.server, self.root)
        env["PATH"] = str(empty)
        for variable in ("ANDROID_HOME", "ANDROID_SDK_ROOT"):
            env.pop(variable, None)
        return env

    def run_app(self, workdir, name, steps, history):
        """Starts the dark front-end in `workdir`, takes the steps, closes it; the export of this run holds
        `history`."""
        shutil.rmtree(workdir / "logs", ignore_errors=True)
        frontend = FrontEnd(name, "Tarvex | v2.7", NEW_POSITIONS, steps, history=history, size=(300, 500))
        app = TarvexApp(TARVEX, workdir, self.environment(), frontend, Since(self.device), self.root)
        try:
            for step in steps:
                app.run(step)
            assert_no_stray_windows(app)
            seconds, status = app.close()
        except BaseException:
            xdriver.screenshot(self.root / f"{name}-failure.png")
            app.kill()
            print(app.finish(), file=sys.stderr)
            os.environ["E2E_KEEP"] = "1"
            raise
        finally:
            self.server.adb("disconnect")
        self.assertEqual(status, 0, app.finish())
        exports = list((workdir / "logs").iterdir())
        self.assertEqual(len(exports), 1, exports)
        self.assertEqual(exports[0].read_text(encoding="utf-8"), "".join(e + "\n" for e in app.expected_history))

    def test_connect_and_remember(self):
        workdir = self.root / "newgui"
        workdir.mkdir()
        (workdir / "config.json").write_text(config(True), encoding="ascii")
        with StandIn(self.root) as device:
            self.device = device
            address = device.address
            connected = f"{address}に接続成功"
            self.run_app(workdir, "first", [
                Step("main.connect"), Step("connect.address", text=address),
                Step("connect.connect", dialogs=("box",), history=connected),
                Step("connect.close"), Step("main.keys"),
                Step("keys.home", requests=(HOME_KEY,), history="ホームボタン動作成功"),
                Step("keys.close"),
            ], ["configファイルを読み込みました"])
            self.assertIn(address, (workdir / "tarvex.ini").read_text(encoding="utf-8"))

            # Started again: "127.0.0" is completed to the address; after 切断 the panel opens empty again.
            self.run_app(workdir, "again", [
                Step("main.connect"), Step("connect.address", text="127.0.0"),
                Step("connect.connect", dialogs=("box",), history=connected),
                Step("connect.disconnect", dialogs=("box",), history="切断成功"),
                Step("connect.close"), Step("main.connect"),
                Step("connect.address", keys=("Down",)),
                Step("connect.connect", dialogs=("box",), history=connected),
                Step("connect.close"), Step("main.keys"),
                Step("keys.home", requests=(HOME_KEY,), history="ホームボタン動作成功"),
                Step("keys.close"),
            ], ["configファイルを読み込みました"])
        self.assertEqual([entry["at"] for entry in device.records("cnxn")], [address] * 3)


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
