#!/usr/bin/env python3
"""A device stand-in for the end-to-end tests.

Listens on a loopback TCP port and speaks the device side of the adb transport, as the host's
`adb connect 127.0.0.1:PORT` expects: the CNXN handshake without key authentication, streams
(OPEN/OKAY/WRTE/CLSE), the shell protocol v2 (so exit statuses reach the host), the file-sync protocol
for pushes (STAT, SEND/DATA/DONE, QUIT), the streamed package install ("exec:cmd package 'install' -S N"),
the "reboot:" service and "tcpip:PORT".

Long transfers: with --rate the device takes a push's data at that many bytes a second, and the file grows on the
device as it comes (so `stat -c %s PATH` on its shell answers its size so far; `rm -f PATH` removes it); an
interrupted push leaves its part behind, as older devices do. "install-multiple" arrives as an install session
(install-create, one install-write per APK, install-commit), recorded as one "install-session" event.

With a Wi-Fi address (--wifi-address, a loopback one such as 127.0.0.2) the device is also on Wi-Fi: `ip route`
answers a wlan0 route whose source is that address, and "tcpip:PORT" makes the device listen there as adbd
does after `adb tcpip PORT`, a second way to the same device. The address and port are taken at start, so a
connection there is refused until then, and a port that is taken ends the stand-in at once (status 3).

With a package table (--packages, see adbapps.Packages) the device has apps: the package manager's listings and the
commands that change an app are answered from it, and each change is written back to the file.

Every request is written as one JSON line to the record file; the answers come from a scenario (a JSON
file, see Scenario) and default to success. Standard library only.
"""

import argparse
import contextlib
import hashlib
import itertools
import json
import os
import re
import shlex
import signal
import socket
import struct
import sys
import threading
import time

from adbapps import Packages

VERSION_MIN = 0x01000000
VERSION_SKIP_CHECKSUM = 0x01000001
MAX_PAYLOAD = 256 * 1024
HEADER = struct.Struct("<4sIIIII")
MODEL = "standin"  # what `adb devices -l` shows as "model:"
BANNER = (f"device::ro.product.name=standin;ro.product.model={MODEL};ro.product.device=standin;"
          "features=shell_v2,cmd,stat_v2")
ADDRESS_TAKEN = 3  # the exit status when the Wi-Fi address cannot be taken

# Shell protocol v2 packet ids.
SHELL_STDIN, SHELL_STDOUT, SHELL_STDERR, SHELL_EXIT = 0, 1, 2, 3

S_IFDIR = 0o040000
S_IFREG = 0o100000


class Recorder:
    """Appends one JSON object per line to the record file, flushed at once so a reader sees it."""

    def __init__(self, path):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8")

    def write(self, **entry):
        with self._lock:
            self._file.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self._file.flush()


class Scenario:
    """The answers. A scenario file holds {"rules": [...]}; each rule has "kind" (open, shell, exec, install,
    push), "match" (a regular expression searched in the service string, the shell command, the exec
    command or the remote path) and what to answer: "refuse" (open: close instead of OKAY), "exit",
    "stdout", "stderr" (shell, exec, install) or "fail" (push: the FAIL message); "times" limits how many
    requests a rule answers. The first matching rule wins; without one the built-in defaults below answer
    as a healthy device would."""

    DEFAULTS = [
        {"kind": "install", "match": "", "stdout": "Success\n"},
        {"kind": "shell", "match": r"^(cmd package|pm) (uninstall|'uninstall')", "stdout": "Success\n"},
        {"kind": "shell", "match": r"^pm disable-user", "stdout": "Package new state: disabled-user\n"},
    ]

    def __init__(self, path, wifi_address=None):
        rules = []
        if path:
            with open(path, encoding="utf-8") as file:
                rules = json.load(file).get("rules", [])
        self.rules = rules + self.DEFAULTS + self.routes(wifi_address)
        self._used = [0] * len(self.rules)
        self._lock = threading.Lock()

    @staticmethod
    def routes(wifi_address):
        """`ip route` of a phone on mobile data and, with an address, on Wi-Fi too; without one the phone has no
        wlan0 route."""
        routes = "10.64.0.0/10 dev rmnet_data1 proto kernel scope link src 10.84.12.7\n"
        if wifi_address:
            routes += f"127.0.0.0/8 dev wlan0 proto kernel scope link src {wifi_address}\n"
        return [{"kind": "shell", "match": r"^ip route$", "stdout": routes}]

    def answer(self, kind, text):
        with self._lock:
            for index, rule in enumerate(self.rules):
                if rule.get("kind") != kind or not re.search(rule.get("match", ""), text):
                    continue
                if "times" in rule and self._used[index] >= rule["times"]:
                    continue
                self._used[index] += 1
                return rule
        return {}


