#!/usr/bin/env bash
# Configures and builds into build/ (through ccache when the machine has it).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
options=()
# ZUV_SANITIZE=ON|OFF switches the sanitizers of the build folder (kept in its cache).
[ -n "${ZUV_SANITIZE:-}" ] && options+=(-DZUV_SANITIZE="$ZUV_SANITIZE")
cmake -S . -B "${ZUV_BUILD_DIR:-build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${options[@]}" >/dev/null
cmake --build "${ZUV_BUILD_DIR:-build}" -j"${ZUV_JOBS:-$(nproc)}"
