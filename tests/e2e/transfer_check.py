#!/usr/bin/env python3
"""End to end: long transfers and app bundles in the real tarvex (the dark front-end, in a real X11 window under
Xvfb), through the real adb 29 with a private server and the device stand-in, which takes a push's data at a set
rate so that a push of a few MB lasts seconds.

- A push: while it runs the display is drawn over the bottom of the window and the program asks the phone for the
  size of its copy, which rises; the display is gone when the box appears.
- A stop: "中止", Yes: the adb child ends, the phone's part is removed (rm -f, the path quoted), "中止しました".
- App bundles picked in the install dialog: each kind installed with exactly its APKs in one session (and the XAPK's
  OBB pushed to its package's OBB folder); each bad kind refused before adb runs; the program's temporary folder
  holds nothing afterwards in every row.

    xvfb-run -a -s "-screen 0 1280x800x24" tests/e2e/transfer_check.py --tarvex build/src/tarvex
"""

import hashlib
import io
import json
import os
import sys
import time
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xdriver  # noqa: E402
from e2esupport import AdbServerCase, StandIn, run_checks  # noqa: E402
from tarvexapp import SETTLE, FrontEnd, Step, TarvexApp, adb_children, environment  # noqa: E402

TARVEX = None
RATE = 1024 * 1024  # bytes a second the stand-in takes a push's data at
DISPLAY = (10, 364, 280, 50)  # the display's area in the window: dark and empty unless it shows
STOP = (262, 381)  # its "中止"


def row(y):
    return 150, y + 15


POSITIONS = {"main.connect": row(37), "main.feature": row(72), "connect.address": (200, 16),
             "connect.connect": row(47), "connect.close": row(156), "feature.install": row(0),
             "feature.push": row(72)}


def sha(data):
    return hashlib.sha256(data).hexdigest()


