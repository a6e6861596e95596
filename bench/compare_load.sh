#!/usr/bin/env bash
# Whole-process load against the floor, side by side on one vault:
# `zarorederer-ode <vault> stats` and `load_floor <vault>` (walk, read and
# libyaml events of every front matter), on 1, 2 and all cores (taskset),
# Release build, wall time and peak resident memory (/usr/bin/time -v).
#
#   bench/compare_load.sh [persons=100000] [runs=5] [build-dir=build/release] [baseline]
#
# `baseline`, another build's zarorederer-ode, runs `stats` too, alternately
# with this build's, and its time and peak memory are shown beside, with
# this build's as a ratio of them.
#
# The vault is generated once into $TMPDIR. Each configuration runs the two
# programs alternately `runs` times; the fastest run of each counts (the
# machine may be shared), the median is shown beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/measure.sh
persons=${1:-100000}
runs=${2:-5}
build=${3:-build/release}
baseline=${4:-}
vault=${TMPDIR:-/tmp}/zr-bench-vault-$persons

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZR_TESTS=OFF -DZR_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target zarorederer-ode load_floor gen_vault >/dev/null
if [[ ! -f $vault/.complete ]]; then
  rm -rf "$vault"
  "$build/bench/gen_vault" "$vault" "$persons" >/dev/null
  touch "$vault/.complete"
fi
# Warm the page cache: both programs read every note.
"$build/bench/load_floor" "$vault" >/dev/null

all=$(( $(nproc) - 1 ))
printf '%-6s %16s %16s %7s %12s %10s' cores "stats min/med s" "floor min/med s" ratio "peak MB" "B/person"
[[ -n $baseline ]] && printf ' %16s %12s %10s %10s' "base min/med s" "base MB" "time/base" "peak/base"
printf '\n'
for cpus in 0 0-1 "0-$all"; do
  stats=() floor=() base=() rss=0 base_rss=0
  for ((i = 0; i < runs; i++)); do
    read -r w m < <(measure "$cpus" "$build/zarorederer-ode" "$vault" stats)
    stats+=("$w")
    (( m > rss )) && rss=$m
    if [[ -n $baseline ]]; then
      read -r w m < <(measure "$cpus" "$baseline" "$vault" stats)
      base+=("$w")
      (( m > base_rss )) && base_rss=$m
    fi
    read -r w _ < <(measure "$cpus" "$build/bench/load_floor" "$vault")
    floor+=("$w")
  done
  read -r smin smed < <(printf '%s\n' "${stats[@]}" | stat_of)
  read -r fmin fmed < <(printf '%s\n' "${floor[@]}" | stat_of)
  n=$(cores_in "$cpus")
  printf '%-6s %16s %16s %7.2f %12.0f %10.0f' "$n" "$smin/$smed" "$fmin/$fmed" \
    "$(awk -v s="$smin" -v f="$fmin" 'BEGIN { print s / f }')" "$((rss / 1024))" \
    "$(awk -v r="$rss" -v p="$persons" 'BEGIN { print r * 1024 / p }')"
  if [[ -n $baseline ]]; then
    read -r bmin bmed < <(printf '%s\n' "${base[@]}" | stat_of)
    printf ' %16s %12.0f %10.3f %10.3f' "$bmin/$bmed" "$((base_rss / 1024))" \
      "$(awk -v s="$smin" -v b="$bmin" 'BEGIN { print s / b }')" \
      "$(awk -v r="$rss" -v b="$base_rss" 'BEGIN { print r / b }')"
  fi
  printf '\n'
done
