#!/usr/bin/env bash
# Runs inside xvfb-run (see run.sh). Usage: measure.sh ROOT RUNS OUT.jsonl
set -euo pipefail
root="$1"; runs="$2"; out="$3"
probe="$root/build/bench-tools/probe"
minimal="$root/build/bench-tools/minimal"
tarvex="$root/build/bench/src/tarvex"
fake="$root/build/bench/tests/fakeadb"
title="Tarvex | v2.7"

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/bin"
ln -s "$fake" "$work/bin/adb"; ln -s "$fake" "$work/bin/fastboot"
export FAKE_TOOLS_DIR="$work/tools"; mkdir -p "$FAKE_TOOLS_DIR"
# adb connect takes 5 s, so a worker is busy while the pointer moves over the panel.
cat > "$FAKE_TOOLS_DIR/scenario.json" <<'JSON'
{"rules": [{"program": "adb", "args": ["connect"], "prefix": true, "delay_ms": 5000},
           {"program": "adb", "args": ["devices"], "stdout": "List of devices attached\n\n"}]}
JSON

config() { # discord-rpc value
    printf '{\n    "Settings": {\n        "update-bypass": false,\n        "save-log": false,\n        "discord-rpc": %s,\n        "new-gui": true\n    },\n    "version": 2.7\n}' "$1" > "$work/cwd/config.json"
}
record() { # case program json
    python3 -c 'import json,sys; d=json.loads(sys.argv[3]); d.update(case=sys.argv[1], program=sys.argv[2]); print(json.dumps(d))' "$1" "$2" "$3" >> "$out"
}
in_cwd() { (cd "$work/cwd" && PATH="$work/bin:$PATH" "$@"); }

python3 "$root/bench/fakediscord.py" "$XDG_RUNTIME_DIR/discord-ipc-0" & discord=$!
sleep 0.3

for run in $(seq 1 "$runs"); do
    rm -rf "$work/cwd"; mkdir -p "$work/cwd"; config false
    record start minimal "$(in_cwd "$probe" Minimal 141414 150 480 0 - - 1 -- "$minimal")"
    record start minimal_text "$(in_cwd "$probe" MinimalText 141414 150 480 0 - - 1 -- "$minimal" --text)"
    record start tarvex "$(in_cwd "$probe" "$title" 141414 150 480 0 - - 1 -- "$tarvex")"
    record idle_off minimal "$(in_cwd "$probe" Minimal 141414 150 480 10 - - 0 -- "$minimal")"
    record idle_off tarvex "$(in_cwd "$probe" "$title" 141414 150 480 10 - - 0 -- "$tarvex")"
    record hover_idle tarvex "$(in_cwd "$probe" "$title" 141414 150 480 0 10,55,ff009b,30 - 0 -- "$tarvex")"
    record hover_worker tarvex "$(in_cwd "$probe" "$title" 141414 150 480 0 10,100,ff009b,30 \
        "150,55;230,18;t10.0.0.1;150,65" 0 -- "$tarvex")"
    config true
    record idle_on tarvex "$(in_cwd "$probe" "$title" 141414 150 480 10 - - 0 -- "$tarvex")"
    record exit_presence tarvex "$(in_cwd "$probe" "$title" 141414 150 480 4 - - 1 -- "$tarvex")"
    echo "run $run of $runs done" >&2
done
kill "$discord" 2>/dev/null || true
"$root/bench/callgrind.sh" "$root" "$work" >> "$out"
