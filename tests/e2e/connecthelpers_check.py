#!/usr/bin/env python3
"""End to end: the connection helpers of both front-ends of the real tarvex in a real X11 window (run this under
xvfb-run), Debian's adb 29 with a private server, and the device stand-in, plugged in "by USB" (connected at
127.0.0.1:PORT before the start) and on Wi-Fi at a loopback address. Driven with the pointer and keys: the device
list, its row into the address entry, 接続, Wi-Fiで接続 (the stand-in's wlan0 route, "tcpip:5555", then the
connect to its Wi-Fi address), one operation that only `-s` can bring to that address while adb lists the
device twice, then pairing by code and by QR code, which adb 29 cannot do: the error box, then the download
page, handed to a logging xdg-open.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/connecthelpers_check.py --tarvex build/src/tarvex
"""

import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from downloadpage_check import PAGE, XDG_OPEN  # noqa: E402
from e2esupport import EMPTY_DEVICE_LIST, AdbServerCase, StandIn, run_checks, wait_until  # noqa: E402
from gui_check import CLASSIC_POSITIONS, CLASSIC_SIZE, NEW_POSITIONS, config, row  # noqa: E402
from tarvexapp import SETTLE, FrontEnd, Step, TarvexApp, check_single_export, environment, operate  # noqa: E402

TARVEX = None
CODE = "123456"
PAIRING_PORT = 37123  # the phone's pairing port; adb 29 refuses before reaching it

NEW = dict(NEW_POSITIONS, **{
    "connect.devicelist": row(193), "connect.wifi": row(230), "connect.pairing": row(267),
    "devicelist.first": row(47),
    "pairing.address": (200, 16), "pairing.code": (200, 53), "pairing.pair": row(82), "pairing.qr": row(119),
    "pairing.close": row(156), "qr.close": row(456),
})

# The classic menu "接続", and centres measured on screenshots of its device list and pairing windows (each opens
# at the top left corner of the screen, as no window manager places it).
LIST, PAIRING, QR = "端末一覧", "ペアリング", "QRコード"
CLASSIC = dict(CLASSIC_POSITIONS, **{
    "menu.connect": (184, 11), "list.first": (60, 21),
    "pairing.address": (196, 23), "pairing.code": (196, 54), "pairing.pair": (169, 85), "pairing.qr": (169, 117),
})


class Located:
    """The stand-in as TarvexApp reads it: each request with the address it came in at."""

    def __init__(self, device):
        self.device = device

    def requests(self):
        return self.device.requests(located=True)


def wifi_requests(device):
    """What the switch to Wi-Fi asks the device on its first address: the route, then "tcpip:5555"."""
    return ((device.address, "shell", ("ip", "route"), 0), (device.address, "tcpip", 5555))


def home(device):
    """The home key, which must reach the device at its Wi-Fi address."""
    return ((device.wifi_serial, "shell", ("input", "keyevent", "3"), 0),)


def newgui(device):
    usb, wifi, pairing = device.address, device.wifi_serial, f"{device.wifi_address}:{PAIRING_PORT}"
    steps = [
        Step("main.connect"), Step("connect.devicelist"), Step("devicelist.first", drawn=True),
        Step("connect.connect", dialogs=("box",), history=f"{usb}に接続成功"),
        Step("connect.wifi", dialogs=("box",), requests=wifi_requests(device), history=f"{wifi}に接続成功"),
        Step("connect.close"), Step("main.keys"),
        Step("keys.home", requests=home(device), history="ホームボタン動作成功"),
        Step("keys.close"), Step("main.connect"), Step("connect.pairing"),
        Step("pairing.address", text=pairing), Step("pairing.code", text=CODE),
        Step("pairing.pair", dialogs=("box",), history=f"{pairing}とペアリング失敗"),
        Step("pairing.qr", dialogs=("box",)),
        Step("qr.close"), Step("pairing.close"), Step("connect.close"),
    ]
    return FrontEnd("newgui", "Tarvex | v2.7", NEW, steps, history=["configファイルを読み込みました"], size=(300, 500))


