#!/usr/bin/env python3
"""End to end: the real tarvex in a real X11 window (run this under xvfb-run), the real adb with a private
server, and the device stand-in. Each front-end is driven through every device operation with pointer
clicks and keys; then the requests the device received and the history export under logs/ are checked.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/gui_check.py --tarvex build/src/tarvex
"""

import datetime
import hashlib
import json
import os
import re
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from e2esupport import EMPTY_DEVICE_LIST, AdbServerCase, StandIn, run_checks  # noqa: E402
from tarvexapp import FrontEnd, Step, TarvexApp, assert_no_stray_windows, check_single_export, environment  # noqa: E402

TARVEX = None
PACKAGE = "com.example my app"
BAD_APK_SIZE = 54321
SCENARIO = {"rules": [
    {"kind": "install", "match": f" -S {BAD_APK_SIZE}$", "stdout": "Failure [INSTALL_FAILED_INVALID_APK]\n"},
    {"kind": "shell", "match": "^input keyevent KEYCODE_POWER$", "exit": 1, "times": 1},  # the first press fails
]}
NONMARKET = ("shell", ("content", "update", "--uri", "content://settings/secure", "--where",
                       'name="install_non_market_apps"', "--bind", "value:i:1"), 0)
OPENSETTINGS = ("shell", ("am", "start", "-a", "android.intent.action.MAIN", "-n",
                          "com.android.settings/.Settings"), 0)
UNINSTALL = ("shell", ("cmd", "package", "uninstall", PACKAGE), 0)
FORCEUNINSTALL = ("shell", ("pm", "uninstall", "-k", "--user", "0", PACKAGE), 0)
DISABLE = ("shell", ("pm", "disable-user", "--user", "0", PACKAGE), 0)
KEYS = [("shell", ("input", "keyevent", code), 0) for code in ("4", "3", "KEYCODE_APP_SWITCH", "KEYCODE_POWER")]
REBOOTS = [("reboot", target) for target in ("-p", "", "bootloader", "recovery")]
STAMP = re.compile(r"^([1-9]\d*)-([1-9]\d?)-([1-9]\d?)-(0|[1-9]\d?)-(0|[1-9]\d?)-(0|[1-9]\d?)\.log$")


def choose(path):
    """The file dialog, given the path."""
    return "file", str(path)


def failed(request):
    """A shell request that the device answered with exit status 1."""
    return request[:2] + (1,)


def row(y):
    """The centre-left point of a new front-end button whose top edge is at y (every button starts at x=0)."""
    return 150, y + 15


NEW_POSITIONS = {
    "main.connect": row(37), "main.feature": row(72), "main.power": row(109), "main.keys": row(146),
    "connect.address": (200, 16), "connect.connect": row(47), "connect.disconnect": row(119),
    "connect.close": row(156),
    "feature.install": row(0), "feature.uninstallpanel": row(37), "feature.push": row(72),
    "feature.nonmarket": row(109), "feature.opensetting": row(146), "feature.close": row(183),
    "uninstall.package": (200, 16), "uninstall.uninstall": row(37), "uninstall.force": row(72),
    "uninstall.disable": row(109), "uninstall.close": row(146),
    "power.shutdown": row(0), "power.reboot": row(37), "power.bootloader": row(72), "power.recovery": row(109),
    "power.close": row(146),
    "keys.back": row(0), "keys.home": row(37), "keys.applist": row(72), "keys.power": row(109), "keys.close": row(146),
}

# Centres of the widgets, measured on a screenshot of the classic main window (its menu bar included); taken
# again from a new screenshot when its layout changes (the check stops when the window's size differs).
CLASSIC_SIZE = (720, 443)
CLASSIC_POSITIONS = {
    "menu.tools": (90, 11), "address": (140, 101), "connect": (59, 129), "disconnect": (218, 129),
    "install": (348, 88), "push": (348, 118), "nonmarket": (348, 148),
    "shutdown": (126, 233), "reboot": (126, 263), "bootloader": (126, 293), "recovery": (126, 323),
    "backkey": (348, 233), "homekey": (348, 263), "applistkey": (348, 293), "powerkey": (348, 323),
}


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


