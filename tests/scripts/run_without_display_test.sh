#!/usr/bin/env bash
# scripts/run without a display: its VNC server asks for a password, the client's exit status comes
# back, the demo's chat server runs beside the client on the ports of deploy/demo.ini, and neither
# the virtual display, the VNC server, the chat server nor their private folder outlives the
# client, whether it ends by itself or the script is stopped.
set -euo pipefail
root=$1
work=$(mktemp -d /tmp/backdesk-run-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
unset DISPLAY WAYLAND_DISPLAY
export TMPDIR=$work/tmp

# Stands in for the client: reads the security types the VNC server offers (RFB 3.8: a count,
# then the types; 1 is "none", 2 is VNC password authentication), then ends as told.
cat >"$work/client.sh" <<'EOS'
#!/usr/bin/env bash
exec 3<>/dev/null
for _ in $(seq 300); do
  if exec 3<>"/dev/tcp/127.0.0.1/$BACKDESK_VNC_PORT"; then break; fi 2>/dev/null
  sleep 0.1
done
read -r -t 10 version <&3 || true
printf '%s\n' "$version" >&3
timeout 10 od -An -tu1 -N2 <&3 | tr -s ' ' >"$PROBE_OUT" || true
# Keep the run's logs for a failure message; the run removes its folder when the client ends.
cat "$TMPDIR"/backdesk-run.*/*.log >"$PROBE_OUT.logs" 2>/dev/null || true
exec 3>&-
# Whether the chat server runs while the client does.
if kill -0 "$(cut -d' ' -f1 "$PEER_OUT" 2>/dev/null)" 2>/dev/null; then
  touch "$PROBE_OUT.peer-running"
fi
case "$CLIENT_END" in
  exit) exit 7 ;;
  wait) touch "$PROBE_OUT.waiting"; sleep 60 ;;
esac
EOS
chmod +x "$work/client.sh"

# Stands in for the chat server: says where it was told to listen, and then waits as a server does.
cat >"$work/chat-peer.sh" <<'EOS'
#!/usr/bin/env bash
printf '%s\n' "$$ $*" >"$PEER_OUT"
echo "listening on every port it was given"
exec sleep 60
EOS
chmod +x "$work/chat-peer.sh"

leftovers() {
  local display=$1 port=$2
  pgrep -f "Xvfb :$display " || true
  pgrep -f "rfbport $port " || true
  ls -A "$work/tmp"
}

fail() {
  echo "FAILED: $*" >&2
  [ -n "${run_pid:-}" ] && kill -TERM "$run_pid" 2>/dev/null
  exit 1
}

for end in exit wait; do
  display=$((100 + RANDOM % 400))
  port=$((30000 + RANDOM % 20000))
  probe=$work/probe-$end
  status=0
  BACKDESK_RUN_CLIENT=$work/client.sh BACKDESK_RUN_CHAT_PEER=$work/chat-peer.sh \
    BACKDESK_DISPLAY=$display BACKDESK_VNC_PORT=$port PROBE_OUT=$probe PEER_OUT=$probe.peer \
    CLIENT_END=$end "$root/scripts/run" >"$work/run-$end.log" 2>&1 &
  run_pid=$!
  if [ "$end" = wait ]; then
    for _ in $(seq 450); do [ -e "$probe.waiting" ] && break; sleep 0.1; done
    [ -e "$probe.waiting" ] || fail "the stand-in client did not start ($end)"
    kill -TERM "$run_pid"
  fi
  wait "$run_pid" || status=$?
  [ -s "$probe" ] || fail "no answer from the VNC server ($end): $(cat "$work/run-$end.log" "$probe.logs")"
  read -r count first <"$probe"
  [ "$count" = 1 ] && [ "$first" = 2 ] || fail "the VNC server offers '$count $first', not password authentication only"
  grep -q "asks for the password" "$work/run-$end.log" || fail "the password was not shown"
  if [ "$end" = exit ]; then
    [ "$status" = 7 ] || fail "the client's exit status 7 came back as $status"
  else
    [ "$status" = 143 ] || fail "stopping the script returned $status, not 143"
  fi
  [ -e "$probe.peer-running" ] || fail "the chat server did not run beside the client ($end): $(cat "$work/run-$end.log")"
  read -r peer_pid peer_args <"$probe.peer"
  [ "$peer_args" = "--stop-with-parent --port 8765 --port 8766" ] \
    || fail "the chat server was not given the ports of deploy/demo.ini: '$peer_args'"
  for _ in $(seq 50); do [ -z "$(leftovers "$display" "$port")" ] && break; sleep 0.1; done
  left=$(leftovers "$display" "$port")
  [ -z "$left" ] || fail "left behind after the client ended ($end): $left"
  ! kill -0 "$peer_pid" 2>/dev/null || fail "the chat server outlived the client ($end)"
done
echo "1 passed, 0 failed"
