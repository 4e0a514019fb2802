#!/usr/bin/env bash
# build.sh DIR [extra cmake arguments...]: configures (once) and builds one
# build tree with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
# Let ccache reuse objects between build folders and between clones at other
# paths (CI builds a fresh clone): paths under the checkout are hashed as
# relative ones, and the working folder is left out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
dir=$1; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" ${ZORBIT_BUILD_TARGET:+--target "$ZORBIT_BUILD_TARGET"}