class Files:
    """The files the user picks, in a folder whose name has blanks and Japanese characters."""

    def __init__(self, workdir):
        folder = Path(workdir) / "files with 空白 と 日本語"
        folder.mkdir(parents=True)
        self.apk = folder / "アプリ 1.apk"
        self.apk.write_bytes(os.urandom(300 * 1024))
        self.badapk = folder / "壊れた アプリ.apk"
        self.badapk.write_bytes(os.urandom(BAD_APK_SIZE))
        self.push = folder / "送る ファイル 1.txt"
        self.push.write_bytes(os.urandom(100 * 1024))

    def install(self, path):
        return (("install", sha256(path), True),)

    def pushed(self):
        return (("push", f"/sdcard/{self.push.name}", sha256(self.push), True),)


def newgui(address, files):
    steps = [
        Step("main.connect"), Step("connect.address", text=address),
        Step("connect.connect", dialogs=("box",), history=f"{address}に接続成功"),
        Step("connect.close"), Step("main.feature"),
        Step("feature.install", dialogs=(choose(files.apk), "box"), requests=files.install(files.apk),
             history="インストール成功"),
        Step("feature.install", dialogs=(choose(files.badapk), "box"), requests=files.install(files.badapk),
             history="インストール失敗"),
        Step("feature.push", dialogs=("ask", choose(files.push), "box"), requests=files.pushed(),
             history="ファイル転送成功"),
        Step("feature.nonmarket", dialogs=("ask", "box"), requests=(NONMARKET,), history="端末の設定の変更成功"),
        Step("feature.opensetting", requests=(OPENSETTINGS,), history="設定を開きました"),
        Step("feature.uninstallpanel"), Step("uninstall.package", text=PACKAGE),
        Step("uninstall.uninstall", dialogs=("box",), requests=(UNINSTALL,), history="アンインストール成功"),
        Step("uninstall.force", dialogs=("ask", "box"), requests=(FORCEUNINSTALL,), history="強制アンインストール成功"),
        Step("uninstall.disable", dialogs=("ask", "box"), requests=(DISABLE,), history="強制無効化成功"),
        Step("uninstall.close"), Step("feature.close"), Step("main.power"),
    ]
    power = [("power.shutdown", ("box",), "シャットダウン成功"), ("power.reboot", ("box",), "再起動成功"),
             ("power.bootloader", ("ask", "box"), "ブートローラの起動成功"),
             ("power.recovery", ("ask", "box"), "リカバリーモードの起動成功")]
    steps += [Step(target, dialogs=dialogs, requests=(request,), history=history)
              for (target, dialogs, history), request in zip(power, REBOOTS)]
    steps += [Step("power.close"), Step("main.keys")]
    keys = [("keys.back", "戻るボタン動作成功"), ("keys.home", "ホームボタン動作成功"),
            ("keys.applist", "アプリ一覧ボタン動作成功")]
    steps += [Step(target, requests=(request,), history=history) for (target, history), request in zip(keys, KEYS)]
    # The power key twice: the device fails the first press (exit status 1, through adb), takes the second.
    steps += [Step("keys.power", dialogs=("box",), requests=(failed(KEYS[3]),), history="電源ボタン動作失敗"),
              Step("keys.power", requests=(KEYS[3],), history="電源ボタン動作成功")]
    steps += [Step("keys.close"), Step("main.connect"),
              Step("connect.disconnect", dialogs=("box",), history="切断成功"), Step("connect.close")]
    return FrontEnd("newgui", "Tarvex | v2.7", NEW_POSITIONS, steps, history=["configファイルを読み込みました"],
                    size=(300, 500))


