#!/usr/bin/env bash
# A private Firebird server for the tests: its own folder with its own configuration,
# security database, lock, temporary and log folders, listening on 127.0.0.1 at a port
# found free at start, started and stopped by its own pid. The machine's own server,
# its configuration, passwords and files are never touched.
#
# As a command:
#   scripts/fbserver.sh start DIR [PORT]  sets DIR up on first use, starts the server and
#                                         prints its port (a restart keeps the port)
#   scripts/fbserver.sh stop DIR          stops it (SIGTERM, SIGKILL after 10 s)
#   scripts/fbserver.sh kill DIR          kills it at once (SIGKILL), as a crash would
# DIR/sysdba.password holds SYSDBA's password; databases go in DIR/data.
#
# Sourced by ./test: fbserver_start / fbserver_stop run one in a temporary folder and
# export ZUV_TEST_FB_HOST, ZUV_TEST_FB_PORT, ZUV_TEST_FB_USER, ZUV_TEST_FB_PASS and
# ZUV_TEST_FB_DIR (where tests put the databases it serves).

FBSERVER_BIN=/usr/sbin/firebird
FBSERVER_SECURITY_SQL=/usr/share/firebird/3.0/security.sql
FBSERVER_SYSROOT=$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n1)
FBSERVER_DIR=""

fbserver__say() { echo "fbserver: $*" >&2; }

# The server runs as the package's user when we are root, else as ourselves.
fbserver__user() {
  if [ "$(id -u)" -eq 0 ] && id -u firebird >/dev/null 2>&1; then echo firebird; else id -un; fi
}

fbserver__available() {
  [ -x "$FBSERVER_BIN" ] && [ -r "$FBSERVER_SECURITY_SQL" ] && [ -n "$FBSERVER_SYSROOT" ] &&
    command -v isql-fb >/dev/null 2>&1
}

# Sets FBSERVER_CMD to the prefix that runs a program as this instance: its root, lock and
# temporary folders, as the server's user; as root also in a mount namespace where the
# instance's log folder stands in for /var/log/firebird (the engine's log path is fixed).
fbserver__command() {
  local dir=$1
  FBSERVER_CMD=(env FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" TMPDIR="$dir/tmp" LANG=C)
  if [ "$(id -u)" -eq 0 ]; then
    if [ -d /var/log/firebird ] && unshare -m --propagation private true 2>/dev/null; then
      FBSERVER_CMD+=(unshare -m --propagation private
        sh -c 'mount --bind "$0/log" /var/log/firebird 2>/dev/null; exec "$@"' "$dir")
    fi
    local user; user=$(fbserver__user)
    if [ "$user" != root ]; then FBSERVER_CMD+=(setpriv --reuid "$user" --regid "$user" --init-groups); fi
  fi
}

fbserver__run() {
  local dir=$1; shift
  fbserver__command "$dir"
  (cd "$dir" && "${FBSERVER_CMD[@]}" "$@")
}

# Local ports in any state (tcp and tcp6), in hexadecimal as /proc shows them.
fbserver__used_ports() {
  awk 'NR > 1 { split($2, a, ":"); print a[2] }' /proc/net/tcp /proc/net/tcp6 2>/dev/null | sort -u
}

# Below the kernel's range for outgoing connections, and not in use.
fbserver__free_port() {
  local used port
  used=$(fbserver__used_ports)
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 12000))
    grep -qx "$(printf '%04X' "$port")" <<<"$used" || { echo "$port"; return 0; }
  done
  return 1
}

# Whether the process listens on 127.0.0.1:port itself (not some other program).
fbserver__owns_port() {
  local pid=$1 hex inode
  hex=$(printf '%04X' "$2")
  for inode in $(awk -v p="$hex" 'NR > 1 && $4 == "0A" { split($2, a, ":"); if (a[2] == p) print $10 }' \
                   /proc/net/tcp /proc/net/tcp6 2>/dev/null); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "socket:[$inode]" && return 0
  done
  return 1
}

