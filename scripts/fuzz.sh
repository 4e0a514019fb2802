#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds every libFuzzer target with clang and runs each
# for SECONDS (default 10) from a copy of its seed corpus, ZORBIT_FUZZ_JOBS
# (default 2) targets at a time. Exits non-zero when a target crashes. A
# longer hunt: bash scripts/fuzz.sh 600
#
# fuzz.sh --campaign [SECONDS] [TARGET...]: a campaign. Each target (all, or
# the named ones) runs for SECONDS (default 900) from its corpus in the
# repository; the inputs it found that reach new code (libFuzzer's merge)
# are added to that corpus, so the next campaign starts from them. Crashing inputs are kept
# in build/fuzz/campaign/. The report (executions, coverage at the start and
# at the end, corpus sizes, findings per target) is printed as a table and
# kept in build/fuzz/campaign/report.md.
set -euo pipefail
cd "$(dirname "$0")/.."
campaign=false
if [ "${1:-}" = "--campaign" ]; then
  campaign=true
  shift
  seconds=${1:-900}
  [ $# -gt 0 ] && shift
else
  seconds=${1:-10}
  [ $# -gt 0 ] && shift
fi
only=("$@")
parallel=${ZORBIT_FUZZ_JOBS:-2}
CXX=clang++ ZORBIT_BUILD_TARGET=fuzz_all bash scripts/build.sh build/fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZORBIT_FUZZ=ON

failures=$(mktemp -d)
trap 'rm -rf "$failures"' EXIT
limits=(-max_len=70000 -rss_limit_mb=2048)

# fuzz_one TARGET CORPUS: one run; its report is printed in one piece when
# it ends, so the reports of targets running side by side do not mix. A
# failure leaves a mark in $failures.
fuzz_one() {
  local target=$1 corpus=$2 name work
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  if "$target" -max_total_time="$seconds" "${limits[@]}" \
       -print_final_stats=0 -artifact_prefix="build/fuzz/" "$work" >"$work.log" 2>&1; then
    echo "== fuzzed $name for ${seconds}s"
    rm -rf "$work" "$work.log"
  else
    { echo "FUZZ FAILURE in $name:"; tail -50 "$work.log"; }
    touch "$failures/$name"
    rm -rf "$work" "$work.log"
  fi
}

# campaign_one TARGET CORPUS: one target's campaign run. New inputs go to a
# working copy of the corpus; the minimised result replaces the corpus. One
# line of the report goes to $report_dir/NAME.row.
campaign_one() {
  local target=$1 corpus=$2 name out grown merged log status=0
  name=$(basename "$target")
  out=$report_dir/$name
  grown=$(mktemp -d)
  merged=$(mktemp -d)
  log=$out.log
  mkdir -p "$corpus" "$out-findings"
  cp -r "$corpus"/. "$grown"/
  local before_files
  before_files=$(find "$corpus" -type f | wc -l)
  "$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$out-findings/" "$grown" >"$log" 2>&1 || status=$?
  # Minimise what the run grew: libFuzzer's merge into a copy of the corpus
  # keeps only the new inputs that reach something the corpus does not, and
  # the corpus takes them only when the merge worked. The seeds stay as
  # they are (their names say what they try).
  cp -r "$corpus"/. "$merged"/
  if "$target" -merge=1 "${limits[@]}" "$merged" "$grown" >"$out.merge.log" 2>&1; then
    cp -r "$merged"/. "$corpus"/
  fi
  local execs cov_start cov_end findings after_files
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  cov_start=$(grep -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' | head -1)
  cov_end=$(grep -o ' cov: [0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  findings=$(find "$out-findings" -type f | wc -l)
  after_files=$(find "$corpus" -type f | wc -l)
  printf '| %s | %s | %s | %s | %s -> %s | %s |\n' "$name" "${execs:-?}" "${cov_start:-?}" "${cov_end:-?}" \
    "$before_files" "$after_files" "$findings$([ "$status" -ne 0 ] && echo " (exit $status)")" >"$out.row"
  [ "$findings" -eq 0 ] || touch "$failures/$name"
  echo "== campaign of $name ended: $(cat "$out.row")"
  rm -rf "$grown" "$merged"
}

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local t
  for t in "${only[@]}"; do [ "$t" = "$1" ] && return 0; done
  return 1
}

if $campaign; then
  report_dir=build/fuzz/campaign
  rm -rf "$report_dir"
  mkdir -p "$report_dir"
fi
ran=0
while IFS=$'\t' read -r target corpus; do
  [ -n "$target" ] || continue
  wanted "$(basename "$target")" || continue
  ran=$((ran + 1))
  while (( $(jobs -rp | wc -l) >= parallel )); do
    wait -n || true
  done
  if $campaign; then
    campaign_one "$target" "$corpus" &
  else
    fuzz_one "$target" "$corpus" &
  fi
done < build/fuzz/fuzzers.tsv
wait
# A run that fuzzed nothing (a misspelt target name) is no pass.
if [ "$ran" -eq 0 ]; then
  echo "no fuzz target matched: ${only[*]}" >&2
  exit 1
fi
if $campaign; then
  {
    echo "| target | executions | coverage at start | coverage at end | corpus files | findings |"
    echo "|---|---|---|---|---|---|"
    cat "$report_dir"/*.row
  } >"$report_dir/report.md"
  cat "$report_dir/report.md"
fi
[ -z "$(ls -A "$failures")" ]
