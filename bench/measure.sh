# Shared by the bench/compare_*.sh scripts (sourced): one whole-process run
# under /usr/bin/time, and the fastest and median of a list of times.

# Runs a command on the given cores (taskset list) and prints
# "wall-seconds peak-kilobytes". Exit codes 0 and 1 count as runs (validate
# ends with 1 when the vault holds errors); any other stops the script.
measure() {
  local cpus=$1
  shift
  local report rc=0
  report=$(mktemp)
  /usr/bin/time -v -o "$report" taskset -c "$cpus" "$@" >/dev/null 2>&1 || rc=$?
  local text
  text=$(<"$report")
  rm -f "$report"
  if ((rc > 1)); then
    echo "failed ($rc): $*" >&2
    exit 1
  fi
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$text" |
         awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$text")
  echo "$wall $rss"
}

# Reads numbers, one a line; prints "fastest median" with two decimals.
stat_of() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f %.2f\n", v[1], v[int((NR + 1) / 2)] }'; }

# The number of cores in a taskset list of the form "N" or "A-B".
cores_in() { awk -v c="$1" 'BEGIN { split(c, a, "-"); print (a[2] == "" ? 1 : a[2] - a[1] + 1) }'; }
