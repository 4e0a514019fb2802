#!/usr/bin/env bash
# Installs what is missing, builds the client and the bundled server, starts
# the server on loopback in the background and the client pointed at it. The
# client starts in a fresh program folder (ZORBIT_HOME, build/demo-home
# unless ZORBIT_HOME is set) whose settings log in automatically as the demo
# account (demo / demo, DHTML mode) and enter "Zorbit Lounge:1". The server
# stops when the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo

server=build/release/bin/zorbit-devserver
client=build/release/bin/zorbit

# The bundled server on its default loopback ports (messenger 5050, DHTML
# chat 8001, web login 8080), which are the client's [Servers] defaults.
# Its rough users play in their own rooms when someone enters them ("Flood
# Zone:1", "Spam Alley:1", "Clone Corner:1", "Swear Jar:1").
"$server" --bind 127.0.0.1 --rough-roles &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/8001) 2>/dev/null; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run.sh: the bundled server did not start (are its ports 5050, 8001, 8080 free?)" >&2
    exit 1
  fi
  sleep 0.1
done

if [ -z "${ZORBIT_HOME:-}" ]; then
  export ZORBIT_HOME=$PWD/build/demo-home
  rm -rf "$ZORBIT_HOME"
  mkdir -p "$ZORBIT_HOME"
  cp scripts/demo_config.ini "$ZORBIT_HOME/config.ini"
fi
mkdir -p "$ZORBIT_HOME"

# With no display, run on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  xvfb-run -a "$client"
else
  "$client"
fi
