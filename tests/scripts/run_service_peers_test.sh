#!/usr/bin/env bash
# scripts/run starts the demo's service peers beside the client with the client's deployment file,
# and stops them with the client, whether the client ends by itself or the script is stopped.
set -euo pipefail
root=$1
work=$(mktemp -d /tmp/backdesk-peers-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp
# The stand-in client needs no display; a display only chooses the script's direct path.
export DISPLAY=:0

cat >"$work/peers.sh" <<'EOS'
#!/usr/bin/env bash
printf '%s\n' "$$" >"$PEERS_OUT.pid"
printf '%s\n' "$*" >"$PEERS_OUT.args"
exec sleep 60
EOS
# The stand-in client waits (for at most a minute, a bound that a loaded machine stays well
# within) until the peers have started, so that it ends while they run.
cat >"$work/client.sh" <<'EOS'
#!/usr/bin/env bash
deadline=$((SECONDS + 60))
until [ -s "$PEERS_OUT.pid" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
case "$CLIENT_END" in
  exit) exit 7 ;;
  wait) touch "$PEERS_OUT.waiting"; exec sleep 60 ;;
esac
EOS
chmod +x "$work/peers.sh" "$work/client.sh"

# Waits for "$@" to hold, for at most a minute.
wait_until() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

ended() { ! kill -0 "$1" 2>/dev/null; }

fail() {
  echo "FAILED: $*" >&2
  [ -n "${run_pid:-}" ] && kill -TERM "$run_pid" 2>/dev/null
  exit 1
}

for end in exit wait; do
  out=$work/peers-$end
  status=0
  BACKDESK_RUN_CLIENT=$work/client.sh BACKDESK_RUN_PEERS=$work/peers.sh PEERS_OUT=$out \
    CLIENT_END=$end "$root/scripts/run" >"$work/run-$end.log" 2>&1 &
  run_pid=$!
  if [ "$end" = wait ]; then
    wait_until test -e "$out.waiting" || fail "the stand-in client did not start ($end)"
    kill -TERM "$run_pid"
  fi
  wait "$run_pid" || status=$?
  [ -s "$out.pid" ] || fail "the service peers did not start ($end): $(cat "$work/run-$end.log")"
  grep -q -- "--deployment $root/deploy/demo.ini" "$out.args" \
    || fail "the service peers got '$(cat "$out.args")', not the demo deployment"
  if [ "$end" = exit ]; then
    [ "$status" = 7 ] || fail "the client's exit status 7 came back as $status"
  else
    [ "$status" = 143 ] || fail "stopping the script returned $status, not 143"
  fi
  peers_pid=$(cat "$out.pid")
  if ! wait_until ended "$peers_pid"; then
    kill "$peers_pid"
    fail "the service peers outlived the client ($end)"
  fi
done
echo "1 passed, 0 failed"