def classic(device):
    usb, wifi, pairing = device.address, device.wifi_serial, f"{device.wifi_address}:{PAIRING_PORT}"
    steps = [
        Step("menu.connect", keys=("Down", "Return")),  # "端末一覧…"
        Step("list.first", window=LIST, drawn=True, double=True),
        Step("connect", dialogs=("box",), history=f"{usb}に接続しました"),
        Step("menu.connect", keys=("Down", "Down", "Return"), dialogs=("box",), requests=wifi_requests(device),
             history=f"{wifi}に接続しました"),  # "Wi-Fiで接続"
        Step("homekey", requests=home(device), history="ホームボタン実行成功"),
        Step("menu.connect", keys=("Down", "Down", "Down", "Return")),  # "ペアリング…"
        Step("pairing.address", window=PAIRING, text=pairing), Step("pairing.code", window=PAIRING, text=CODE),
        Step("pairing.pair", window=PAIRING, dialogs=("box",), history=f"{pairing}とペアリング失敗"),
        Step("pairing.qr", window=PAIRING, dialogs=("box",)),
        Step("qr.close", window=QR, close=True), Step("pairing.close", window=PAIRING, close=True),
    ]
    return FrontEnd("classic", "Tarvex", CLASSIC, steps, history=["configファイルを読み込みました"],
                    closing=("ask",), trailing_line=True, size=CLASSIC_SIZE)


# After which steps the download page must have been handed over once more.
PAGE_STEPS = {"pairing.pair", "pairing.qr"}


class ConnectHelpersEndToEnd(AdbServerCase):
    def drive(self, build, newgui_flag):
        name = "newgui" if newgui_flag else "classic"
        workdir = self.root / name
        workdir.mkdir()
        (workdir / "config.json").write_text(config(newgui_flag), encoding="ascii")
        try:
            with StandIn(self.root, f"{name}-device", wifi=True) as device:
                self.plug_in(device)
                app = TarvexApp(TARVEX, workdir, self.environment(name), build(device), Located(device), self.root)
                self.operate(app)
                self.check_device(device)
                check_single_export(self, workdir, app)
        except BaseException:
            os.environ["E2E_KEEP"] = "1"  # keep the folder with the screenshot, the logs and the records
            raise

    def plug_in(self, device):
        """The phone on USB: adb knows it before the program starts."""
        self.server.adb("connect", device.address)
        self.assertTrue(wait_until(lambda: f"{device.address}\tdevice" in self.server.adb("devices").stdout, 10))

    def environment(self, name):
        """The adb server's environment with a logging xdg-open first on PATH and no other browser named."""
        folder = self.root / f"{name}-bin"
        folder.mkdir()
        self.browserlog = self.root / f"{name}-browser.log"
        opener = folder / "xdg-open"
        opener.write_text(XDG_OPEN.format(log=self.browserlog))
        opener.chmod(0o755)
        env = environment(self.server, self.root)
        env["PATH"] = f"{folder}{os.pathsep}{env['PATH']}"
        for variable in ("BROWSER", "DEFAULT_BROWSER"):
            env.pop(variable, None)
        return env

    def pages(self):
        return self.browserlog.read_text().splitlines() if self.browserlog.exists() else []

    def operate(self, app):
        """Every step, each followed by the pages handed over so far; then the close."""
        pages = [0]

        def page_after(step):
            pages[0] += step.target in PAGE_STEPS
            xdriver.wait_for(lambda: len(self.pages()) >= pages[0], 10, f"the download page after {step}")
            time.sleep(SETTLE)
            self.assertEqual(self.pages(), [PAGE] * pages[0], f"after {step}")

        def devices_gone():
            # The exit's disconnect has let go of the device at both addresses.
            self.assertTrue(wait_until(lambda: self.server.adb("devices").stdout == EMPTY_DEVICE_LIST, 10))

        operate(self, app, self.root, self.server, page_after, devices_gone)

    def check_device(self, device):
        """Connected to at both addresses, once each (adb's `connect` to an address it is connected to already only
        opens and closes a socket), and let go of at both."""
        self.assertEqual([entry["at"] for entry in device.records("cnxn")], [device.address, device.wifi_serial])
        self.assertEqual([entry["listening"] for entry in device.records("tcpip")], [device.wifi_serial])
        self.assertEqual([r for r in device.records("open") if r["refused"]], [])
        self.assertEqual(device.records("error"), [])
        self.assertTrue(wait_until(lambda: len(device.records("tcp-close")) == len(device.records("tcp-open")), 10))

    def test_newgui(self):
        self.drive(newgui, True)

    def test_classic(self):
        self.drive(classic, False)


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
