#!/usr/bin/env bash
# Sets up, builds the program and runs `stats` on the sample vault.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=$(scripts/configure.sh release)
cmake --build "$build" -j "$(nproc)" --target zarorederer-ode
"$build/zarorederer-ode" examples/vault stats
