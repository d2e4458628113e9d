#!/usr/bin/env bash
# The tests' Firebird server leaves the machine's own alone: a server started the way the
# system starts its own (guardian, port 3050) keeps running and answering with its
# password, and the system's configuration, security database and install policy keep
# their bytes, owners and modes through ./test's start and stop of its private server.
# Also: a private server killed at once restarts on the port its clients know.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "needs root"
source "$here/scripts/fbserver.sh"
fbserver__available && [ -x /usr/sbin/fbguard ] || skip "needs firebird3.0-server and firebird3.0-utils"
# Two runs at once on one machine would take each other's server on 3050 for the shop's.
exec 9>/tmp/zuv-fbserver-isolation.lock
flock 9

snapshot() {
  local f
  for f in /etc/firebird/3.0/* /var/lib/firebird/3.0/system/security3.fdb /usr/sbin/policy-rc.d; do
    if [ -e "$f" ] || [ -L "$f" ]; then
      echo "$(sha256sum <"$f" | cut -c1-64) $(stat -c '%a %U:%G' "$f") $f"
    else
      echo "absent $f"
    fi
  done
}

# Pid of the Firebird server listening on the port (empty when none; "other" for another program).
listener() {
  local pid
  grep -q . < <(awk -v p="$(printf '%04X' "$1")" 'NR > 1 && $4 == "0A" { split($2, a, ":"); if (a[2] == p) print }' \
                  /proc/net/tcp /proc/net/tcp6) || return 0
  for pid in $(pgrep -x firebird); do
    fbserver__owns_port "$pid" "$1" && { echo "$pid"; return; }
  done
  echo other
}

# Whether SYSDBA gets into the database with the password.
answers() {
  local out
  out=$(echo "select 1 from rdb\$database;" | isql-fb -q -user SYSDBA -password "$3" "127.0.0.1/$1:$2" 2>&1)
  grep -q '^ *1 *$' <<<"$out"
}

cleanup() {
  [ -n "${guard:-}" ] && kill "$guard" 2>/dev/null
  [ -n "${syspid:-}" ] && { sleep 0.5; kill -9 "$syspid" 2>/dev/null; }
  [ -n "${own:-}" ] && fbserver__halt "$own" KILL
  rm -rf "${sys:-}" "${own:-}"
}
trap cleanup EXIT

# The shop's server: one already on 3050, else one started here as the system starts its own.
syspid=$(listener 3050)
guard=""
syspass=""
if [ -n "$syspid" ]; then
  echo "A server already listens on 3050 (pid $syspid); its password is unknown here."
  syspid=""   # not ours to stop
  shoppid=$(listener 3050)
else
  sys=$(mktemp -d /tmp/zuv-shopserver.XXXXXX)
  fbserver__setup "$sys" >"$sys/setup.log" 2>&1 || { cat "$sys/setup.log"; fail "set-up of the shop's server"; }
  fbserver__set_port "$sys" 3050
  syspass=$(cat "$sys/sysdba.password")
  fbserver__command "$sys"
  (cd "$sys" && "${FBSERVER_CMD[@]}" /usr/sbin/fbguard -daemon -forever -pidfile "$sys/firebird.pid") </dev/null >/dev/null 2>&1
  for _ in $(seq 1 100); do [ -n "$(listener 3050)" ] && break; sleep 0.1; done
  syspid=$(listener 3050)
  [ -n "$syspid" ] || fail "the shop's server did not start"
  guard=$(awk '/^PPid:/ { print $2 }' "/proc/$syspid/status")
  shoppid=$syspid
  echo "create database '127.0.0.1/3050:$sys/data/loja.fdb' user 'SYSDBA' password '$syspass';" | isql-fb -q ||
    fail "no database on the shop's server"
  answers 3050 "$sys/data/loja.fdb" "$syspass" || fail "the shop's server does not answer"
fi

before=$(snapshot)

# What ./test does around the suite.
(
  set -e
  trap fbserver_stop EXIT
  "$here/scripts/deps.sh" test
  fbserver_start >/dev/null
  [ -n "${ZUV_TEST_FB_PORT:-}" ] || { echo "no private server"; exit 1; }
  [ "$ZUV_TEST_FB_PORT" != 3050 ] || { echo "the private server took 3050"; exit 1; }
  echo "create database '127.0.0.1/$ZUV_TEST_FB_PORT:$ZUV_TEST_FB_DIR/t.fdb' user 'SYSDBA' password '$ZUV_TEST_FB_PASS';" |
    isql-fb -q
  answers "$ZUV_TEST_FB_PORT" "$ZUV_TEST_FB_DIR/t.fdb" "$ZUV_TEST_FB_PASS" || { echo "the private server does not answer"; exit 1; }
  [ "$(listener "$ZUV_TEST_FB_PORT")" = "$(cat "$FBSERVER_DIR/firebird.pid")" ] || { echo "not its own pid"; exit 1; }
  dir=$FBSERVER_DIR; pid=$(cat "$dir/firebird.pid")
  fbserver_stop
  ! fbserver__alive "$pid" || { echo "the private server still runs"; exit 1; }
  [ ! -e "$dir" ] || { echo "its folder is left behind"; exit 1; }
) || fail "./test's private server"

after=$(snapshot)
[ "$before" = "$after" ] || fail "the system's files changed:
$(diff <(echo "$before") <(echo "$after"))"
[ "$(listener 3050)" = "$shoppid" ] || fail "the shop's server on 3050 was stopped or replaced"
[ -z "$guard" ] || kill -0 "$guard" 2>/dev/null || fail "the shop's guardian was stopped"
[ -z "$syspass" ] || answers 3050 "$sys/data/loja.fdb" "$syspass" || fail "the shop's server lost its password"

# The command form: killed at once, started again on the same port with its data.
own=$(mktemp -d /tmp/zuv-fbserver-cmd.XXXXXX)
port=$("$here/scripts/fbserver.sh" start "$own") || fail "start"
pass=$(cat "$own/sysdba.password")
echo "create database '127.0.0.1/$port:$own/data/k.fdb' user 'SYSDBA' password '$pass';" | isql-fb -q || fail "create"
pid=$(cat "$own/firebird.pid")
"$here/scripts/fbserver.sh" kill "$own" || fail "kill"
! fbserver__alive "$pid" || fail "kill left the server running"
[ -z "$(listener "$port")" ] || fail "kill left the port open"
again=$("$here/scripts/fbserver.sh" start "$own") || fail "restart"
[ "$again" = "$port" ] || fail "the restart moved from port $port to $again"
answers "$port" "$own/data/k.fdb" "$pass" || fail "the restarted server does not answer"
"$here/scripts/fbserver.sh" stop "$own" || fail "stop"
[ -z "$(listener "$port")" ] || fail "stop left the port open"
[ "$(listener 3050)" = "$shoppid" ] || fail "the shop's server on 3050 was stopped or replaced"

echo "PASS"
