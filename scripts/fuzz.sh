#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer for a bounded time:
#   scripts/fuzz.sh [seconds per target] [target...]
# Targets (fuzz/CMakeLists.txt): person_frontmatter_fuzz (the front matter of a
# person note, YAML layer included), toml_files_fuzz (calendar.toml,
# counters.toml, config.toml) and places_json_fuzz (places.json and the JSON
# check of downloaded map packs). Default: 300 seconds, all three targets.
# A separate CMake build (build/fuzz) with clang-19, -fsanitize=fuzzer-no-link
# on the code and address,undefined; installs the compiler with apt-get when it
# is missing. Not part of the test command. Each run's log, new corpus entries
# and any crashing input go to fuzz-out/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=(person_frontmatter_fuzz toml_files_fuzz places_json_fuzz); fi
scripts/setup.sh  # the libraries, as for the main build

# libstdc++'s <expected> needs a clang that defines C++20 concepts in full (19).
if ! command -v clang++-19 >/dev/null || [ ! -d /usr/lib/llvm-19/lib/clang/19/lib/linux ] ||
   ! ls /usr/lib/llvm-19/lib/clang/19/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing clang-19 libclang-rt-19-dev" >&2
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends clang-19 libclang-rt-19-dev
fi

build=build/fuzz
# Warnings are the main build's business (gcc); clang's own set would only stop this one.
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_FUZZ=ON -DZR_SANITIZE=ON -DZR_WERROR=OFF \
  -DZR_TESTS=OFF -DZR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  out="fuzz-out/$name"
  mkdir -p "$out/corpus"
  case "$name" in
    person_frontmatter) dict=fuzz/yaml.dict ;;
    places_json) dict=fuzz/json.dict ;;
    *) dict=fuzz/toml.dict ;;
  esac
  echo "== $target: $seconds s" >&2
  # No crash, no leak, no hang (10 s per input), memory bounded (2 GB).
  "$build/fuzz/$target" "$out/corpus" "fuzz/corpus/$name" \
    -dict="$dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$out/" > "$out/fuzz.log" 2>&1 || status=$?
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|Slowest unit|ERROR|SUMMARY|^artifact' "$out/fuzz.log" || true
  # The slowest input of the corpus, each run once more on its own.
  find "$out/corpus" "fuzz/corpus/$name" -type f -print0 |
    xargs -0 -n 500 "$build/fuzz/$target" 2>&1 | grep '^Executed' | sort -n -k4 | tail -1 || true
  echo "full log: $out/fuzz.log" >&2
done
exit "$status"
