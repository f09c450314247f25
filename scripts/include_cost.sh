#!/usr/bin/env bash
# What the includes cost a build: the preprocessed bytes of every compile of
# a configured and built tree, summed per target, and the project headers
# most translation units include, each with the bytes it adds on its own and
# the standard headers it pulls in (directly or through other project
# headers).
#
#   scripts/include_cost.sh [build-folder] [N]   (build/test and 25 unless told)
#   JOBS=n                                       parallel preprocessors (4)
#
# The tree must have been built (the counts come from ninja's dependency
# records; a unity batch is one translation unit). Preprocessing uses each
# compile's own command line; a header's own cost is measured with the
# engine's flags in a file that includes only that header.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test}"
top="${2:-25}"
jobs="${JOBS:-4}"
src="$(pwd)"
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json (configure and build first)" >&2; exit 1; }
work="$(mktemp -d /tmp/include_cost.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Objects ninja built (so compiles outside the default build are left out).
ninja -C "$build" -t deps >"$work/deps.txt"
grep -E '^[^ ].*: #deps' "$work/deps.txt" | sed 's/: #deps.*//' >"$work/built.txt"

[ -n "${HEADERS_ONLY:-}" ] || python3 - "$build" "$work" "$jobs" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
build, work, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
built = set(open(os.path.join(work, "built.txt")).read().split())
units = []
for e in json.load(open(os.path.join(build, "compile_commands.json"))):
    args = shlex.split(e["command"])
    out = args[args.index("-o") + 1]
    if out not in built:
        continue
    i = args.index("-o")
    args = args[:i] + args[i + 2:]
    args = [a for a in args if a != "-c"] + ["-E", "-P", "-o", "-"]
    target = out.split(".dir/")[0].split("/")[-1]
    units.append((target, e["directory"], args))
def size(u):
    p = subprocess.run(u[2], cwd=u[1], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return u[0], len(p.stdout)
totals = {}
with ThreadPoolExecutor(jobs) as pool:
    for target, n in pool.map(size, units):
        t = totals.setdefault(target, [0, 0])
        t[0] += 1
        t[1] += n
print("== preprocessed bytes per target (translation units, MB)")
for target, (count, n) in sorted(totals.items(), key=lambda kv: -kv[1][1]):
    print(f"{count:5d} {n / 1e6:9.1f}  {target}")
print(f"{sum(c for c, _ in totals.values()):5d} {sum(n for _, n in totals.values()) / 1e6:9.1f}  all")
PY

# Translation units per project header.
awk -v src="$src/" '
  /: #deps/ { next }
  /^    / { p = $1; sub(/^(\.\.\/)+/, "", p); sub("^" src, "", p)
            if (p ~ /\.h$/ && p !~ /^\//) n[p]++ }
  END { for (p in n) print n[p], p }' "$work/deps.txt" | sort -rn >"$work/all.txt"
head -n "$top" "$work/all.txt" >"$work/top.txt"

flags="-DTOLVA_SANITIZED=1 -I$src -std=c++20 -fsanitize=address,undefined -O1"
echo "== most-included project headers (TUs, KB preprocessed alone, standard headers pulled in)"
while read -r count header; do
  echo "#include \"$header\"" >"$work/one.cpp"
  kb=$(g++ $flags -E -P "$work/one.cpp" 2>/dev/null | wc -c | awk '{ printf "%.0f", $1 / 1024 }')
  std=$(g++ $flags -E -H "$work/one.cpp" 2>&1 >/dev/null | awk -v s="$src/" '
    /^\.+ / { d = length($1); parent[d] = $2
      if (d > 1 && index(parent[d - 1], s) == 1 && $2 ~ /\/c\+\+\/[0-9]+\/[a-z_]+$/) {
        h = $2; sub(/.*\//, "", h); seen[h] = 1 } }
    END { for (h in seen) printf "<%s> ", h }')
  printf "%5d %7s  %-66s %s\n" "$count" "$kb" "$header" "$std"
done <"$work/top.txt"
