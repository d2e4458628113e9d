# Sourced by ./test: starts a Firebird server for the tests on 127.0.0.1 and stops it.
# Exports ZUV_TEST_FB_HOST, ZUV_TEST_FB_USER, ZUV_TEST_FB_PASS and ZUV_TEST_FB_DIR
# (a folder owned by the server's user, where tests put the databases it serves).
FBSERVER_PID=""
fbserver_start() {
  if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/sbin/fbguard ]; then
    echo "No Firebird server for the tests (needs root and firebird3.0-server); server tests will skip."
    return 0
  fi
  local conf=/etc/firebird/3.0/firebird.conf
  # Never listen beyond loopback.
  if ! grep -qE '^RemoteBindAddress *= *(localhost|127\.0\.0\.1)' "$conf"; then
    echo "RemoteBindAddress = 127.0.0.1" >> "$conf"
  fi
  export ZUV_TEST_FB_PASS="zuv$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
  export ZUV_TEST_FB_USER=SYSDBA
  export ZUV_TEST_FB_HOST=127.0.0.1
  # Stop a server left running by an earlier run before changing its password file.
  pkill -x fbguard 2>/dev/null || true; pkill -x firebird 2>/dev/null || true
  for _ in $(seq 1 50); do pgrep -x firebird >/dev/null || break; sleep 0.1; done
  printf "create or alter user SYSDBA password '%s';\ncommit;\n" "$ZUV_TEST_FB_PASS" |
    isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb >/dev/null
  chown firebird:firebird /var/lib/firebird/3.0/system/security3.fdb
  export ZUV_TEST_FB_DIR="$(mktemp -d /tmp/zuv-fbtest.XXXXXX)"
  chown firebird:firebird "$ZUV_TEST_FB_DIR"; chmod 0777 "$ZUV_TEST_FB_DIR"
  su firebird -s /bin/sh -c '/usr/sbin/fbguard -daemon -forever -pidfile /tmp/zuv-fbguard.pid' || true
  for _ in $(seq 1 100); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then FBSERVER_PID=$(cat /tmp/zuv-fbguard.pid 2>/dev/null); break; fi
    sleep 0.1
  done
  if [ -z "$FBSERVER_PID" ]; then
    echo "The Firebird server did not start; server tests will skip."
    unset ZUV_TEST_FB_HOST
  fi
}
fbserver_stop() {
  if [ -n "$FBSERVER_PID" ]; then
    kill "$FBSERVER_PID" 2>/dev/null || true
    pkill -x firebird 2>/dev/null || true
    rm -f /tmp/zuv-fbguard.pid
  fi
  [ -n "${ZUV_TEST_FB_DIR:-}" ] && rm -rf "$ZUV_TEST_FB_DIR"
  return 0
}
