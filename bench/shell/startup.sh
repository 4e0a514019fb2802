#!/usr/bin/env bash
# Start-up benchmark: starts the real client and a bare Qt window with a
# text edit (bench_bare_window) 10 times each, interleaved, and reports for
# each the minimum, median and maximum of
#   - the time from exec until the main window is shown (the programs print
#     the wall-clock time of that moment when ZORBIT_PRINT_SHOWN_AT is set),
#   - the resident memory (VmRSS) 3 s after that.
# Usage: bench/shell/startup.sh [build-dir] [runs]
#   build-dir  a normal build holding bin/zorbit and
#              bench/shell/bench_bare_window (default build/release)
#   runs       runs per program (default 10)
# Environment: ZORBIT_BENCH_PLATFORM=xvfb|offscreen (default: xvfb when
# Xvfb is installed and no DISPLAY is set, else the current display or
# offscreen).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-10}"
client="$build/bin/zorbit"
bare="$build/bench/shell/bench_bare_window"
for p in "$client" "$bare"; do
  [[ -x "$p" ]] || { echo "missing $p (build the targets zorbit and bench_bare_window)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

platform="${ZORBIT_BENCH_PLATFORM:-}"
if [[ -z "$platform" ]]; then
  if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then platform=xvfb
  elif [[ -n "${DISPLAY:-}" ]]; then platform=display
  else platform=offscreen; fi
fi
case "$platform" in
  xvfb)
    disp=":$(( 90 + RANDOM % 9 ))"
    Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$disp" QT_QPA_PLATFORM=xcb ;;
  offscreen) export QT_QPA_PLATFORM=offscreen ;;
  display) ;;
  *) echo "unknown platform $platform" >&2; exit 1 ;;
esac

home="$work/home"
mkdir -p "$home"
export ZORBIT_HOME="$home"
# One run first so the measured runs find their settings (the first run
# also takes the one-second processor estimate).
ZORBIT_QUIT_AFTER_MS=500 "$client" >/dev/null 2>&1 || true

# run_once <program> -> prints "<ms to shown> <rss kB>"
run_once() {
  local prog="$1" out="$work/out.$$" t0 pid shown rss=0 i
  : >"$out"
  t0="${EPOCHREALTIME/./}"
  ZORBIT_PRINT_SHOWN_AT=1 ZORBIT_QUIT_AFTER_MS=4500 "$prog" >"$out" 2>/dev/null &
  pid=$!
  for ((i = 0; i < 1000; i++)); do
    grep -q '^zorbit-shown-us ' "$out" && break
    sleep 0.01
  done
  shown="$(awk '/^zorbit-shown-us /{print $2; exit}' "$out")"
  if [[ -z "$shown" ]]; then
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
    echo "no window shown by $prog" >&2; return 1
  fi
  # Resident memory 3 s after the window was shown.
  local now="${EPOCHREALTIME/./}"
  local wait_us=$(( shown + 3000000 - now ))
  (( wait_us > 0 )) && sleep "$(awk -v u="$wait_us" 'BEGIN{printf "%.3f", u/1e6}')"
  rss="$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
  wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$shown" -v r="$rss" 'BEGIN{printf "%.1f %d\n", (b-a)/1000, r}'
}

stats() {  # stdin: numbers -> "min median max"
  sort -n | awk '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "%.1f %.1f %.1f\n", v[1], m, v[NR]}'
}

: >"$work/client" ; : >"$work/bare"
for ((n = 1; n <= runs; n++)); do
  run_once "$client" >>"$work/client"
  run_once "$bare" >>"$work/bare"
done

read -r c_tmin c_tmed c_tmax < <(awk '{print $1}' "$work/client" | stats)
read -r b_tmin b_tmed b_tmax < <(awk '{print $1}' "$work/bare" | stats)
read -r c_rmin c_rmed c_rmax < <(awk '{print $2/1024}' "$work/client" | stats)
read -r b_rmin b_rmed b_rmax < <(awk '{print $2/1024}' "$work/bare" | stats)

echo "platform: $platform, runs: $runs each"
printf '%-22s %10s %10s %10s\n' "" min median max
printf '%-22s %10s %10s %10s\n' "zorbit shown (ms)" "$c_tmin" "$c_tmed" "$c_tmax"
printf '%-22s %10s %10s %10s\n' "bare Qt shown (ms)" "$b_tmin" "$b_tmed" "$b_tmax"
printf '%-22s %10s %10s %10s\n' "zorbit RSS +3s (MB)" "$c_rmin" "$c_rmed" "$c_rmax"
printf '%-22s %10s %10s %10s\n' "bare Qt RSS +3s (MB)" "$b_rmin" "$b_rmed" "$b_rmax"
awk -v a="$c_tmed" -v b="$b_tmed" -v c="$c_rmed" -v d="$b_rmed" \
  'BEGIN{printf "median ratios: time %.2fx, memory %.2fx (target <= 1.3x)\n", a/b, c/d}'
