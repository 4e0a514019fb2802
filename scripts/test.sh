#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build (build/release) and an AddressSanitizer + UndefinedBehaviorSanitizer
# build (build/asan); then runs each libFuzzer target briefly. Exits non-zero
# when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh || exit 1

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc)
failed=()

run_tree() {  # run_tree NAME DIR cmake-args...
  local name=$1 dir=$2; shift 2
  echo "==== $name build"
  if ! bash scripts/build.sh "$dir" "$@"; then failed+=("$name build"); return; fi
  echo "==== $name tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" || failed+=("$name tests")
}

run_tree normal build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_tree sanitized build/asan -DCMAKE_BUILD_TYPE=Debug -DZORBIT_SANITIZE=ON
echo "==== fuzz targets"
bash scripts/fuzz.sh "${ZORBIT_FUZZ_SECONDS:-20}" || failed+=("fuzz")

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All builds and tests passed."
