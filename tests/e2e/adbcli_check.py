#!/usr/bin/env python3
"""The device stand-in against the real adb command-line client: every command line the program runs,
as the program builds it, reaches the stand-in as expected, and the stand-in's answers (exit statuses,
failures, refusals) reach the client's exit status."""

import hashlib
import os
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from e2esupport import EMPTY_DEVICE_LIST, AdbServer, StandIn, TempRoot, wait_until  # noqa: E402

PACKAGE = "com.example my app"


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def write_random(path, size):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(os.urandom(size))
    return path


class AdbCliCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tempRoot = TempRoot()
        cls.root = cls.tempRoot.__enter__()
        files = cls.root / "files with 空白 と 日本語"
        cls.apk = write_random(files / "アプリ 1.apk", 600 * 1024)  # more than two 256 KiB messages
        cls.small = write_random(files / "送る ファイル.txt", 3000)  # sent with SEND+DATA+DONE at once
        cls.large = write_random(files / "大きい ファイル.bin", 200 * 1024)  # sent in 64 KiB DATA blocks
        cls.server = AdbServer(cls.root).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tempRoot.__exit__(None, None, None)

    def adb(self, *args):
        return self.server.adb(*args)

    def connect(self, device):
        result = self.adb("connect", device.address)
        self.assertIn(f"connected to {device.address}", result.stdout)
        listed = wait_until(lambda: f"{device.address}\tdevice" in self.adb("devices").stdout, 10)
        self.assertTrue(listed, self.adb("devices").stdout)

    def disconnect(self, device):
        self.assertEqual(self.adb("disconnect").returncode, 0)
        self.assertTrue(wait_until(lambda: self.adb("devices").stdout == EMPTY_DEVICE_LIST, 10))
        self.assertTrue(wait_until(lambda: device.records("tcp-close"), 10))

    def operations(self):
        """Each command line as the program runs it, with the request the device must see for it."""
        apk, small, large = self.apk, self.small, self.large
        return [
            (["install", str(apk)], ("install", sha256(apk), True)),
            (["push", str(small), "/sdcard/"], ("push", f"/sdcard/{small.name}", sha256(small), True)),
            (["push", str(large), "/sdcard/"], ("push", f"/sdcard/{large.name}", sha256(large), True)),
            (["shell", "content", "update", "--uri", "content://settings/secure", "--where",
              "'name=\"install_non_market_apps\"'", "--bind", "value:i:1"],
             ("shell", ("content", "update", "--uri", "content://settings/secure", "--where",
                        'name="install_non_market_apps"', "--bind", "value:i:1"), 0)),
            (["shell", "am", "start", "-a", "android.intent.action.MAIN", "-n", "com.android.settings/.Settings"],
             ("shell", ("am", "start", "-a", "android.intent.action.MAIN", "-n",
                        "com.android.settings/.Settings"), 0)),
            (["uninstall", PACKAGE], ("shell", ("cmd", "package", "uninstall", PACKAGE), 0)),
            (["shell", "pm", "uninstall", "-k", "--user", "0", f"'{PACKAGE}'"],
             ("shell", ("pm", "uninstall", "-k", "--user", "0", PACKAGE), 0)),
            (["shell", "pm", "disable-user", "--user", "0", f"'{PACKAGE}'"],
             ("shell", ("pm", "disable-user", "--user", "0", PACKAGE), 0)),
            (["shell", "input", "keyevent", "4"], ("shell", ("input", "keyevent", "4"), 0)),
            (["shell", "input", "keyevent", "3"], ("shell", ("input", "keyevent", "3"), 0)),
            (["shell", "input", "keyevent", "KEYCODE_APP_SWITCH"],
             ("shell", ("input", "keyevent", "KEYCODE_APP_SWITCH"), 0)),
            (["shell", "input", "keyevent", "KEYCODE_POWER"], ("shell", ("input", "keyevent", "KEYCODE_POWER"), 0)),
            (["reboot", "-p"], ("reboot", "-p")),
            (["reboot"], ("reboot", "")),
            (["reboot", "bootloader"], ("reboot", "bootloader")),
            (["reboot", "recovery"], ("reboot", "recovery")),
        ]

    def test_every_command_reaches_the_device(self):
        with StandIn(self.root, "healthy") as device:
            self.connect(device)
            for args, expected in self.operations():
                with self.subTest(args=args):
                    before = len(device.requests())
                    result = self.adb(*args)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(device.requests()[before:], [expected])
            self.disconnect(device)
            self.assertEqual(device.records("error"), [])

    def test_device_answers_reach_the_client(self):
        scenario = {"rules": [
            {"kind": "shell", "match": "^input keyevent 3$", "exit": 1, "times": 1},
            {"kind": "shell", "match": "^input keyevent 4$", "exit": 255},
            {"kind": "shell", "match": "^am start", "exit": 0, "stdout": "Starting: Intent\n"},
            {"kind": "shell", "match": "^pm disable-user", "exit": 0, "stdout": "Error: unknown package\n"},
            {"kind": "shell", "match": "'uninstall'", "exit": 1, "stdout": "Failure [DELETE_FAILED_INTERNAL_ERROR]\n"},
            {"kind": "install", "match": "", "stdout": "Failure [INSTALL_FAILED_ALREADY_EXISTS]\n"},
            {"kind": "push", "match": "送る", "fail": "No space left on device"},
            {"kind": "open", "match": "^reboot:recovery$", "refuse": True},
        ]}
        cases = [
            (["shell", "input", "keyevent", "3"], 1, ""),
            (["shell", "input", "keyevent", "3"], 0, ""),  # the rule answers once
            (["shell", "input", "keyevent", "4"], 255, ""),
            (["shell", "am", "start", "-n", "x/.y"], 0, "Starting: Intent"),
            (["shell", "pm", "disable-user", "--user", "0", "'x'"], 0, "Error: unknown package"),
            (["uninstall", PACKAGE], 1, "Failure [DELETE_FAILED_INTERNAL_ERROR]"),
            (["install", str(self.apk)], 1, ""),
            (["push", str(self.small), "/sdcard/"], 1, ""),
            (["push", str(self.large), "/sdcard/"], 0, ""),
            (["reboot", "recovery"], 1, ""),
            (["reboot", "bootloader"], 0, ""),
        ]
        with StandIn(self.root, "failing", scenario=scenario) as device:
            self.connect(device)
            for args, status, output in cases:
                with self.subTest(args=args):
                    result = self.adb(*args)
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                    self.assertIn(output, result.stdout)
            self.assertIn({"event": "open", "conn": 1, "service": "reboot:recovery", "refused": True},
                          device.records("open"))
            self.assertEqual([entry["failed"] for entry in device.records("push")], [True, False])
            self.disconnect(device)

    def test_package_table(self):
        """The phone's apps as the program reads and changes them: the listings by their flags, each change as
        the phone answers it and written back to the table; restoring on an Android without install-existing."""
        table = {"install_existing": True, "packages": [
            {"name": "jp.naver.line.android", "state": "enabled", "user": True},
            {"name": "com.example my app", "state": "disabled", "user": True},
            {"name": "com.sec.android.app.sbrowser", "state": "enabled", "user": False},
            {"name": "com.facebook.appmanager", "state": "removed", "user": False},
        ]}
        listed = {
            "-u": ["jp.naver.line.android", PACKAGE, "com.sec.android.app.sbrowser", "com.facebook.appmanager"],
            "": ["jp.naver.line.android", PACKAGE, "com.sec.android.app.sbrowser"],
            "-d": [PACKAGE], "-3 -u": ["jp.naver.line.android", PACKAGE],
        }
        changes = [
            (["pm", "enable", "--user", "0", f"'{PACKAGE}'"], 0, f"Package {PACKAGE} new state: enabled\n"),
            (["pm", "disable-user", "--user", "0", "'com.sec.android.app.sbrowser'"], 0,
             "Package com.sec.android.app.sbrowser new state: disabled-user\n"),
            (["pm", "uninstall", "-k", "--user", "0", "'jp.naver.line.android'"], 0, "Success\n"),
            (["cmd", "package", "install-existing", "--user", "0", "'com.facebook.appmanager'"], 0,
             "Package com.facebook.appmanager installed for user: 0\n"),
            (["pm", "enable", "--user", "0", "'jp.naver.line.android'"], 255, ""),  # removed: restore it first
            (["cmd", "package", "install-existing", "--user", "0", "'no.such.app'"], 1,
             "Package no.such.app doesn't exist\n"),
        ]
        with StandIn(self.root, "apps", packages=table) as device:
            self.connect(device)
            for flags, names in listed.items():
                with self.subTest(flags=flags):
                    result = self.adb("-s", device.address, "shell", "pm", "list", "packages", *flags.split(),
                                      "--user", "0")
                    self.assertEqual((result.returncode, result.stdout), (0, "".join(f"package:{n}\n" for n in names)))
            for args, status, output in changes:
                with self.subTest(args=args):
                    result = self.adb("-s", device.address, "shell", *args)
                    self.assertEqual((result.returncode, result.stdout), (status, output), result.stderr)
            self.assertEqual(device.packages(), {"jp.naver.line.android": "removed", PACKAGE: "enabled",
                                                 "com.sec.android.app.sbrowser": "disabled",
                                                 "com.facebook.appmanager": "enabled"})
            self.disconnect(device)
        table["install_existing"] = False
        with StandIn(self.root, "old-android", packages=table) as device:
            self.connect(device)
            result = self.adb("shell", "cmd", "package", "install-existing", "--user", "0", "'com.facebook.appmanager'")
            self.assertEqual((result.returncode, result.stdout), (255, "Unknown command: install-existing\n"))
            self.assertEqual(device.packages()["com.facebook.appmanager"], "removed")
            self.disconnect(device)

    def test_checksummed_protocol_version(self):
        with StandIn(self.root, "checksums", checksums=True) as device:
            self.connect(device)
            self.assertEqual(device.records("cnxn")[0]["version"], 0x01000001)
            result = self.adb("install", str(self.apk))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(device.requests(), [("install", sha256(self.apk), True)])
            self.disconnect(device)
            self.assertEqual(device.records("error"), [])

    def test_wifi_switch_and_pairing(self):
        """The Wi-Fi switch as the program runs it: the model in the list, the wlan0 route, "tcpip", then the
        device on its Wi-Fi address as a second one that only `-s` reaches; adb 29 has no pairing."""
        with StandIn(self.root, "wifi", wifi=True) as device:
            self.connect(device)
            self.assertRegex(self.adb("devices", "-l").stdout,
                             rf"\n{re.escape(device.address)} +device product:standin model:standin ")
            route = self.adb("-s", device.address, "shell", "ip", "route")
            self.assertIn(f" dev wlan0 proto kernel scope link src {device.wifi_address}\n", route.stdout)
            self.assertIn("Connection refused", self.adb("connect", device.wifi_serial).stdout)  # not yet
            switch = self.adb("-s", device.address, "tcpip", "5555")
            self.assertEqual((switch.returncode, switch.stdout), (0, "restarting in TCP mode port: 5555\n"))
            self.assertIn(f"connected to {device.wifi_serial}", self.adb("connect", device.wifi_serial).stdout)
            listed = self.adb("devices").stdout
            self.assertIn(f"{device.address}\tdevice\n", listed)
            self.assertIn(f"{device.wifi_serial}\tdevice\n", listed)
            self.assertIn("more than one device", self.adb("shell", "input", "keyevent", "3").stderr)
            self.assertEqual(self.adb("-s", device.wifi_serial, "shell", "input", "keyevent", "3").returncode, 0)
            self.assertEqual(device.requests(located=True), [
                (device.address, "shell", ("ip", "route"), 0),
                (device.address, "tcpip", 5555),
                (device.wifi_serial, "shell", ("input", "keyevent", "3"), 0),
            ])
            for args in (["pair", device.wifi_serial, "123456"], ["mdns", "check"], ["mdns", "services"]):
                with self.subTest(args=args):
                    result = self.adb(*args)
                    self.assertEqual((result.returncode, result.stderr), (1, f"adb: unknown command {args[0]}\n"))
            self.assertEqual(self.adb("disconnect").returncode, 0)
            self.assertTrue(wait_until(lambda: len(device.records("tcp-close")) == 2, 10))
            self.assertEqual(device.records("error"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
