#!/usr/bin/env bash
# Lays out the C++ sources with clang-format 14 by .clang-format:
#   scripts/format.sh          rewrites every file that strays from it
#   scripts/format.sh --check  changes nothing; lists the files that stray, fails if any
# The generated Unicode tables are left as their generators write them.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "clang-format-14 is missing: apt-get install clang-format-14" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' |
  grep -v -x -e core/text/lower_table.cpp -e core/config/alnum_table.cpp)
case "${1:-}" in
  "") printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i --style=file ;;
  --check)
    # One file a process: each prints at most its own name.
    stray=$(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$(nproc)" -I{} sh -c '"$0" --style=file "$1" | cmp -s - "$1" || echo "$1"' "$format" {} |
      sort)
    if [ -n "$stray" ]; then
      echo "not laid out by .clang-format (scripts/format.sh fixes them):"
      echo "$stray"
      exit 1
    fi
    ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
