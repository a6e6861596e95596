#!/usr/bin/env bash
# Sets up, then builds every target (warnings as errors) and runs every test
# twice: in the sanitizer build (ASan + UBSan) and in the Release build that
# ships, as scripts/run-example.sh configures it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for config in asan release; do
  build=$(scripts/configure.sh "$config")
  echo "== $config: $build" >&2
  cmake --build "$build" -j "$(nproc)"
  if [ "$config" = asan ]; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  else
    unset ASAN_OPTIONS UBSAN_OPTIONS
  fi
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
done