def bundle(entries):
    """A zip archive of (name, data) pairs, deflated as real bundles are."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return out.getvalue()


BASE, SPLIT, OBB = os.urandom(150_000), os.urandom(90_000), os.urandom(120_000)
OBB_ENTRY = "Android/obb/com.example.game/main.4.com.example.game.obb"
MANIFEST = json.dumps({"package_name": "com.example.game", "expansions": [
    {"file": OBB_ENTRY, "install_location": "EXTERNAL_STORAGE", "install_path": OBB_ENTRY}]})
# name, bundle, the APKs installed (their data, in order), the OBB pushed (or None); no APKs: refused.
BUNDLES = [
    ("game one.apks", bundle([("toc.pb", b"t"), ("standalones/standalone-x86.apk", b"s"),
                              ("splits/base-master.apk", BASE), ("splits/base-ja.apk", SPLIT)]), [BASE, SPLIT], None),
    ("Game.XAPK", bundle([("manifest.json", MANIFEST), ("com.example.game.apk", BASE),
                          ("config.arm64_v8a.apk", SPLIT), (OBB_ENTRY, OBB)]), [BASE, SPLIT], OBB),
    ("app.apkm", bundle([("info.json", "{}"), ("base.apk", BASE), ("split_config.ja.apk", SPLIT)]), [BASE, SPLIT],
     None),
    ("not a zip.apks", b"PK but not a zip", [], None),
    ("no apk.apkm", bundle([("info.json", "{}")]), [], None),
    ("escape.apks", bundle([("splits/base.apk", BASE), ("splits/../../escape.apk", b"x")]), [], None),
]


class TransferCheck(AdbServerCase):
    def setUp(self):
        self.workdir = self.root / "newgui"
        self.workdir.mkdir()
        self.temp = self.root / "tmp"  # the program's temporary folder
        self.temp.mkdir()
        (self.workdir / "config.json").write_text(json.dumps(
            {"Settings": {"update-bypass": False, "save-log": True, "discord-rpc": False, "new-gui": True},
             "version": 2.7}, indent=4), encoding="ascii")

    def test_newgui(self):
        with StandIn(self.root, "device", rate=RATE) as device:
            env = dict(environment(self.server, self.root), TMPDIR=str(self.temp))
            app = TarvexApp(TARVEX, self.workdir, env, FrontEnd("newgui", "Tarvex | v2.7", POSITIONS, []), device,
                            self.root)
            try:
                for step in (Step("main.connect"), Step("connect.address", text=device.address),
                             Step("connect.connect", dialogs=("box",)), Step("connect.close"), Step("main.feature")):
                    app.run(step)
                self.push(app, device)
                self.stop(app, device)
                for name, data, apks, obb in BUNDLES:
                    with self.subTest(bundle=name):
                        self.install(app, device, name, data, apks, obb)
                _, status = app.close()
            except BaseException:
                xdriver.screenshot(self.root / "transfer-failure.png")
                app.kill()
                print(app.finish(), file=sys.stderr)
                os.environ["E2E_KEEP"] = "1"
                raise
            self.assertEqual(status, 0, app.finish())
        exports = list((self.workdir / "logs").iterdir())
        history = exports[0].read_text(encoding="utf-8").splitlines()
        self.assertEqual(history[:3], ["configファイルを読み込みました", f"{device.address}に接続成功", "ファイル転送成功"])
        self.assertEqual(history[3], "中止しました")
        self.assertEqual(history[4:], ["インストール成功"] * 3 + ["インストール失敗"] * 3)

    def sizes_asked(self, device, remote):
        """The sizes the stand-in answered to the program's "stat -c %s" of the file, in order."""
        return [entry for entry in device.records("shell") if entry["argv"] == ["stat", "-c", "%s", remote]]

    def drawn(self, app):
        return xdriver.drawn(app.main, *DISPLAY)

    def push(self, app, device):
        data = os.urandom(3 * RATE)
        path = self.workdir / "movie one.bin"
        path.write_bytes(data)
        xdriver.click(app.main, *POSITIONS["feature.push"])
        app.answer("ask", "push")
        app.answer(("file", str(path)), "push")
        xdriver.wait_for(lambda: self.drawn(app), 10, "the display of the push")
        box = xdriver.wait_for(app.boxes, 30, "the push's box")[0]
        self.assertFalse(self.drawn(app), "the display is still there at the box")
        app.dismiss(box)
        asked = self.sizes_asked(device, "/sdcard/movie one.bin")
        self.assertGreaterEqual(len(asked), 3, asked)
        self.assertEqual([e["service"].split(":", 1)[1] for e in asked][0], "stat -c %s '/sdcard/movie one.bin'")
        pushes = device.records("push")
        self.assertEqual((pushes[-1]["sha256"], pushes[-1]["complete"]), (sha(data), True))

    def stop(self, app, device):
        path = self.workdir / "it's big.bin"
        path.write_bytes(os.urandom(20 * RATE))
        xdriver.click(app.main, *POSITIONS["feature.push"])
        app.answer("ask", "stop")
        app.answer(("file", str(path)), "stop")
        xdriver.wait_for(lambda: self.drawn(app), 10, "the display of the push to stop")
        time.sleep(SETTLE)  # the display has just been shown: its button takes a click once it has settled
        xdriver.click(app.main, *STOP)
        question = xdriver.wait_for(app.boxes, 10, "the stop's question")[0]
        app.dismiss(question)  # Return: Yes
        box = xdriver.wait_for(app.boxes, 30, "the stop's box")[0]
        self.assertFalse(adb_children(app.process.pid), "an adb child still runs at the stop's box")
        app.dismiss(box)
        removal = [e for e in device.records("shell") if e["argv"] == ["rm", "-f", "/sdcard/it's big.bin"]]
        self.assertEqual(len(removal), 1)
        self.assertEqual(removal[0]["command"], "rm -f '/sdcard/it'\\''s big.bin'")
        # The device ends the push once the host has closed its stream, after the piece it is taking.
        pushes = xdriver.wait_for(lambda: len(device.records("push")) == 2 and device.records("push"), 10,
                                  "the stopped push's end on the device")
        self.assertFalse(pushes[-1]["complete"])

    def install(self, app, device, name, data, apks, obb):
        path = self.workdir / name
        path.write_bytes(data)
        sessions = len(device.records("install-session"))
        pushes = len(device.records("push"))
        xdriver.click(app.main, *POSITIONS["feature.install"])
        app.answer(("file", str(path)), name)
        box = xdriver.wait_for(app.boxes, 30, f"the box of {name}")[0]
        xdriver.wait_for(lambda: not adb_children(app.process.pid), 30, "adb to end")
        self.assertEqual(list(self.temp.iterdir()), [])
        app.dismiss(box)
        installed = device.records("install-session")[sessions:]
        if not apks:
            self.assertEqual(installed, [])
            self.assertEqual(device.records("push")[pushes:], [])
            self.assertFalse((self.root / "escape.apk").exists())
            return
        self.assertEqual(len(installed), 1)
        self.assertEqual(installed[0]["end"], "commit")
        self.assertEqual([a["sha256"] for a in installed[0]["apks"]], [sha(apk) for apk in apks])
        for apk in installed[0]["apks"]:
            self.assertRegex(apk["name"], r"^\d\d-[A-Za-z0-9._-]+\.apk$")
        pushed = [(p["path"], p["sha256"]) for p in device.records("push")[pushes:]]
        self.assertEqual(pushed, [(f"/sdcard/{OBB_ENTRY}", sha(obb))] if obb else [])


if __name__ == "__main__":
    run_checks(sys.modules[__name__])
