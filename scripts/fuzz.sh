#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds every libFuzzer target with clang and runs each
# for SECONDS (default 20) from a copy of its seed corpus, ZORBIT_FUZZ_JOBS
# (default 2) targets at a time. Exits non-zero when a target crashes. A
# longer hunt: bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
parallel=${ZORBIT_FUZZ_JOBS:-2}
CXX=clang++ ZORBIT_BUILD_TARGET=fuzz_all bash scripts/build.sh build/fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZORBIT_FUZZ=ON

failures=$(mktemp -d)
trap 'rm -rf "$failures"' EXIT

# fuzz_one TARGET CORPUS: one run; its report is printed in one piece when
# it ends, so the reports of targets running side by side do not mix. A
# failure leaves a mark in $failures.
fuzz_one() {
  local target=$1 corpus=$2 name work
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  if "$target" -max_total_time="$seconds" -max_len=70000 -rss_limit_mb=2048 \
       -print_final_stats=0 -artifact_prefix="build/fuzz/" "$work" >"$work.log" 2>&1; then
    echo "== fuzzed $name for ${seconds}s"
    rm -rf "$work" "$work.log"
  else
    { echo "FUZZ FAILURE in $name:"; tail -50 "$work.log"; }
    touch "$failures/$name"
    rm -rf "$work" "$work.log"
  fi
}

while IFS=$'\t' read -r target corpus; do
  [ -n "$target" ] || continue
  while (( $(jobs -rp | wc -l) >= parallel )); do
    wait -n || true
  done
  fuzz_one "$target" "$corpus" &
done < build/fuzz/fuzzers.tsv
wait
[ -z "$(ls -A "$failures")" ]
