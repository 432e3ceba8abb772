#!/usr/bin/env python3
"""Reads one callgrind dump and prints a JSON line: the program's instructions to that dump, and the
instructions and calls of fontconfig's fallback-font search (QFontconfigDatabase::fallbacksForFamily).
Usage: callgrindcount.py NAME callgrind.out.N"""
import json
import re
import subprocess
import sys

name, path = sys.argv[1], sys.argv[2]
total = 0
with open(path, errors="replace") as dump:
    for line in dump:
        if line.startswith("summary:") or line.startswith("totals:"):
            total = int(line.split()[1])
tree = subprocess.run(["callgrind_annotate", "--tree=caller", "--inclusive=yes", "--threshold=100", path],
                      capture_output=True, text=True, check=True).stdout
searches = search_ir = 0
block = []
for line in tree.splitlines() + [""]:
    if line.strip():
        block.append(line)
        continue
    if any(re.search(r"\*\s+\S*QFontconfigDatabase::fallbacksForFamily", l) for l in block):
        for l in block:
            caller = re.search(r"^\s*([\d,]+) .*<.*\((\d+)x\)", l)
            if caller:
                searches += int(caller.group(2))
            own = re.search(r"^\s*([\d,]+) .*\*\s+\S*QFontconfigDatabase::fallbacksForFamily", l)
            if own:
                search_ir = int(own.group(1).replace(",", ""))
    block = []
print(json.dumps({"case": "callgrind", "program": name, "instructions": total, "fallback_searches": searches,
                  "fallback_instructions": search_ir}))
