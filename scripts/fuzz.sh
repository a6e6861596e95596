#!/usr/bin/env bash
# Fuzzes the person front-matter reader (YAML layer included) with libFuzzer
# for a bounded time: scripts/fuzz.sh [seconds] (default 300).
# A separate clang build with -fsanitize=fuzzer,address,undefined; installs the
# compiler with apt-get when it is missing. Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
scripts/setup.sh  # libyaml and pkg-config, as for the main build

# libstdc++'s <expected> needs a clang that defines C++20 concepts in full (19).
cxx=""
for c in clang++-19 clang++; do
  if command -v "$c" >/dev/null && echo '#include <expected>
int main(){std::expected<int,int> e{1}; return *e - 1;}' | "$c" -std=c++23 -x c++ - -o /dev/null 2>/dev/null; then
    cxx="$c"
    break
  fi
done
if [ -z "$cxx" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing clang-19 libclang-rt-19-dev" >&2
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends clang-19 libclang-rt-19-dev libyaml-dev
  cxx=clang++-19
fi

out=fuzz-out
mkdir -p "$out/corpus"
# The YAML layer, the person front matter and the white-space rules they use.
sources=(core/yaml/*.cpp core/person/frontmatter.cpp core/person/entries_lenient.cpp
         core/person/entries_strict.cpp fuzz/person_frontmatter_fuzz.cpp)
for f in core/text/text.cpp core/text/lower_table.cpp core/text/utf8.cpp; do
  if [ -f "$f" ]; then sources+=("$f"); fi
done
"$cxx" -std=c++23 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Icore "${sources[@]}" $(pkg-config --cflags --libs yaml-0.1) -o "$out/person_frontmatter_fuzz"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No crash, no leak, no hang (10 s per input), memory bounded (2 GB).
"$out/person_frontmatter_fuzz" "$out/corpus" fuzz/corpus \
  -dict=fuzz/yaml.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=16384 -print_final_stats=1 -artifact_prefix="$out/" > "$out/fuzz.log" 2>&1 || status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|SUMMARY|^artifact' "$out/fuzz.log" || true
echo "full log: $out/fuzz.log" >&2
exit "${status:-0}"
