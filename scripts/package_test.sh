#!/usr/bin/env bash
# The installed program's smoke test. Builds the .deb from a built tree
# (cpack), unpacks it into a temporary root as dpkg would install it, starts
# the installed bundled server on free loopback ports and the installed
# client against it with a fresh HOME. The client must log in by itself,
# ask for its room, shut down cleanly and keep its files in the user's own
# folder (~/.local/share/zorbit), writing nothing into the installation.
#   bash scripts/package_test.sh [build-dir]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/zorbit_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt's widgets"
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/zorbit usr/bin/zorbitupdate usr/bin/zorbit-devserver \
         usr/share/applications/zorbit.desktop usr/share/icons/hicolor/scalable/apps/zorbit.svg \
         usr/share/zorbit/devserver/accounts.txt; do
  [ -e "$root/$f" ] || fail "missing from the package: /$f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/zorbit.desktop" || fail "bad .desktop entry"
fi
find "$root" -type f | sort >"$work/installed.before"

# The installed server on free ports; its first line names them.
"$root/usr/bin/zorbit-devserver" --bind 127.0.0.1 --ymsg-port 0 --dhtml-port 0 --web-port 0 \
  --voice-port 0 >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q 'web login' "$work/server.out" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.out"; fail "the installed server did not start"; }
  sleep 0.1
done
read -r ymsg dhtml web < <(sed -n 's/.*messenger \([0-9]*\), DHTML chat \([0-9]*\), web login \([0-9]*\).*/\1 \2 \3/p' \
  "$work/server.out" | head -1)
[ -n "${web:-}" ] || { cat "$work/server.out"; fail "no ports from the installed server"; }

# A fresh user whose settings log in as the demo account and enter
# "Zorbit Lounge:1", on the server's ports.
export HOME=$work/home
unset XDG_DATA_HOME ZORBIT_HOME
mine=$HOME/.local/share/zorbit
mkdir -p "$mine"
{
  cat scripts/demo_config.ini
  printf '[Servers]\nMessengerPort1=%s\nMessengerPort2=%s\nChatPort=%s\nWebLoginPort=%s\n' \
    "$ymsg" "$ymsg" "$dhtml" "$web"
} >"$mine/config.ini"
QT_QPA_PLATFORM=offscreen ZORBIT_QUIT_AFTER_MS=${ZORBIT_PACKAGE_RUN_MS:-4000} \
  timeout 120 "$root/usr/bin/zorbit" >"$work/client.out" 2>&1 ||
  { cat "$work/client.out"; fail "the installed client did not exit cleanly"; }

[ "$(stat -c %s "$mine/ChatData.Dat" 2>/dev/null)" = 2404 ] || fail "no ChatData.Dat in $mine"
grep -q 'Zorbit Lounge:1' "$mine/set4.dat" 2>/dev/null ||
  { cat "$work/client.out"; fail "the installed client did not log in and ask for its room"; }
find "$root" -type f | sort | cmp -s - "$work/installed.before" ||
  fail "the installed client wrote into the installation"
echo "package test: the installed client logged in and kept its files in ~/.local/share/zorbit"
