#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it. The client's
# files go to build/home (ZORBIT_HOME) unless ZORBIT_HOME is already set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
export ZORBIT_HOME=${ZORBIT_HOME:-$PWD/build/home}
mkdir -p "$ZORBIT_HOME"

# With no display, run on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a build/release/src/shell/ui/zorbit
fi
exec build/release/src/shell/ui/zorbit
