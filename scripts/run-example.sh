#!/usr/bin/env bash
# Builds the engine and the zeljs tool, then checks a script with it: the
# bundled examples/hello.js, or the files given as arguments.
#   ./scripts/run-example.sh [FILE...]
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZELJS_EXAMPLE_BUILD_DIR:-$repo/build-example}

"$repo/scripts/install-packages.sh" cmake ninja-build g++
cmake -S "$repo" -B "$build" -G Ninja --log-level=WARNING \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELJS_BUILD_TESTS=OFF
cmake --build "$build" --target zeljs -j "$(nproc)"

if [ $# -eq 0 ]; then
    cd "$repo"
    set -- examples/hello.js
fi
status=0
for file in "$@"; do
    "$build/tools/zeljs" check "$file" || status=$?
done
exit "$status"