def classic(address, files):
    steps = [
        Step("address", text=address),
        Step("connect", dialogs=("box",), history=f"{address}に接続しました"),
        Step("install", dialogs=(choose(files.apk), "box"), requests=files.install(files.apk),
             history="インストール完了"),
        Step("install", dialogs=(choose(files.badapk), "box"), requests=files.install(files.badapk),
             history="インストール失敗"),
        Step("push", dialogs=("ask", choose(files.push), "box"), requests=files.pushed(),
             history="ファイル転送成功"),
        Step("nonmarket", dialogs=("ask", "box"), requests=(NONMARKET,), history="設定変更完了"),
        # The menu "ツール", its second entry "設定を開く".
        Step("menu.tools", keys=("Down", "Down", "Return"), requests=(OPENSETTINGS,), history="設定を開きました"),
    ]
    power = [("shutdown", ("box",), "シャットダウン成功"), ("reboot", ("box",), "再起動成功"),
             ("bootloader", ("ask", "box"), "ブートローダーの起動成功"),
             ("recovery", ("ask", "box"), "リカバリーモードの起動成功")]
    steps += [Step(target, dialogs=dialogs, requests=(request,), history=history)
              for (target, dialogs, history), request in zip(power, REBOOTS)]
    keys = [("backkey", "バックボタン実行成功"), ("homekey", "ホームボタン実行成功"),
            ("applistkey", "アプリ一覧ボタン実行成功")]
    steps += [Step(target, requests=(request,), history=history) for (target, history), request in zip(keys, KEYS)]
    steps += [Step("powerkey", dialogs=("box",), requests=(failed(KEYS[3]),), history="電源ボタン実行失敗"),
              Step("powerkey", requests=(KEYS[3],), history="電源ボタン実行成功")]
    steps += [Step("disconnect", dialogs=("box",), history="切断しました")]
    return FrontEnd("classic", "Tarvex", CLASSIC_POSITIONS, steps, history=["configファイルを読み込みました"],
                    closing=("ask",), trailing_line=True, size=CLASSIC_SIZE)


def config(newgui_flag):
    return json.dumps({"Settings": {"update-bypass": False, "save-log": True, "discord-rpc": False,
                                    "new-gui": newgui_flag}, "version": 2.7}, indent=4)


class GuiEndToEnd(AdbServerCase):
    def drive(self, build, newgui_flag):
        started = time.monotonic()
        name = "newgui" if newgui_flag else "classic"
        workdir = self.root / name
        workdir.mkdir()
        (workdir / "config.json").write_text(config(newgui_flag), encoding="ascii")
        files = Files(workdir)
        try:
            with StandIn(self.root, f"{name}-device", scenario=SCENARIO) as device:
                frontend = build(device.address, files)
                app = TarvexApp(TARVEX, workdir, environment(self.server, self.root), frontend, device, self.root)
                before, after, seconds = self.operate(app, name)
                self.check_device(device, app)
                self.check_export(workdir, app, before, after)
        except BaseException:
            os.environ["E2E_KEEP"] = "1"  # keep the folder with the screenshot, the logs and the records
            raise
        print(f"\ne2e {name}: {time.monotonic() - started:.1f} s in all; the process ended {seconds:.2f} s after "
              "the close", file=sys.stderr)

    def operate(self, app, name):
        """Every step, then the close; gives the local time just before the close and just after the end, and
        the seconds the exit took."""
        try:
            for step in app.frontend.steps:
                app.run(step)
            assert_no_stray_windows(app)
            # "切断" has ended the connection: the device saw it go and adb lists no device.
            self.assertEqual(len(app.device.records("tcp-close")), 1)
            self.assertEqual(self.server.adb("devices").stdout, EMPTY_DEVICE_LIST)
            before = datetime.datetime.now().replace(microsecond=0)
            seconds, status = app.close()
            after = datetime.datetime.now()
        except BaseException:
            xdriver.screenshot(self.root / f"{name}-failure.png")
            app.kill()
            print(app.finish(), file=sys.stderr)
            raise
        finally:
            self.server.adb("disconnect")  # the next front-end starts with no device, whatever happened
        self.assertEqual(status, 0, app.finish())
        return before, after, seconds

    def check_device(self, device, app):
        self.assertEqual(device.requests(), app.expected_requests)
        self.assertEqual([r for r in device.records("open") if r["refused"]], [])
        self.assertEqual(device.records("error"), [])
        self.assertEqual(len(device.records("tcp-open")), 1)

    def check_export(self, workdir, app, before, after):
        export = check_single_export(self, workdir, app)
        match = STAMP.match(export.name)
        self.assertIsNotNone(match, export.name)
        stamp = datetime.datetime(*map(int, match.groups()))
        self.assertTrue(before <= stamp <= after, f"{stamp} not between {before} and {after}")

    def test_newgui(self):
        self.drive(newgui, True)

    def test_classic(self):
        self.drive(classic, False)


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
