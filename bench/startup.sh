#!/usr/bin/env bash
# Start-up time and resident memory of the client beside an empty Qt Widgets window, in one run,
# under X (a private Xvfb when there is no display):
# - from launch to the first paint of the sign-in window, and the resident memory (VmRSS) then,
#   for the client (BACKDESK_BENCH_FIRST_PAINT=1) and for the empty window (a QLabel shown by a
#   bare QApplication), started in turn; the ratios are the medians of the run-by-run ratios, so
#   that they hold while the machine's speed drifts;
# - the resident memory signed in as the demo user, with the home page and then the record form
#   open (signed_in_footprint).
# Goals: start-up within 1.5 times the empty window's, memory on the sign-in page within twice
# its memory, and under 100 MB with the home page and the record form open.
# Usage: bench/startup.sh BUILD_DIR [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
runs=${2:-15}
client=$build/src/backdesk
empty=$build/bench/empty_window
footprint=$build/bench/signed_in_footprint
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

# One start: "<milliseconds to first paint> <resident KiB then>".
measure() {
  local start output painted rss
  start=$(date +%s%N)
  output=$(BACKDESK_BENCH_FIRST_PAINT=1 "$@" 2>/dev/null)
  painted=$(sed -n 's/^first-paint-ns=//p' <<<"$output")
  rss=$(sed -n 's/^rss-kb=//p' <<<"$output")
  [ -n "$painted" ] && [ -n "$rss" ] || { echo "$1 did not report its first paint" >&2; exit 1; }
  echo "$(( (painted - start) / 1000000 )) $rss"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The first start creates the embedded back office; both warm the disk cache.
measure "$client" --deployment "$deployment" >/dev/null
measure "$empty" >/dev/null
: >"$work/pairs"
for _ in $(seq "$runs"); do
  client_ms="" empty_ms=""
  read -r client_ms client_kb < <(measure "$client" --deployment "$deployment")
  read -r empty_ms empty_kb < <(measure "$empty")
  [ -n "${client_ms:-}" ] && [ -n "${empty_ms:-}" ] || exit 1
  echo "$client_ms $empty_ms $client_kb $empty_kb" >>"$work/pairs"
done

middle() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ printf "%.3f\n", $a / ($b > 0 ? $b : 1) }' "$work/pairs" | median; }
client_ms=$(middle 1)
empty_ms=$(middle 2)
client_mb=$(awk -v k="$(middle 3)" 'BEGIN { printf "%.1f", k / 1024 }')
empty_mb=$(awk -v k="$(middle 4)" 'BEGIN { printf "%.1f", k / 1024 }')
echo "launch to the sign-in window painted, median of $runs: client $client_ms ms, empty window" \
  "$empty_ms ms, ratio $(ratio 1 2) (goal at most 1.5)"
echo "resident memory then, median of $runs: client $client_mb MB, empty window $empty_mb MB," \
  "ratio $(ratio 3 4) (goal at most 2)"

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
