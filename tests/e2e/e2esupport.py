"""Shared pieces of the end-to-end checks: a private adb server and the device stand-in.

The adb server runs with HOME in a temp folder and ANDROID_ADB_SERVER_PORT on a free port below the
kernel's ephemeral range (a client could otherwise connect to itself before the server listens), so the
user's default adb server and keys are never touched. Only 127.0.0.1 is used.
"""

import argparse
import json
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
STANDIN = HERE / "adbdevice.py"
EMPTY_DEVICE_LIST = "List of devices attached\n\n"


def ephemeral_low():
    try:
        return int(Path("/proc/sys/net/ipv4/ip_local_port_range").read_text().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768


def free_server_port(low=20000, high=30000):
    """A loopback port that nothing listens on, below the ephemeral range."""
    high = min(high, ephemeral_low() - 1)
    candidates = list(range(low, high))
    random.shuffle(candidates)
    for port in candidates:
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
        return port
    raise RuntimeError(f"no free port in {low}..{high}")


def wait_until(predicate, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class AdbServer:
    """The real adb with a private HOME and server port; the server is killed on exit."""

    def __init__(self, root):
        self.home = Path(root) / "home"
        self.home.mkdir(parents=True, exist_ok=True)
        self.port = free_server_port()
        self.env = dict(os.environ, HOME=str(self.home), ANDROID_ADB_SERVER_PORT=str(self.port))
        self.env.pop("ANDROID_SERIAL", None)
        self.env.pop("ADB_VENDOR_KEYS", None)

    def adb(self, *args, timeout=60):
        return subprocess.run(["adb", *args], env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, text=True, encoding="utf-8", errors="replace")

    def start(self):
        result = self.adb("start-server")
        if result.returncode != 0:
            raise RuntimeError(f"adb start-server failed: {result.stderr}")
        return self

    def stop(self):
        self.adb("kill-server", timeout=30)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


# Where a stand-in on Wi-Fi listens after "tcpip:5555": loopback addresses, never a real interface; the first
# whose port 5555 nothing holds (another run of these checks may hold one).
WIFI_ADDRESSES = [f"127.0.0.{n}" for n in range(2, 10)]
WIFI_PORT = 5555
ADDRESS_TAKEN = 3  # adbdevice.py's exit status when its Wi-Fi address is taken


class StandIn:
    """The device stand-in as a child process; `records()` reads what it has received so far. With `wifi`, it
    is also on Wi-Fi (see adbdevice.py) at `wifi_address`."""

    def __init__(self, root, name="device", scenario=None, checksums=False, wifi=False, rate=0, packages=None):
        self.dir = Path(root) / name
        self.dir.mkdir(parents=True, exist_ok=True)
        self.record = self.dir / "record.jsonl"
        self.portfile = self.dir / "port"
        command = [sys.executable, str(STANDIN), "--record", str(self.record), "--port-file", str(self.portfile)]
        if scenario is not None:
            scenariofile = self.dir / "scenario.json"
            scenariofile.write_text(json.dumps(scenario), encoding="utf-8")
            command += ["--scenario", str(scenariofile)]
        self.packagefile = self.dir / "packages.json"
        if packages is not None:  # the phone's apps (adbdevice.Packages), changed by the commands that change them
            self.packagefile.write_text(json.dumps(packages, ensure_ascii=False), encoding="utf-8")
            command += ["--packages", str(self.packagefile)]
        if checksums:
            command.append("--checksums")
        if rate:
            command += ["--rate", str(rate)]
        self.command = command
        self.wifi = wifi
        self.wifi_address = None
        self.process = None
        self.port = None

    def start(self):
        if not self.wifi:
            self._run(self.command)
            return self
        refusals = []
        for address in WIFI_ADDRESSES:
            if self._run(self.command + ["--wifi-address", address, "--wifi-port", str(WIFI_PORT)]):
                self.wifi_address = address
                return self
            refusals.append(self.said())
        raise RuntimeError(f"port {WIFI_PORT} is taken on every loopback address tried ({', '.join(WIFI_ADDRESSES)})"
                           ": the device stand-in cannot be on Wi-Fi.\n" + "\n".join(refusals))

    def _run(self, command):
        """Starts the stand-in; false when it ended because its Wi-Fi address is taken."""
        with open(self.dir / "stderr.log", "w", encoding="utf-8") as stderr:
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=stderr)
        if not wait_until(lambda: self.portfile.exists() or self.process.poll() is not None, 10):
            raise RuntimeError("the device stand-in did not start listening")
        if not self.portfile.exists():
            if self.process.returncode == ADDRESS_TAKEN:
                return False
            raise RuntimeError(f"the device stand-in ended with status {self.process.returncode}: {self.said()}")
        self.port = int(self.portfile.read_text())
        return True

    def said(self):
        """What the stand-in wrote to its standard error."""
        return (self.dir / "stderr.log").read_text(encoding="utf-8", errors="replace").strip()

    @property
    def address(self):
        return f"127.0.0.1:{self.port}"

    @property
    def wifi_serial(self):
        """The serial of the device on Wi-Fi, once "tcpip:5555" has opened it and the host has connected."""
        return f"{self.wifi_address}:{WIFI_PORT}"

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def packages(self):
        """The package table as the device's commands have left it: name -> state."""
        table = json.loads(self.packagefile.read_text(encoding="utf-8"))
        return {app["name"]: app["state"] for app in table["packages"]}

    def records(self, *events):
        if not self.record.exists():
            return []
        lines = self.record.read_text(encoding="utf-8").splitlines()
        entries = [json.loads(line) for line in lines if line.strip()]
        return [entry for entry in entries if not events or entry["event"] in events]

    def requests(self, located=False):
        """What the device was asked to do, in order, in one comparable form per request: shell commands as
        the device's shell splits them, installs and pushes by their bytes' hash, reboots by their target,
        "tcpip:" by its port. `located` puts the address the request came in at first (the USB stand-in
        127.0.0.1:PORT or the Wi-Fi one)."""
        forms = []
        for entry in self.records("shell", "install", "push", "reboot", "tcpip"):
            event = entry["event"]
            if event == "shell":
                form = ("shell", tuple(entry["argv"] or ()), entry["exit"])
            elif event == "install":
                form = ("install", entry["sha256"], entry["complete"])
            elif event == "push":
                form = ("push", entry["path"], entry["sha256"], entry["complete"])
            elif event == "tcpip":
                form = ("tcpip", entry["port"])
            else:
                form = ("reboot", entry["target"])
            forms.append((entry["at"],) + form if located else form)
        return forms

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class TempRoot:
    """A temp folder removed at exit unless E2E_KEEP is set (then its path is printed)."""

    def __enter__(self):
        self.path = Path(tempfile.mkdtemp(prefix="tarvex-e2e-"))
        return self.path

    def __exit__(self, *exc):
        if os.environ.get("E2E_KEEP"):
            print(f"e2e: kept {self.path}", file=sys.stderr)
        else:
            shutil.rmtree(self.path, ignore_errors=True)


class AdbServerCase(unittest.TestCase):
    """A suite whose cases share one temp folder and one private adb server with the device stand-in."""

    @classmethod
    def setUpClass(cls):
        cls.tempRoot = TempRoot()
        cls.root = cls.tempRoot.__enter__()
        cls.server = AdbServer(cls.root).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tempRoot.__exit__(None, None, None)


def run_checks(module):
    """Runs the unittest cases of a check module, the program under test given as --tarvex (its TARVEX)."""
    parser = argparse.ArgumentParser(description=module.__doc__.splitlines()[0])
    parser.add_argument("--tarvex", required=True, help="the tarvex program")
    args, rest = parser.parse_known_args()
    module.TARVEX = str(Path(args.tarvex).resolve())
    unittest.main(module=module, argv=[sys.argv[0], *rest], verbosity=2)
