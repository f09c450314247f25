#!/usr/bin/env bash
# Lists the functions of the production code (Tolva/, Project/, StandIn/; not
# Tests/, Bench/ or Tools/) longer than N lines, longest first, and prints how
# many there are. A function's length is the count of lines below the line of
# its name down to its closing brace, as universal-ctags reports both lines.
# Usage: scripts/long_functions.sh [N] [folder...]   (N defaults to 100)
set -euo pipefail
cd "$(dirname "$0")/.."
limit=${1:-100}
[ $# -gt 0 ] && shift
roots=("$@")
[ ${#roots[@]} -gt 0 ] || roots=(Tolva Project StandIn)
if ! command -v ctags-universal >/dev/null 2>&1 && ! ctags --version 2>/dev/null | grep -q Universal; then
    bash scripts/setup.sh universal-ctags >/dev/null
fi
ctags_bin=$(command -v ctags-universal || command -v ctags)
# Kind f is a function definition (prototypes are kind p and are not listed).
"$ctags_bin" -R -f - --languages=C++ --langmap=C++:+.h --kinds-C++=f --fields=+ne --extras=-F "${roots[@]}" |
awk -F'\t' -v limit="$limit" '
{
    line = 0; end = 0; scope = ""
    for (i = 4; i <= NF; ++i) {
        if ($i ~ /^line:/) line = substr($i, 6)
        else if ($i ~ /^end:/) end = substr($i, 5)
        else if ($i ~ /^(class|struct|namespace|union):/) { scope = $i; sub(/^[a-z]+:/, "", scope) }
    }
    if (line == 0 || end == 0) next
    n = end - line
    if (n <= limit) next
    name = $1
    # Anonymous namespaces read as __anonXXXX: leave them out of the name.
    gsub(/::__anon[0-9a-f]+/, "", scope); gsub(/^__anon[0-9a-f]+(::)?/, "", scope)
    if (scope != "") name = scope "::" name
    printf "%5d  %s  %s:%d\n", n, name, $2, line
}' | sort -k1,1nr -k3 | awk -v limit="$limit" '{ print } END { printf "%d functions over %d lines\n", NR, limit }'
