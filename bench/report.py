#!/usr/bin/env python3
"""Turns the probe's JSON lines into the benchmark table. Usage: report.py RESULTS.jsonl RUNS CORES"""
import datetime
import json
import statistics
import sys

rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
runs, cores = sys.argv[2], sys.argv[3]


def median(case, program, key):
    values = [r[key] for r in rows if r["case"] == case and r["program"] == program and r.get(key, -1) >= 0]
    return statistics.median(values) if values else float("nan")


def line(name, minimal, tarvex, unit, target, digits=1):
    ratio = tarvex / minimal if minimal and minimal == minimal and minimal > 0 else float("nan")
    m = "—" if minimal != minimal else f"{minimal:.{digits}f} {unit}"
    r = "—" if ratio != ratio else f"{ratio:.2f}×"
    return f"| {name} | {m} | {tarvex:.{digits}f} {unit} | {r} | {target} |"


if any(r["case"] == "start" for r in rows):
    print(f"# Benchmark results\n\n{datetime.date.today()} — {cores} cores, Xvfb, Release build, medians of {runs} runs "
          "(bench/run.sh). Minimal = an empty 300×500 Qt window of the same colour; the second first-paint row compares "
          "with the same window showing one Japanese label.\n")
    print("| measure | minimal Qt window | Tarvex (new front-end) | ratio | target |")
    print("|---|---|---|---|---|")
    print(line("exec → window mapped", median("start", "minimal", "map_ms"), median("start", "tarvex", "map_ms"), "ms", ""))
    print(line("exec → first paint", median("start", "minimal", "paint_ms"), median("start", "tarvex", "paint_ms"), "ms",
               "≤ 1.2×"))
    print(line("exec → first paint, vs. a window with one Japanese label", median("start", "minimal_text", "paint_ms"),
               median("start", "tarvex", "paint_ms"), "ms", ""))
    print(line("peak memory", median("start", "minimal", "maxrss_kb") / 1024, median("start", "tarvex", "maxrss_kb") / 1024,
               "MiB", "≤ 1.4×"))
    print(line("CPU idle 10 s, presence off", median("idle_off", "minimal", "idle_cpu_ms"),
               median("idle_off", "tarvex", "idle_cpu_ms"), "ms", "< 1 ms", 3))
    print(line("CPU idle 10 s, presence on", float("nan"), median("idle_on", "tarvex", "idle_cpu_ms"), "ms", "", 3))
    print(line("hover repaint p99, idle", float("nan"), median("hover_idle", "tarvex", "hover_p99_ms"), "ms", ""))
    print(line("hover repaint p99, worker running 5 s command", float("nan"),
               median("hover_worker", "tarvex", "hover_p99_ms"), "ms", "< 16 ms"))
    print(line("close → process end (no presence)", median("start", "minimal", "exit_ms"), median("start", "tarvex", "exit_ms"),
               "ms", ""))
    print(line("close → process end, presence publishing", float("nan"), median("exit_presence", "tarvex", "exit_ms"), "ms",
               "< 150 ms"))

counts = {r["program"]: r for r in rows if r["case"] == "callgrind"}
if "cjklabel" in counts:
    reference = counts["cjklabel"]["instructions"]
    print("\nInstructions from exec to the first painted frame (valgrind --tool=callgrind, dumped when the first "
          "`QWidgetRepaintManager::flush()` returns; bench/callgrind.sh). Counts repeat to a few thousand "
          "instructions from run to run. The reference is the floor for a window that shows Japanese: the minimal "
          "window with its one label \"Androidに接続\" in Noto Sans CJK JP alone, font merging off (bench/cjklabel.cpp).\n")
    print("| program | instructions | ratio to the reference | target | fallback-font searches "
          "(fontconfig, `fallbacksForFamily`) |")
    print("|---|---|---|---|---|")
    for program, label, target in (("cjklabel", "reference: one label, Noto Sans CJK JP alone", ""),
                                   ("minimal_text", "one label in the default font (minimal --text)", ""),
                                   ("tarvex", "Tarvex, new front-end", "≤ 1.10×"),
                                   ("tarvex_classic", "Tarvex, classic front-end", "≤ 1.40×")):
        if program in counts:
            c = counts[program]
            print(f"| {label} | {c['instructions'] / 1e6:.1f} M | {c['instructions'] / reference:.2f}× | {target} | "
                  f"{c['fallback_searches']} ({c['fallback_instructions'] / 1e6:.1f} M) |")
