#!/usr/bin/env bash
# Time from process start to the first paint of the main window, warm disk: the client is started
# with BACKDESK_BENCH_FIRST_PAINT=1, prints the wall clock of its first paint and quits.
# Usage: bench/startup.sh path/to/backdesk [runs]
set -euo pipefail
client=$1
runs=${2:-15}
home=$(mktemp -d /tmp/backdesk-startup.XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
unset XDG_CONFIG_HOME XDG_DATA_HOME

measure() {
  local start painted
  start=$(date +%s%N)
  painted=$(BACKDESK_BENCH_FIRST_PAINT=1 "$client" 2>/dev/null | sed -n 's/^first-paint-ns=//p')
  [ -n "$painted" ] || { echo "the client did not report its first paint" >&2; exit 1; }
  echo $(( (painted - start) / 1000000 ))
}

measure >/dev/null   # the first start creates the embedded back office and warms the disk cache
times=()
for _ in $(seq "$runs"); do times+=("$(measure)"); done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
echo "start to first paint: median ${median} ms, min $(echo "$sorted" | head -n1) ms, max $(echo "$sorted" | tail -n1) ms over $runs runs (target < 300 ms)"
