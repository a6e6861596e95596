#!/usr/bin/env bash
# Configures one of the two builds and prints its folder:
#   scripts/configure.sh release   build/release: what ships (mimalloc, -O3), tests and benchmarks
#   scripts/configure.sh asan      build/asan: Debug, AddressSanitizer + UndefinedBehaviorSanitizer
# Both with warnings as errors; through ccache when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  release) build=build/release options=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) build=build/asan options=(-DCMAKE_BUILD_TYPE=Debug -DZR_SANITIZE=ON) ;;
  *) echo "usage: scripts/configure.sh release|asan" >&2; exit 2 ;;
esac
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" "${options[@]}" >/dev/null
echo "$build"
