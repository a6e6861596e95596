#!/usr/bin/env bash
# Sets up, builds the program and runs `stats` on the sample vault.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZR_TESTS=OFF -DZR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zarorederer-ode
"$build/zarorederer-ode" examples/vault stats
