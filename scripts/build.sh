#!/usr/bin/env bash
# build.sh DIR [extra cmake arguments...]: configures (once) and builds one
# build tree with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" ${ZORBIT_BUILD_TARGET:+--target "$ZORBIT_BUILD_TARGET"}