def shell_split(command):
    """The command as the device's POSIX shell splits it into words, or None when it cannot be split."""
    try:
        return shlex.split(command, posix=True)
    except ValueError:
        return None


class Stream:
    """One adb stream: bytes written by the host arrive in `inbox`; writes wait for the host's OKAY."""

    def __init__(self, connection, local_id, remote_id):
        self.connection = connection
        self.local_id = local_id
        self.remote_id = remote_id
        self._inbox = bytearray()
        self._cond = threading.Condition()
        self._acked = threading.Event()
        self.closed = False
        self.paced = False  # a paced push: the host's next write waits until this one has been read
        self._owed = 0

    def feed(self, data):
        """Takes the host's write; true when it is to be answered OKAY now (else once it has been read)."""
        with self._cond:
            self._inbox += data
            self._cond.notify_all()
            if self.paced:
                self._owed += 1
            return not self.paced

    def acknowledge(self):
        self._acked.set()

    def peer_closed(self):
        with self._cond:
            self.closed = True
            self._cond.notify_all()
        self._acked.set()

    def read_exact(self, count):
        """Exactly `count` bytes, or None when the host closes the stream first."""
        with self._cond:
            while len(self._inbox) < count and not self.closed:
                self._release_owed()  # all the host has written is taken in: it may write more
                self._cond.wait()
            if len(self._inbox) < count:
                return None
            data = bytes(self._inbox[:count])
            del self._inbox[:count]
            if not self._inbox:
                self._release_owed()
            return data

    def _release_owed(self):
        while self._owed and not self.closed:
            self._owed -= 1
            self.connection.send(b"OKAY", self.local_id, self.remote_id)

    def write(self, data):
        for start in range(0, len(data), self.connection.max_payload):
            if self.closed:
                return
            self._acked.clear()
            chunk = data[start:start + self.connection.max_payload]
            self.connection.send(b"WRTE", self.local_id, self.remote_id, chunk)
            self._acked.wait(30)

    def close(self):
        if not self.closed:
            self.closed = True
            with contextlib.suppress(OSError):  # the host may have gone already
                self.connection.send(b"CLSE", self.local_id, self.remote_id)
        self.connection.forget(self.local_id)


