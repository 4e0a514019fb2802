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
# The test programs use precompiled headers; ccache caches their objects
# only with these relaxations (see ccache's manual on precompiled headers).
# ccache hashes the checksum the compiler launcher writes beside each
# precompiled header instead of the header, which names the clone's folder.
export CCACHE_PCH_EXTSUM=${CCACHE_PCH_EXTSUM:-true}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# Qt's test module defines the test's source and build folders for
# QFINDTESTDATA, which no test uses; left in the hash they would make every
# test object built with it differ from one clone's folder to the next.
export CCACHE_IGNOREOPTIONS=${CCACHE_IGNOREOPTIONS:-"-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"}
dir=$1; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" ${ZORBIT_BUILD_TARGET:+--target "$ZORBIT_BUILD_TARGET"}
