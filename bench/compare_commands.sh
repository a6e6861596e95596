#!/usr/bin/env bash
# Each command against `stats`, side by side on one vault with places and
# sources: `validate`, `export` to GEDCOM and the family book of a person, on
# one core and on all cores (taskset), Release build, wall time and peak
# resident memory (/usr/bin/time -v).
#
#   bench/compare_commands.sh [persons=100000] [places=20000] [runs=3]
#                             [build-dir=build/release] [book-person=@I487@]
#
# @I487@ is the person with the most descendants in the generated 100,000-
# person vault (bench/report_bench prints it for any vault). The vault is
# generated once into $TMPDIR; the outputs go to a scratch folder beside it.
# The programs run alternately `runs` times; the fastest run of each counts
# (the machine may be shared), the median is shown beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/measure.sh
persons=${1:-100000}
places=${2:-20000}
runs=${3:-3}
build=${4:-build/release}
book=${5:-@I487@}
vault=${TMPDIR:-/tmp}/zr-bench-places-$persons-$places
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZR_TESTS=OFF -DZR_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target zarorederer-ode gen_vault >/dev/null
if [[ ! -f $vault/.complete ]]; then
  rm -rf "$vault"
  "$build/bench/gen_vault" "$vault" "$persons" "$places" >/dev/null
  touch "$vault/.complete"
fi
bin=$build/zarorederer-ode
"$bin" "$vault" stats >/dev/null 2>&1  # warm the page cache

names=(stats validate export book)
command_of() {
  case $1 in
    stats) echo "$vault stats" ;;
    validate) echo "$vault validate" ;;
    export) echo "$vault export $out/tree.ged" ;;
    book) echo "$vault report book $book $out/book.pdf" ;;
  esac
}

all=$(( $(nproc) - 1 ))
printf '%-6s %-9s %14s %8s %9s\n' cores command "min/med s" "vs stats" "peak MB"
for cpus in 0 "0-$all"; do
  declare -A walls=() peaks=()
  for name in "${names[@]}"; do walls[$name]="" peaks[$name]=0; done
  for ((i = 0; i < runs; i++)); do
    for name in "${names[@]}"; do
      # shellcheck disable=SC2046
      read -r w m < <(measure "$cpus" "$bin" $(command_of "$name"))
      walls[$name]+="$w "
      (( m > peaks[$name] )) && peaks[$name]=$m
    done
  done
  n=$(cores_in "$cpus")
  read -r base _ < <(tr ' ' '\n' <<<"${walls[stats]}" | grep . | stat_of)
  for name in "${names[@]}"; do
    read -r lo med < <(tr ' ' '\n' <<<"${walls[$name]}" | grep . | stat_of)
    printf '%-6s %-9s %14s %+7.0f%% %9.0f\n' "$n" "$name" "$lo/$med" \
      "$(awk -v a="$lo" -v b="$base" 'BEGIN { print (a / b - 1) * 100 }')" "$((peaks[$name] / 1024))"
  done
done
pages=$(pdfinfo "$out/book.pdf" 2>/dev/null | sed -n 's/^Pages: *//p' || true)
echo "book of $book: ${pages:-?} pages, $(stat -c %s "$out/book.pdf") bytes"