class Connection:
    """One TCP connection from the adb server: the handshake, then the stream messages."""

    def __init__(self, device, sock, number):
        self.device = device
        self.sock = sock
        self.number = number
        self.local = "%s:%d" % sock.getsockname()[:2]  # the address the host reached the device at
        self.version = device.version
        self.max_payload = MAX_PAYLOAD
        self._send_lock = threading.Lock()
        self._streams = {}
        self._next_id = 1

    def send(self, command, arg0, arg1, data=b""):
        checksum = sum(data) & 0xFFFFFFFF
        magic = struct.unpack("<I", command)[0] ^ 0xFFFFFFFF
        with self._send_lock:
            self.sock.sendall(HEADER.pack(command, arg0, arg1, len(data), checksum, magic) + data)

    def forget(self, local_id):
        self._streams.pop(local_id, None)

    def _receive(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    def _message(self):
        header = self._receive(HEADER.size)
        if header is None:
            return None
        command, arg0, arg1, length, checksum, magic = HEADER.unpack(header)
        if magic != struct.unpack("<I", command)[0] ^ 0xFFFFFFFF:
            raise ValueError(f"bad magic for {command!r}")
        data = self._receive(length) if length else b""
        if data is None:
            return None
        if self.version < VERSION_SKIP_CHECKSUM and checksum != sum(data) & 0xFFFFFFFF:
            raise ValueError(f"bad checksum for {command!r}")
        return command, arg0, arg1, data

    def run(self):
        record = self.device.recorder.write
        record(event="tcp-open", conn=self.number, at=self.local)
        try:
            while (message := self._message()) is not None:
                self._dispatch(*message)
        except (OSError, ValueError) as error:
            record(event="error", conn=self.number, error=str(error))
        finally:
            for stream in list(self._streams.values()):
                stream.peer_closed()
            self.sock.close()
            record(event="tcp-close", conn=self.number)

    def _dispatch(self, command, arg0, arg1, data):
        if command == b"CNXN":
            self.version = min(arg0, self.device.version)
            self.max_payload = min(arg1, MAX_PAYLOAD)
            self.device.recorder.write(event="cnxn", conn=self.number, at=self.local, version=arg0, maxdata=arg1,
                                       banner=data.rstrip(b"\0").decode("utf-8", "replace"))
            self.send(b"CNXN", self.version, self.max_payload, BANNER.encode() + b"\0")
        elif command == b"OPEN":
            self._open(arg0, data.rstrip(b"\0").decode("utf-8", "replace"))
        elif command in (b"OKAY", b"WRTE", b"CLSE"):
            stream = self._streams.get(arg1)
            if stream is None:
                return
            if command == b"OKAY":
                stream.acknowledge()
            elif command == b"WRTE":
                if stream.feed(data):
                    self.send(b"OKAY", stream.local_id, stream.remote_id)
            else:
                stream.peer_closed()
                self.forget(arg1)

    def _open(self, remote_id, service):
        handler = self.device.handler(service)
        refused = handler is None or self.device.scenario.answer("open", service).get("refuse", False)
        self.device.recorder.write(event="open", conn=self.number, service=service, refused=refused)
        if refused:
            self.send(b"CLSE", 0, remote_id)
            return
        local_id = self._next_id
        self._next_id += 1
        stream = Stream(self, local_id, remote_id)
        self._streams[local_id] = stream
        self.send(b"OKAY", local_id, remote_id)
        threading.Thread(target=self._serve, args=(handler, stream, service), daemon=True).start()

    def _serve(self, handler, stream, service):
        try:
            handler(stream, service)
        except OSError as error:
            self.device.recorder.write(event="error", conn=self.number, service=service, error=str(error))
        finally:
            stream.close()


class Device:
    """The services a stand-in device offers, and its small file system for pushes."""

    def __init__(self, recorder, scenario, version=VERSION_SKIP_CHECKSUM, wifi=None, rate=0, packages=None):
        self.recorder = recorder
        self.scenario = scenario
        self.packages = packages  # the apps, when the device has a package table
        self.version = version
        self.wifi = wifi  # the Wi-Fi listener, taken and waiting for "tcpip:"
        self.files = {}
        self.directories = {"/", "/sdcard", "/data/local/tmp"}
        self.transfers = LongTransfers(self, rate)

    def handler(self, service):
        if re.match(r"^shell(,[^:]*)?:", service):
            return self.shell
        if service.startswith("exec:"):
            return self.execute
        if service == "sync:":
            return self.sync
        if service.startswith("reboot:"):
            return self.reboot
        if re.match(r"^tcpip:\d+$", service):
            return self.tcpip
        return None

    def shell(self, stream, service):
        options, command = service.split(":", 1)
        argv = shell_split(command)
        # The package table, when there is one, answers its commands before the scenario and its defaults.
        answer = ((self.packages and self.packages.answer(argv)) or self.scenario.answer("shell", command)
                  or self.transfers.shell(argv))
        status = int(answer.get("exit", 0))
        self.recorder.write(event="shell", service=service, command=command, argv=argv, exit=status,
                            at=stream.connection.local)
        stdout, stderr = answer.get("stdout", "").encode(), answer.get("stderr", "").encode()
        if "v2" not in options.split(",")[1:]:
            stream.write(stdout + stderr)
            return
        for packet_id, payload in ((SHELL_STDOUT, stdout), (SHELL_STDERR, stderr)):
            if payload:
                stream.write(struct.pack("<BI", packet_id, len(payload)) + payload)
        stream.write(struct.pack("<BI", SHELL_EXIT, 1) + bytes([status & 0xFF]))

    def execute(self, stream, service):
        command = service[len("exec:"):]
        argv = shell_split(command) or []
        if self.transfers.session(stream, argv):
            return
        size = install_size(argv)
        if size is None:
            answer = self.scenario.answer("exec", command)
            self.recorder.write(event="exec", service=service, command=command, argv=argv, at=stream.connection.local)
        else:
            data = stream.read_exact(size) or b""
            answer = self.scenario.answer("install", command)
            self.recorder.write(event="install", service=service, command=command, argv=argv, size=len(data),
                                sha256=hashlib.sha256(data).hexdigest(), complete=len(data) == size,
                                at=stream.connection.local)
        stream.write((answer.get("stdout", "") + answer.get("stderr", "")).encode())

    def reboot(self, stream, service):
        self.recorder.write(event="reboot", service=service, target=service[len("reboot:"):],
                            at=stream.connection.local)

    def tcpip(self, stream, service):
        """adbd's answer, after which the device listens on its Wi-Fi address at that port (already there when
        the answer arrives; adbd restarts first, which the host's retries of `adb connect` cover)."""
        port = int(service[len("tcpip:"):])
        listening = self.wifi.listen(port) if self.wifi else None
        self.recorder.write(event="tcpip", service=service, port=port, listening=listening,
                            at=stream.connection.local)
        stream.write(f"restarting in TCP mode port: {port}\n".encode())

    def sync(self, stream, service):
        # This adb asks STAT (not STA2/LST2, even with stat_v2 offered) before a push, then SEND; any other
        # request is answered FAIL.
        while (header := stream.read_exact(8)) is not None:
            request, length = struct.unpack("<4sI", header)
            if request == b"QUIT":
                return
            if request == b"SEND":
                self._receive_file(stream, stream.read_exact(length))
            elif request == b"STAT":
                path = (stream.read_exact(length) or b"").decode("utf-8", "replace")
                self.recorder.write(event="sync", request="STAT", path=path)
                mode, size = self._lookup(path)
                stream.write(b"STAT" + struct.pack("<III", mode, size, 0))
            else:
                stream.read_exact(length)
                message = f"unsupported sync request {request!r}".encode()
                stream.write(b"FAIL" + struct.pack("<I", len(message)) + message)

    def _lookup(self, path):
        trimmed = path.rstrip("/") or "/"
        if trimmed in self.directories:
            return S_IFDIR | 0o771, 4096
        if trimmed in self.files:
            return S_IFREG | 0o660, self.files[trimmed]
        return 0, 0

    def _receive_file(self, stream, target):
        path, _, mode = (target or b"").decode("utf-8", "replace").rpartition(",")
        data, mtime = bytearray(), None
        stream.paced = bool(self.transfers.rate)
        pace = self.transfers.pace()
        while (header := stream.read_exact(8)) is not None:
            request, length = struct.unpack("<4sI", header)
            if request == b"DATA":
                data += stream.read_exact(length) or b""
                self.files[path] = len(data)  # the device's copy grows as the data comes
                pace(len(data))
            elif request == b"DONE":
                mtime = length
                break
            else:
                break
        failure = self.scenario.answer("push", path).get("fail")
        self.recorder.write(event="push", path=path, mode=mode, size=len(data), mtime=mtime,
                            sha256=hashlib.sha256(data).hexdigest(), complete=mtime is not None,
                            failed=failure is not None, at=stream.connection.local)
        if failure is None:
            self.files[path] = len(data)
            stream.write(b"OKAY" + bytes(4))
        else:
            message = str(failure).encode()
            stream.write(b"FAIL" + struct.pack("<I", len(message)) + message)


class LongTransfers:
    """What long transfers need of the device: a push's pace (--rate), the shell's `stat -c %s PATH` and `rm -f PATH`
    on the device's files, and the install sessions of "install-multiple"."""

    def __init__(self, device, rate):
        self.device = device
        self.rate = rate
        self.sessions = {}
        self._ids = itertools.count(1001)
        self._lock = threading.Lock()

    def pace(self):
        """A function that sleeps until `done` bytes are due at the rate, from the moment it was made."""
        start = time.monotonic()
        def wait(done):
            if self.rate:
                time.sleep(max(0.0, start + done / self.rate - time.monotonic()))
        return wait

    def shell(self, argv):
        """The answer to a shell command about the device's files, or {} for any other."""
        files = self.device.files
        if argv and len(argv) == 4 and argv[:3] == ["stat", "-c", "%s"]:
            if argv[3] in files:
                return {"stdout": f"{files[argv[3]]}\n"}
            return {"exit": 1, "stderr": f"stat: '{argv[3]}': No such file or directory\n"}
        if argv and len(argv) == 3 and argv[:2] == ["rm", "-f"]:
            files.pop(argv[2], None)
            return {}
        return {}

    def session(self, stream, argv):
        """Answers install-create, install-write and install-commit/abandon of "cmd package" (or pm); false for any
        other command."""
        words = argv[2:] if argv[:2] == ["cmd", "package"] else argv[1:] if argv[:1] == ["pm"] else []
        if not words or words[0] not in ("install-create", "install-write", "install-commit", "install-abandon"):
            return False
        if words[0] == "install-create":
            with self._lock:
                number = next(self._ids)
                self.sessions[number] = []
            stream.write(f"Success: created install session [{number}]\n".encode())
        elif words[0] == "install-write":
            # install-write -S SIZE SESSION NAME -
            size, number, name = int(words[2]), int(words[3]), words[4]
            data = stream.read_exact(size) or b""
            self.sessions.setdefault(number, []).append(
                {"name": name, "size": len(data), "sha256": hashlib.sha256(data).hexdigest()})
            stream.write(f"Success: streamed {len(data)} bytes\n".encode())
        else:
            number = int(words[1])
            self.device.recorder.write(event="install-session", end=words[0][len("install-"):],
                                       apks=self.sessions.pop(number, []), at=stream.connection.local)
            stream.write(b"Success\n")
        return True


def install_size(argv):
    """The byte count of a streamed install ("cmd package install ... -S N" or "pm install ... -S N")."""
    is_install = argv[:3] == ["cmd", "package", "install"] or argv[:2] == ["pm", "install"]
    if not is_install or "-S" not in argv:
        return None
    index = argv.index("-S")
    return int(argv[index + 1]) if index + 1 < len(argv) and argv[index + 1].isdigit() else None


class Listeners:
    """Accepts the host's connections on each address the device listens on; all lead to the same device."""

    def __init__(self):
        self.device = None
        self._numbers = itertools.count(1)

    def accept(self, listener):
        while True:
            sock, _ = listener.accept()
            connection = Connection(self.device, sock, next(self._numbers))
            threading.Thread(target=connection.run, daemon=True).start()

    def start(self, listener):
        threading.Thread(target=self.accept, args=(listener,), daemon=True).start()


class WifiListener:
    """The device's Wi-Fi address and port, taken at start (without SO_REUSEADDR, so that no other socket holds
    them) and listened on from "tcpip:" on."""

    def __init__(self, listeners, address, port):
        self.listeners = listeners
        self.address = address
        self.port = port
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind((address, port))
        self.listening = False
        self._lock = threading.Lock()

    def listen(self, port):
        """The address listened on, or None when the port asked for is not the one taken."""
        if port != self.port:
            return None
        with self._lock:
            if not self.listening:
                self.sock.listen()
                self.listening = True
                self.listeners.start(self.sock)
        return f"{self.address}:{self.port}"


def serve(args):
    version = VERSION_MIN if args.checksums else VERSION_SKIP_CHECKSUM
    listeners = Listeners()
    wifi = None
    if args.wifi_address:
        try:
            wifi = WifiListener(listeners, args.wifi_address, args.wifi_port)
        except OSError as error:
            print(f"adbdevice: cannot take the Wi-Fi address {args.wifi_address}:{args.wifi_port}: {error}",
                  file=sys.stderr, flush=True)
            sys.exit(ADDRESS_TAKEN)
    packages = Packages(args.packages) if args.packages else None
    listeners.device = Device(Recorder(args.record), Scenario(args.scenario, args.wifi_address), version, wifi,
                              args.rate, packages)
    listener = socket.create_server(("127.0.0.1", args.port))
    port = listener.getsockname()[1]
    if args.port_file:
        with open(args.port_file + ".tmp", "w", encoding="utf-8") as file:
            file.write(f"{port}\n")
        os.replace(args.port_file + ".tmp", args.port_file)
    print(f"adbdevice: listening on 127.0.0.1:{port}", flush=True)
    listeners.accept(listener)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="TCP port on 127.0.0.1 (0: any free port)")
    parser.add_argument("--port-file", help="write the port listened on to this file once listening")
    parser.add_argument("--record", required=True, help="append one JSON line per request to this file")
    parser.add_argument("--scenario", help="JSON file of answers (see Scenario)")
    parser.add_argument("--wifi-address", help="the device's Wi-Fi address (a loopback one, e.g. 127.0.0.2)")
    parser.add_argument("--wifi-port", type=int, default=5555, help="the port that \"tcpip:\" opens there")
    parser.add_argument("--rate", type=int, default=0,
                        help="bytes a second the device takes a push's data at (0: as fast as it comes)")
    parser.add_argument("--packages", help="JSON file of the device's apps (adbapps.py), changed as they change")
    parser.add_argument("--checksums", action="store_true",
                        help="offer the first protocol version, so that every message carries a checked checksum")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        serve(args)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
