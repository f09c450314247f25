#!/usr/bin/env bash
# Checks that every source file includes what it uses. The unity builds hide
# a missing include (a neighbour in the batch may include it first), so this
# configures a tree without unity batches (build/nounity unless told) and runs
# each of its compiles with -fsyntax-only; test sources keep the tests' shared
# header (GoogleTest and the standard headers in TOLVA_TEST_PCH_HEADERS).
# Prints each file that does not compile on its own with its first errors.
#
#   scripts/include_check.sh [folder] [pattern]   only files whose path matches the pattern
#   JOBS=n                                         parallel compiles (6)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/nounity}"
pattern="${2:-}"
jobs="${JOBS:-6}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVA_UNITY=OFF >/dev/null
python3 - "$build" "$pattern" "$jobs" <<'PY'
import json, os, re, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
build, pattern, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
units = []
for e in json.load(open(os.path.join(build, "compile_commands.json"))):
    if pattern and not re.search(pattern, e["file"]):
        continue
    args = shlex.split(e["command"])
    i = args.index("-o")
    args = args[:i] + args[i + 2:]
    # Without the precompiled header built, -include reads its text.
    args = [a for a in args if a not in ("-c", "-Winvalid-pch")] + ["-fsyntax-only"]
    units.append((e["file"], e["directory"], args))
def check(u):
    p = subprocess.run(u[2], cwd=u[1], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    errors = [l for l in p.stderr.splitlines() if "error" in l][:3]
    return u[0], p.returncode, errors
failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for name, rc, errors in pool.map(check, units):
        if rc:
            failed += 1
            print(os.path.relpath(name))
            for l in errors:
                print("    " + l)
print(f"{len(units)} files checked, {failed} do not compile on their own")
sys.exit(1 if failed else 0)
PY
