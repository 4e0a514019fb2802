#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds every libFuzzer target with clang and runs each
# for SECONDS (default 20) from a copy of its seed corpus. Exits non-zero when
# a target crashes. A longer hunt: bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CXX=clang++ ZORBIT_BUILD_TARGET=fuzz_all bash scripts/build.sh build/fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZORBIT_FUZZ=ON
status=0
while IFS=$'\t' read -r target corpus; do
  [ -n "$target" ] || continue
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "== fuzzing $(basename "$target") for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len=70000 -rss_limit_mb=2048 \
        -print_final_stats=0 -artifact_prefix="build/fuzz/" "$work" >"$work.log" 2>&1; then
    echo "FUZZ FAILURE in $(basename "$target"):"
    tail -50 "$work.log"
    status=1
  fi
  rm -rf "$work" "$work.log"
done < build/fuzz/fuzzers.tsv
exit $status
