#!/usr/bin/env python3
"""A 200 MB push through the program against plain `adb push` of the same file to the same device stand-in, side by
side: runs alternate (adb, program, adb, program, ...) in one session of one adb server, and the medians are
compared. The program's push is its send-a-file worker (tools/pushbench): the same command, run by the process
runner, with its progress looked at about twice a second from the first second (each look one "adb shell stat").

    bench/push.py PUSHBENCH RUNS RESULTS.md
"""

import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from e2esupport import AdbServer, StandIn  # noqa: E402

SIZE = 200 * 1000 * 1000
BEGIN, END = "<!-- push benchmark -->", "<!-- /push benchmark -->"


def timed(command, env):
    start = time.monotonic()
    result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    seconds = time.monotonic() - start
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed: {result.stdout} {result.stderr}")
    return seconds, result.stdout


def main():
    pushbench, runs, results = sys.argv[1], int(sys.argv[2]), Path(sys.argv[3])
    load = [os.getloadavg()[0]]
    with tempfile.TemporaryDirectory(prefix="tarvex-push-") as root:
        server = AdbServer(root).start()
        device = StandIn(root).start()
        try:
            server.adb("connect", device.address)
            path = Path(root) / "video.bin"
            with open(path, "wb") as file:
                for _ in range(SIZE // (1 << 20)):
                    file.write(os.urandom(1 << 20))
                file.write(os.urandom(SIZE % (1 << 20)))
            plain, program, updates = [], [], []
            timed(["adb", "-s", device.address, "push", str(path), "/sdcard/"], server.env)  # warm the caches
            for _ in range(runs):
                plain.append(timed(["adb", "-s", device.address, "push", str(path), "/sdcard/"], server.env)[0])
                seconds, out = timed([pushbench, device.address, str(path)], server.env)
                answer = json.loads(out)
                if not answer["ok"]:
                    raise RuntimeError("the program's push failed")
                program.append(seconds)
                updates.append(answer["updates"])
            load.append(os.getloadavg()[0])
            complete = [p["complete"] and p["size"] == SIZE for p in device.records("push")]
            if not all(complete):
                raise RuntimeError("a push did not arrive whole")
        finally:
            device.stop()
            server.stop()
    ratio = statistics.median(program) / statistics.median(plain)
    table = "\n".join([
        BEGIN,
        f"## Send-a-file: a 200 MB push ({time.strftime('%Y-%m-%d')}, bench/push.sh, {runs} runs each)",
        "",
        "The same 200 MB file pushed to the same device stand-in (tests/e2e/adbdevice.py, no rate limit) through Debian's "
        "adb 29, alternating in one run: plain `adb push`, then the program's send-a-file worker (tools/pushbench: the "
        "same command through the process runner, its progress looked at about twice a second from the first second, "
        "each look one `adb shell stat`). Times are from process start to process end.",
        "",
        "| measure | plain adb push | through the program | ratio | target |",
        "|---|---|---|---|---|",
        f"| median time | {statistics.median(plain):.2f} s | {statistics.median(program):.2f} s | {ratio:.3f}× | ≤ 1.03× |",
        f"| fastest | {min(plain):.2f} s | {min(program):.2f} s | {min(program) / min(plain):.3f}× | |",
        f"| progress updates a push (median) | — | {statistics.median(updates):.0f} | | |",
        "",
        "Runs (s): plain " + ", ".join(f"{s:.2f}" for s in plain) + "; program " +
        ", ".join(f"{s:.2f}" for s in program) + f". Load average at the start and the end: {load[0]:.1f}, "
        f"{load[1]:.1f} on {os.cpu_count()} cores (other work shares them: single runs vary far more than the "
        "medians).",
        END,
    ])
    print(table)
    text = results.read_text(encoding="utf-8") if results.exists() else "# Benchmark results\n"
    if BEGIN in text:
        text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: table, text, flags=re.S)
    else:
        text = text.rstrip("\n") + "\n\n" + table + "\n"
    results.write_text(text, encoding="utf-8")
    return 0 if ratio <= 1.03 else 1


if __name__ == "__main__":
    sys.exit(main())
