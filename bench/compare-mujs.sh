#!/bin/sh
# Times every bench/scripts/*.js (or the scripts named after the build
# directory) under this engine's command-line host and under Debian's mujs with
# hyperfine, and prints one table row per script: mean times and their ratio.
#
#   bench/compare-mujs.sh BUILD_DIR [SCRIPT.js ...]
#
# BUILD_DIR is an optimised build tree. The script is run by `zeljs FILE.js`
# when that host can run scripts, else by `zeljs_script_bench --run FILE.js`
# (configure with -DZELJS_BUILD_BENCH=ON for that). Both print nothing.
# Environment: RUNS (default 5) runs per command after one warm-up run.
set -eu

usage() {
    echo "usage: $0 BUILD_DIR [SCRIPT.js ...]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-5}

for tool in hyperfine mujs; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Which of our hosts runs a script: the command-line host if it runs this probe
# to its end, otherwise the benchmark binary's --run mode.
echo 'var probe = 1;' > "$work/probe.js"
if [ -x "$build/tools/zeljs" ] && "$build/tools/zeljs" "$work/probe.js" >/dev/null 2>&1; then
    ours="$build/tools/zeljs"
elif [ -x "$build/bench/zeljs_script_bench" ]; then
    ours="$build/bench/zeljs_script_bench --run"
else
    echo "$0: neither $build/tools/zeljs nor $build/bench/zeljs_script_bench can run a script" >&2
    exit 2
fi

if [ $# -eq 0 ]; then
    set -- "$here"/scripts/*.js
fi

# The mean of hyperfine's CSV export (command,mean,...) in milliseconds.
mean_ms() {
    awk -F, 'NR == 2 { printf "%.1f", $2 * 1000 }' "$1"
}

echo "zeljs: $ours"
echo "mujs:  $(command -v mujs)"
printf '%-16s %12s %12s %10s\n' script "zeljs (ms)" "mujs (ms)" "zeljs/mujs"
for script in "$@"; do
    name=$(basename "$script" .js)
    status=ok
    for engine in ours mujs; do
        if [ "$engine" = ours ]; then command="$ours $script"; else command="mujs $script"; fi
        # A script that fails under an engine gets no time for it.
        if ! $command >/dev/null 2>&1; then
            echo "$name: failed under $engine ($command)" >&2
            status=failed
            continue
        fi
        hyperfine -N --style none --warmup 1 --runs "$runs" --export-csv "$work/$engine.csv" "$command" >/dev/null 2>&1
    done
    if [ "$status" != ok ]; then
        printf '%-16s %12s %12s %10s\n' "$name" - - failed
        continue
    fi
    zeljs_ms=$(mean_ms "$work/ours.csv")
    mujs_ms=$(mean_ms "$work/mujs.csv")
    ratio=$(awk -v a="$zeljs_ms" -v b="$mujs_ms" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-16s %12s %12s %10s\n' "$name" "$zeljs_ms" "$mujs_ms" "$ratio"
    rm -f "$work/ours.csv" "$work/mujs.csv"
done
