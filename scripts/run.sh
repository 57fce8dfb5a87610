#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_BUILD_TESTS=OFF \
      -DOMBREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

if [ ! -x "$build/ombrel/ombrel" ]; then
    echo "The program is not built yet; the library and the tools are in $build."
    exit 0
fi
exec "$build/ombrel/ombrel" "$@"
