#!/usr/bin/env bash
# Start-up time and resident memory of the client beside an empty Qt Widgets window, in one run,
# under X (a private Xvfb when there is no display):
# - from launch to the first paint of the sign-in window, the resident memory (VmRSS) then and
#   the shared libraries mapped then, for the client (BACKDESK_BENCH_FIRST_PAINT=1) and for the
#   empty window (a 400x300 QLabel shown by a bare QApplication), started in turn; the ratios are
#   the medians of the run-by-run ratios, so that they hold while the machine's speed drifts;
# - for comparison only, the same empty window at the size of the sign-in window (a larger
#   window costs a larger buffer to draw into, whatever it shows);
# - the resident memory signed in as the demo user, with the home page and then the record form
#   open (signed_in_footprint);
# - signed in as the demo user, from a tap on the home page's Orders tile to the record form
#   drawn (tap_to_drawn): the first tap of a fresh client, and the later taps of one client.
# Goals: start-up time and memory on the sign-in page each within 1.5 times the empty window's,
# under 100 MB with the home page and the record form open, and the record form drawn within
# 150 ms of the tap.
# Usage: bench/startup.sh BUILD_DIR [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
runs=${2:-15}
client=$build/src/backdesk
empty=$build/bench/empty_window
footprint=$build/bench/signed_in_footprint
tap=$build/bench/tap_to_drawn
deployment=$root/deploy/demo.ini

work=$(mktemp -d /tmp/backdesk-startup.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME QT_QPA_PLATFORM

if [ -z "${DISPLAY:-}" ]; then
  number=$((200 + RANDOM % 300))
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$number" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$number
fi

# One start: "<milliseconds to first paint> <resident KiB then> <shared libraries mapped then>".
measure() {
  local start output painted rss libraries
  start=$(date +%s%N)
  output=$(BACKDESK_BENCH_FIRST_PAINT=1 "$@" 2>/dev/null)
  painted=$(sed -n 's/^first-paint-ns=//p' <<<"$output")
  rss=$(sed -n 's/^rss-kb=//p' <<<"$output")
  libraries=$(sed -n 's/^libraries=//p' <<<"$output")
  [ -n "$painted" ] && [ -n "$rss" ] || { echo "$1 did not report its first paint" >&2; exit 1; }
  echo "$(( (painted - start) / 1000000 )) $rss ${libraries:-0}"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The sign-in window's size, for the empty window of the same size (platform::Window's default).
window_size=1024x720

# The first start creates the embedded back office; all of them warm the disk cache.
measure "$client" --deployment "$deployment" >/dev/null
measure "$empty" >/dev/null
measure "$empty" "$window_size" >/dev/null
: >"$work/runs"
for _ in $(seq "$runs"); do
  client_ms="" empty_ms="" sized_ms=""
  read -r client_ms client_kb client_libraries < <(measure "$client" --deployment "$deployment")
  read -r empty_ms empty_kb empty_libraries < <(measure "$empty")
  read -r sized_ms sized_kb _ < <(measure "$empty" "$window_size")
  [ -n "${client_ms:-}" ] && [ -n "${empty_ms:-}" ] && [ -n "${sized_ms:-}" ] || exit 1
  echo "$client_ms $empty_ms $client_kb $empty_kb $client_libraries $empty_libraries" \
    "$sized_ms $sized_kb" >>"$work/runs"
done

middle() { awk -v c="$1" '{ print $c }' "$work/runs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ printf "%.3f\n", $a / ($b > 0 ? $b : 1) }' "$work/runs" | median; }
megabytes() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "launch to the sign-in window painted, median of $runs: client $(middle 1) ms, empty window" \
  "$(middle 2) ms, ratio $(ratio 1 2) (goal at most 1.5)"
echo "resident memory then, median of $runs: client $(megabytes "$(middle 3)") MB, empty window" \
  "$(megabytes "$(middle 4)") MB, ratio $(ratio 3 4) (goal at most 1.5)"
echo "shared libraries mapped then: client $(middle 5), empty window $(middle 6)"
echo "for comparison, an empty window of the sign-in window's size ($window_size):" \
  "$(middle 7) ms, $(megabytes "$(middle 8)") MB; the client's ratios to it: time" \
  "$(ratio 1 7), memory $(ratio 3 8)"

# Signed in: three runs, the median of each step.
: >"$work/footprint"
for _ in 1 2 3; do
  "$footprint" "$deployment" 2>"$work/footprint.log" >>"$work/footprint" \
    || { echo "signed_in_footprint failed:" >&2; cat "$work/footprint.log" >&2; exit 1; }
done
for step in sign-in home record-form; do
  kb=$(sed -n "s/^rss-kb-$step=//p" "$work/footprint" | median)
  echo "resident memory signed in, $step: $(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }') MB" \
    "$([ "$step" = record-form ] && echo "(goal under 100 MB)")"
done

# A tap on the Orders tile: the first tap of each of 12 fresh clients, then 12 taps of one; the
# median of each step, in milliseconds from the click.
taps=12
: >"$work/first-taps"
for _ in $(seq "$taps"); do
  "$tap" "$deployment" 2>"$work/tap.log" | head -n 1 >>"$work/first-taps" \
    || { echo "tap_to_drawn failed:" >&2; cat "$work/tap.log" >&2; exit 1; }
done
"$tap" "$deployment" --taps "$taps" 2>"$work/tap.log" >"$work/later-taps" \
  || { echo "tap_to_drawn failed:" >&2; cat "$work/tap.log" >&2; exit 1; }
step() { sed -n "s/.*$1=\([0-9]*\).*/\1/p" "$2" | median; }
for kind in first later; do
  file=$work/$kind-taps
  what=$([ "$kind" = first ] && echo "first taps of as many clients" || echo "taps of one client")
  echo "tap on the Orders tile to the record form drawn, median of $taps $what:" \
    "$(step tap-ms "$file") ms (goal at most 150); window shown $(step shown-ms "$file") ms," \
    "loaded and first painted $(step first-paint-ms "$file") ms"
done