# Running and not a zombie (a zombie still takes signals).
fbserver__alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# The pid in DIR/firebird.pid when that process is this instance's server.
fbserver__pid() {
  local dir=$1 pid
  pid=$(cat "$dir/firebird.pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ -r "/proc/$pid/environ" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$dir" || return 1
  echo "$pid"
}

fbserver__set_port() {
  local conf=$1/firebird.conf
  sed -i "s/^RemoteServicePort = .*/RemoteServicePort = $2/" "$conf"
}

# First use of DIR: configuration, links to the installed engine's files and a security
# database made as the package makes its own, from the shipped script.
fbserver__setup() {
  local dir=$1 user pass f
  user=$(fbserver__user)
  mkdir -p "$dir/lock" "$dir/tmp" "$dir/log" "$dir/data"
  chmod 0777 "$dir/data"
  for f in "$FBSERVER_SYSROOT"/*; do
    case "${f##*/}" in firebird.conf|databases.conf) ;; *) ln -sfn "$f" "$dir/${f##*/}" ;; esac
  done
  cat >"$dir/firebird.conf" <<EOF
# A private server for the tests; the machine's own server never reads this.
RemoteServicePort = 0
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
TempDirectories = $dir/tmp
UdfAccess = None
EOF
  cat >"$dir/databases.conf" <<EOF
security.db = $dir/security3.fdb
{
	RemoteAccess = false
}
EOF
  if [ "$user" != "$(id -un)" ]; then chown -R "$user:" "$dir"; fi
  pass="zuv$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
  (umask 077; echo "$pass" >"$dir/sysdba.password")
  # One embedded session: each start of the engine costs about two seconds.
  printf "create database '%s' user SYSDBA;\ninput '%s';\ncreate or alter user SYSDBA password '%s';\ncommit;\n" \
    "$dir/security3.fdb" "$FBSERVER_SECURITY_SQL" "$pass" | fbserver__run "$dir" isql-fb -q -bail -user SYSDBA ||
    { rm -f "$dir/security3.fdb"; return 1; }
}

fbserver__start() {
  local dir=$1 want=${2:-} port pid tries
  case "$dir" in /*) ;; *) dir=$(pwd)/$dir ;; esac
  case "$dir" in *"'"*|*'"'*) fbserver__say "a folder name with quotes: $dir"; return 1 ;; esac
  if ! fbserver__available; then
    fbserver__say "firebird3.0-server and firebird3.0-utils are not installed"; return 1
  fi
  mkdir -p "$dir"
  if pid=$(fbserver__pid "$dir"); then cat "$dir/port"; return 0; fi
  if [ ! -f "$dir/security3.fdb" ]; then
    fbserver__setup "$dir" >"$dir/setup.log" 2>&1 || { fbserver__say "set-up failed:"; cat "$dir/setup.log" >&2; return 1; }
  fi
  # A restart keeps the port the clients know.
  [ -z "$want" ] && want=$(cat "$dir/port" 2>/dev/null)
  for tries in 1 2 3 4 5; do
    port=${want:-$(fbserver__free_port)} || { fbserver__say "no free port"; return 1; }
    fbserver__set_port "$dir" "$port"
    fbserver__command "$dir"
    (cd "$dir" && exec "${FBSERVER_CMD[@]}" "$FBSERVER_BIN") </dev/null >>"$dir/log/server.out" 2>&1 &
    pid=$!
    echo "$pid" >"$dir/firebird.pid"
    for _ in $(seq 1 150); do
      if fbserver__owns_port "$pid" "$port"; then
        echo "$port" >"$dir/port"
        echo "$port"
        return 0
      fi
      fbserver__alive "$pid" || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    rm -f "$dir/firebird.pid"
    # A port asked for by the caller is not traded for another.
    [ -n "${2:-}" ] && break
    want=""
  done
  fbserver__say "the server did not start (see $dir/log)"
  return 1
}

fbserver__halt() {
  local dir=$1 signal=$2 pid
  case "$dir" in /*) ;; *) dir=$(pwd)/$dir ;; esac
  if pid=$(fbserver__pid "$dir"); then
    kill -"$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do fbserver__alive "$pid" || break; sleep 0.1; done
    if fbserver__alive "$pid"; then
      kill -9 "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do fbserver__alive "$pid" || break; sleep 0.1; done
    fi
    wait "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/firebird.pid"
  return 0
}

fbserver_start() {
  if ! fbserver__available; then
    echo "No Firebird server for the tests (needs firebird3.0-server); server tests will skip."
    return 0
  fi
  FBSERVER_DIR=$(mktemp -d /tmp/zuv-fbserver.XXXXXX)
  local port
  if port=$(fbserver__start "$FBSERVER_DIR"); then
    export ZUV_TEST_FB_HOST=127.0.0.1 ZUV_TEST_FB_PORT="$port" ZUV_TEST_FB_USER=SYSDBA
    ZUV_TEST_FB_PASS=$(cat "$FBSERVER_DIR/sysdba.password")
    export ZUV_TEST_FB_PASS ZUV_TEST_FB_DIR="$FBSERVER_DIR/data"
    echo "Firebird server for the tests on 127.0.0.1/$port."
  else
    echo "The Firebird server did not start; server tests will skip."
  fi
  return 0
}

fbserver_stop() {
  if [ -n "$FBSERVER_DIR" ]; then
    fbserver__halt "$FBSERVER_DIR" TERM
    rm -rf "$FBSERVER_DIR"
    FBSERVER_DIR=""
  fi
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  case "${1:-}:${2:-}" in
    start:?*) fbserver__start "$2" "${3:-}" ;;
    stop:?*) fbserver__halt "$2" TERM ;;
    kill:?*) fbserver__halt "$2" KILL ;;
    *) echo "Usage: $0 start DIR [PORT] | stop DIR | kill DIR" >&2; exit 2 ;;
  esac
fi
