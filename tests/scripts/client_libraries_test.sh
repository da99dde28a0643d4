#!/usr/bin/env bash
# The client executable maps none of the heavy libraries that its backend plugins hold (ZIP, FTP,
# SIP and audio, the crypto library, the web engine): they load when a feature first needs them,
# not at every start. Each plugin links its own, and every plugin is built beside the client.
# Usage: client_libraries_test.sh CLIENT PLUGIN...
set -euo pipefail
client=$1
shift
heavy='libzip|libcurl|libre\.|librem|libQt6Multimedia|libpulse|libsndfile|libcrypto|libssl|libQt6WebEngine'
mapped=$(ldd "$client")
if grep -E "$heavy" <<<"$mapped"; then
  echo "the client maps the libraries above at start-up; they belong in its backend plugins" >&2
  exit 1
fi
status=0
for plugin in "$@"; do
  if [ ! -f "$plugin" ]; then
    echo "the backend plugin $plugin was not built" >&2
    status=1
  elif ldd "$plugin" | grep -q "not found"; then
    echo "the backend plugin $plugin needs a library that is not installed:" >&2
    ldd "$plugin" | grep "not found" >&2
    status=1
  fi
done
exit $status
