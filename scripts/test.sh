#!/usr/bin/env bash
# Installs what is missing, checks the layering of src/, then builds and
# runs every test twice: a normal build (build/release, g++), whose .deb is
# then installed into a temporary root and its client run against its
# server, and an AddressSanitizer + UndefinedBehaviorSanitizer build
# (build/asan, clang); then runs each libFuzzer target briefly. The normal
# tree's tests and the package run while the sanitized tree builds. Exits
# non-zero when anything fails. Each step reports its time.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh || exit 1

export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: see tests/support/test_main.cpp; here it also
# reaches the programs the tests start (zorbit, zorbitupdate).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Most tests wait on sockets and timers, so more of them run at once than
# there are cores.
jobs=${ZORBIT_TEST_JOBS:-$(( $(nproc) * 4 ))}
failed=()

# step NAME COMMAND...: runs one step and reports how long it took.
step() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "==== $name"
  "$@" || status=$?
  echo "==== $name: $((SECONDS - start)) s"
  return $status
}

build_tree() {  # build_tree NAME DIR cmake-args...
  local name=$1 dir=$2; shift 2
  step "$name build" bash scripts/build.sh "$dir" "$@" || { failed+=("$name build"); return 1; }
}
test_tree() {  # test_tree NAME DIR
  step "$1 tests" ctest --test-dir "$2" --output-on-failure -j "$jobs"
}

# No folder of src/ includes one above it, no subsystem another's header.
step "layers" python3 scripts/check_layers.py || failed+=("layers")
# The normal tree is built with the project's compiler (g++); the sanitized
# one with clang, whose AddressSanitizer and UndefinedBehaviorSanitizer
# builds compile in about half the time and add a second compiler's
# warnings.
# The normal tree's tests and the installed package mostly wait on sockets
# and timers, so they run while the sanitized tree builds; their report is
# printed when they end, and what failed there is counted with the rest.
background=
background_log=$(mktemp)
background_failed=$(mktemp)
trap 'rm -f "$background_log" "$background_failed"' EXIT
if build_tree normal build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  (
    test_tree normal build/release || echo "normal tests" >>"$background_failed"
    step "installed package" bash scripts/package_test.sh build/release || echo "package" >>"$background_failed"
  ) >"$background_log" 2>&1 &
  background=$!
fi
build_tree sanitized build/asan -DCMAKE_BUILD_TYPE=Debug -DZORBIT_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++
sanitized_built=$?
if [ -n "$background" ]; then
  wait "$background"
  cat "$background_log"
  while IFS= read -r what; do failed+=("$what"); done <"$background_failed"
fi
if [ "$sanitized_built" = 0 ]; then
  test_tree sanitized build/asan || failed+=("sanitized tests")
fi
step "fuzz targets" bash scripts/fuzz.sh "${ZORBIT_FUZZ_SECONDS:-10}" || failed+=("fuzz")
echo "==== total: $SECONDS s"

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All builds and tests passed."
