#!/usr/bin/env bash
# scripts/run without a display: its VNC server asks for a password, a window manager runs, the
# display is open only to the run's cookie, the client's exit status comes back, the demo's chat server runs beside the client on the ports of deploy/demo.ini, and neither
# the virtual display, the VNC server, the chat server nor their private folder outlives the
# client, whether it ends by itself or the script is stopped.
set -euo pipefail
root=$1
work=$(mktemp -d /tmp/backdesk-run-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
unset DISPLAY WAYLAND_DISPLAY
export TMPDIR=$work/tmp

# Stands in for the client: notes the servers the script started for it (its parent's Xvfb and
# x11vnc), reads the security types the VNC server offers (RFB 3.8: a count, then the types; 1 is
# "none", 2 is VNC password authentication), then ends as told. The script starts it once both
# servers are ready, so it connects at once; the bounds only keep a broken run from hanging.
cat >"$work/client.sh" <<'EOS'
#!/usr/bin/env bash
printf '%s %s %s\n' "$(pgrep -P "$PPID" -x Xvfb)" "$(pgrep -P "$PPID" -x x11vnc)" \
  "$(pgrep -P "$PPID" -x openbox)" >"$PROBE_OUT.servers"
# The display takes this run's cookie and no one without it.
xdpyinfo >/dev/null 2>&1 && touch "$PROBE_OUT.display-open"
XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 && touch "$PROBE_OUT.display-open-to-all"
port=$(sed -n 's/^PORT=\([0-9]*\).*/\1/p' "$TMPDIR"/backdesk-run.*/x11vnc.log | head -n 1)
if exec 3<>"/dev/tcp/127.0.0.1/$port"; then
  read -r -t 60 version <&3 || true
  printf '%s\n' "$version" >&3
  timeout 60 od -An -tu1 -N2 <&3 | tr -s ' ' >"$PROBE_OUT" || true
  exec 3>&-
fi
# Keep the run's logs for a failure message; the run removes its folder when the client ends.
cat "$TMPDIR"/backdesk-run.*/*.log >"$PROBE_OUT.logs" 2>/dev/null || true
# Whether the chat server runs while the client does.
if kill -0 "$(cut -d' ' -f1 "$PEER_OUT" 2>/dev/null)" 2>/dev/null; then
  touch "$PROBE_OUT.peer-running"
fi
case "$CLIENT_END" in
  exit) exit 7 ;;
  wait) touch "$PROBE_OUT.waiting"; exec sleep 120 ;;
esac
EOS
chmod +x "$work/client.sh"

# Stands in for the chat server: says where it was told to listen and, as the real one does, that
# it listens on each port; then it waits as a server does.
cat >"$work/chat-peer.sh" <<'EOS'
#!/usr/bin/env bash
printf '%s\n' "$$ $*" >"$PEER_OUT"
for arg in "$@"; do [ "$arg" = --port ] && echo "listening"; done
exec sleep 60
EOS
chmod +x "$work/chat-peer.sh"

# Waits for "$@" to hold, for at most a minute (a bound that a loaded machine stays well within).
wait_until() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# What still runs of the servers the stand-in client saw, and what is left in the private folder.
leftovers() {
  local pid
  for pid in $(cat "$1"); do
    ! kill -0 "$pid" 2>/dev/null || echo "process $pid: $(ps -o args= -p "$pid")"
  done
  ls -A "$work/tmp"
}

no_leftovers() { [ -z "$(leftovers "$1")" ]; }

fail() {
  echo "FAILED: $*" >&2
  [ -n "${run_pid:-}" ] && kill -TERM "$run_pid" 2>/dev/null
  exit 1
}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# The chat ports of deploy/demo.ini, unless a chat server of another run holds them on this
# machine: then two free ones.
expected_ports="--stop-with-parent --port 8765 --port 8766"
chat_ports=()
if listening 8765 || listening 8766; then
  free=$(python3 -c 'import socket
s=[socket.socket() for _ in range(2)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
  chat_ports=(BACKDESK_CHAT_PORTS="$free")
  read -r p1 p2 <<<"$free"
  expected_ports="--stop-with-parent --port $p1 --port $p2"
fi

for end in exit wait; do
  probe=$work/probe-$end
  status=0
  # The script chooses a free display and VNC port itself, so copies of this test run side by side.
  env ${chat_ports[@]+"${chat_ports[@]}"} BACKDESK_RUN_CLIENT=$work/client.sh \
    BACKDESK_RUN_CHAT_PEER=$work/chat-peer.sh PROBE_OUT=$probe PEER_OUT=$probe.peer \
    CLIENT_END=$end "$root/scripts/run" >"$work/run-$end.log" 2>&1 &
  run_pid=$!
  if [ "$end" = wait ]; then
    wait_until test -e "$probe.waiting" \
      || fail "the stand-in client did not start ($end): $(cat "$work/run-$end.log")"
    kill -TERM "$run_pid"
  fi
  wait "$run_pid" || status=$?
  [ -s "$probe" ] || fail "no answer from the VNC server ($end): $(cat "$work/run-$end.log" "$probe.logs" 2>&1)"
  read -r count first <"$probe"
  [ "$count" = 1 ] && [ "$first" = 2 ] || fail "the VNC server offers '$count $first', not password authentication only"
  grep -q "asks for the password" "$work/run-$end.log" || fail "the password was not shown"
  if [ "$end" = exit ]; then
    [ "$status" = 7 ] || fail "the client's exit status 7 came back as $status"
  else
    [ "$status" = 143 ] || fail "stopping the script returned $status, not 143"
  fi
  # A run of this machine's own may have taken the demo's ports since the test began; the script
  # then says so, naming the ports it read from deploy/demo.ini, and starts none.
  peer_pid=""
  if [ ${#chat_ports[@]} -gt 0 ] || ! grep -q "already listens on 127.0.0.1 (ports: 8765 8766)" "$work/run-$end.log"; then
    [ -e "$probe.peer-running" ] || fail "the chat server did not run beside the client ($end): $(cat "$work/run-$end.log")"
    read -r peer_pid peer_args <"$probe.peer"
    [ "$peer_args" = "$expected_ports" ] \
      || fail "the chat server was not given the ports of deploy/demo.ini: '$peer_args'"
  fi
  read -r xvfb_pid vnc_pid wm_pid <"$probe.servers"
  [ -n "$xvfb_pid" ] && [ -n "$vnc_pid" ] || fail "the client ran without Xvfb and x11vnc beside it ($end)"
  [ -n "${wm_pid:-}" ] || fail "the client ran without a window manager ($end)"
  [ -e "$probe.display-open" ] || fail "the client could not reach its display ($end)"
  [ ! -e "$probe.display-open-to-all" ] || fail "the display takes clients without the run's cookie ($end)"
  wait_until no_leftovers "$probe.servers" \
    || fail "left behind after the client ended ($end): $(leftovers "$probe.servers")"
  [ -z "$peer_pid" ] || ! kill -0 "$peer_pid" 2>/dev/null || fail "the chat server outlived the client ($end)"
done
# A second run beside a first: the chat ports are taken, so it starts no chat server of its own
# and says that its client uses the one there.
# It holds the port until it is killed, taking every connection (no timer: the clock may be faked).
python3 -c 'import socket
s=socket.socket(); s.bind(("127.0.0.1",0)); s.listen(); print(s.getsockname()[1], flush=True)
while True: s.accept()[0].close()' >"$work/taken-port" &
holder=$!
wait_until test -s "$work/taken-port" || fail "no port could be held for the second run"
rm -f "$work/second.peer"
BACKDESK_CHAT_PORTS="$(cat "$work/taken-port")" BACKDESK_RUN_CLIENT=$work/client.sh \
  BACKDESK_RUN_CHAT_PEER=$work/chat-peer.sh PROBE_OUT=$work/second PEER_OUT=$work/second.peer \
  CLIENT_END=exit "$root/scripts/run" >"$work/run-second.log" 2>&1 || true
kill "$holder" 2>/dev/null || true
grep -q "already listens" "$work/run-second.log" \
  || fail "a second run did not say that the chat ports are taken: $(cat "$work/run-second.log")"
[ ! -e "$work/second.peer" ] || fail "a second run started a chat server on taken ports"
echo "1 passed, 0 failed"
