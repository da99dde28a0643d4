# Sourced by scripts/test and scripts/bench: a throw-away PostgreSQL cluster in a folder of its own.
# PostgreSQL refuses to run as root, so as root the cluster belongs to the postgres user.
#   pg_start FOLDER PORT   starts it; prints its address
#   pg_stop FOLDER         stops it (if it runs)

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$1"; else sh -c "$1"; fi
}

pg_start() {
  local folder=$1 port=$2
  if [ -z "$pg_bin" ]; then
    echo "no PostgreSQL binaries found under /usr/lib/postgresql" >&2
    return 1
  fi
  mkdir -p "$folder"
  # The owner must be able to reach its folder, and mktemp folders are private.
  chmod 755 "$(dirname "$folder")"
  [ "$(id -u)" -eq 0 ] && chown postgres "$folder"
  pg_as_owner "'$pg_bin/initdb' -A trust -U postgres -D '$folder/data' >'$folder/initdb.log' 2>&1"
  pg_as_owner "'$pg_bin/pg_ctl' -D '$folder/data' -l '$folder/log' -w \
    -o \"-k '$folder' -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300\" start >/dev/null"
  echo "postgresql://postgres@127.0.0.1:$port/postgres"
}

pg_stop() {
  local folder=$1
  if [ -f "$folder/data/postmaster.pid" ]; then
    pg_as_owner "'$pg_bin/pg_ctl' -D '$folder/data' -m immediate stop >/dev/null 2>&1" || true
  fi
}
