#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
# Usage: scripts/deps.sh [build|test]
set -euo pipefail
BUILD_PKGS="cmake g++ make ninja-build pkg-config qt6-base-dev libqt6sql6-ibase libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev
 firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils libzip-dev libqrencode-dev
 libsodium-dev libcups2-dev fonts-liberation2 sqlite3 qt6-translations-l10n"
TEST_PKGS="xvfb xauth zbar-tools poppler-utils firebird3.0-server procps python3 e2fsprogs exfatprogs exfat-fuse"
pkgs="$BUILD_PKGS"
[ "${1:-build}" = test ] && pkgs="$pkgs $TEST_PKGS"
# One query for all: each dpkg-query reads the whole package database.
# (It fails when one is unknown: the others are still listed.)
installed=" $({ dpkg-query -W -f='${Package} ${Status}\n' $pkgs 2>/dev/null || true; } | awk '/ install ok installed$/ {print $1}' | tr '\n' ' ')"
missing=""
for p in $pkgs; do
  [[ "$installed" == *" $p "* ]] || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then echo "Run as root to install packages." >&2; exit 1; fi
  export DEBIAN_FRONTEND=noninteractive
  # The server package must not start a server of its own on install; tests start a
  # private one. A policy the machine already has is its owner's and stays as it is.
  policy=/usr/sbin/policy-rc.d
  if [[ "$missing " == *" firebird3.0-server "* ]] && [ ! -e "$policy" ] && [ ! -L "$policy" ]; then
    trap 'rm -f "$policy"' EXIT
    printf '#!/bin/sh\nexit 101\n' > "$policy"; chmod +x "$policy"
  fi
  apt-get update -qq
  apt-get install -y --no-install-recommends $missing
fi
