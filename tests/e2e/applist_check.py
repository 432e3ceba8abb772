#!/usr/bin/env python3
"""End to end: the phone's apps in both front-ends of the real tarvex in a real X11 window (run this under
xvfb-run), Debian's adb 29 with a private server, and the device stand-in with a package table. Driven with the
pointer and keys: the app list read from the phone, its filter, a row chosen, then the way there and back on that
app: disabled and enabled again, removed for user 0 and restored. The device must receive each listing and each
change with the chosen name, its table must end as it began, and the history export must hold each result.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/applist_check.py --tarvex build/src/tarvex
"""

import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from e2esupport import AdbServerCase, StandIn, run_checks  # noqa: E402
from gui_check import CLASSIC_POSITIONS, CLASSIC_SIZE, NEW_POSITIONS, config, row  # noqa: E402
from tarvexapp import FrontEnd, Step, TarvexApp, check_single_export, environment, operate  # noqa: E402

TARVEX = None
CHOSEN = "com.samsung.android.bixby.agent"
TABLE = {"install_existing": True, "packages": [
    {"name": "jp.naver.line.android", "state": "enabled", "user": True},
    {"name": "com.sec.android.app.sbrowser", "state": "enabled", "user": False},
    {"name": CHOSEN, "state": "enabled", "user": False},
    {"name": "com.samsung.android.bixby.wakeup", "state": "disabled", "user": False},
    {"name": "com.facebook.appmanager", "state": "removed", "user": False},
]}
# One reading of the list: the four listings of user 0.
LISTINGS = tuple(("shell", ("pm", "list", "packages", *flags, "--user", "0"), 0)
                 for flags in (("-u",), (), ("-d",), ("-3", "-u")))
DISABLE = ("shell", ("pm", "disable-user", "--user", "0", CHOSEN), 0)
ENABLE = ("shell", ("pm", "enable", "--user", "0", CHOSEN), 0)
REMOVE = ("shell", ("pm", "uninstall", "-k", "--user", "0", CHOSEN), 0)
RESTORE = ("shell", ("cmd", "package", "install-existing", "--user", "0", CHOSEN), 0)
FILTER = "BIXBY.A"  # only the chosen app's name holds it, case aside

NEW = dict(NEW_POSITIONS, **{
    "uninstall.applist": row(183), "uninstall.enable": row(220), "uninstall.restore": row(257),
    "applist.filter": (200, 16), "applist.first": row(47),
})

# The classic app window, as it opens at the top left corner of the screen (no window manager places it).
APPS = "アプリ一覧"
CLASSIC = dict(CLASSIC_POSITIONS, **{
    "apps.filter": (249, 23), "apps.first": (60, 52), "apps.forceuninstall": (302, 392),
    "apps.forcedisable": (116, 424), "apps.enable": (302, 424), "apps.restore": (116, 456),
})


def newgui(address):
    steps = [
        Step("main.connect"), Step("connect.address", text=address),
        Step("connect.connect", dialogs=("box",), history=f"{address}に接続成功"),
        Step("connect.close"), Step("main.feature"), Step("feature.uninstallpanel"),
        Step("uninstall.applist", requests=LISTINGS),
        Step("applist.filter", text=FILTER),
        Step("applist.first", drawn=True),  # fills the package-name entry and closes the list
        Step("uninstall.disable", dialogs=("ask", "box"), requests=(DISABLE,), history="強制無効化成功"),
        Step("uninstall.enable", dialogs=("box",), requests=(ENABLE,), history="有効化成功"),
        Step("uninstall.force", dialogs=("ask", "box"), requests=(REMOVE,), history="強制アンインストール成功"),
        Step("uninstall.restore", dialogs=("box",), requests=(RESTORE,), history="復元成功"),
        Step("uninstall.close"), Step("feature.close"),
    ]
    return FrontEnd("newgui", "Tarvex | v2.7", NEW, steps, history=["configファイルを読み込みました"], size=(300, 500))


def classic(address):
    steps = [
        Step("address", text=address),
        Step("connect", dialogs=("box",), history=f"{address}に接続しました"),
        Step("menu.tools", keys=("Down", "Down", "Down", "Return"), requests=LISTINGS),  # "アプリ一覧…"
        Step("apps.filter", window=APPS, text=FILTER),
        Step("apps.first", window=APPS, drawn=True),
        # Each change reads the list again; the chosen app stays selected.
        Step("apps.forcedisable", window=APPS, dialogs=("ask", "box"), requests=(DISABLE,) + LISTINGS,
             history="強制無効化成功"),
        Step("apps.enable", window=APPS, dialogs=("box",), requests=(ENABLE,) + LISTINGS, history="有効化成功"),
        Step("apps.forceuninstall", window=APPS, dialogs=("ask", "box"), requests=(REMOVE,) + LISTINGS,
             history="強制アンインストール成功"),
        Step("apps.restore", window=APPS, dialogs=("box",), requests=(RESTORE,) + LISTINGS, history="復元成功"),
        Step("apps.close", window=APPS, close=True),
    ]
    return FrontEnd("classic", "Tarvex", CLASSIC, steps, history=["configファイルを読み込みました"],
                    closing=("ask",), trailing_line=True, size=CLASSIC_SIZE)


class AppListEndToEnd(AdbServerCase):
    def drive(self, build, newgui_flag):
        name = "newgui" if newgui_flag else "classic"
        workdir = self.root / name
        workdir.mkdir()
        (workdir / "config.json").write_text(config(newgui_flag), encoding="ascii")
        try:
            with StandIn(self.root, f"{name}-device", packages=TABLE) as device:
                app = TarvexApp(TARVEX, workdir, environment(self.server, self.root), build(device.address), device,
                                self.root)
                operate(self, app, self.root, self.server)
                self.assertEqual(device.requests(), app.expected_requests)
                self.assertEqual(device.packages(), {entry["name"]: entry["state"] for entry in TABLE["packages"]})
                self.assertEqual(device.records("error"), [])
                check_single_export(self, workdir, app)
        except BaseException:
            os.environ["E2E_KEEP"] = "1"  # keep the folder with the screenshot, the logs and the records
            raise

    def test_newgui(self):
        self.drive(newgui, True)

    def test_classic(self):
        self.drive(classic, False)


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
