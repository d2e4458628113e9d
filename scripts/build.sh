#!/usr/bin/env bash
# Configures and builds into build/ (through ccache when the machine has it).
# Usage: scripts/build.sh [TARGET...]: only those targets (and what they need);
# none: everything, the tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${ZUV_BUILD_DIR:-build}"
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
fi
# Configured once: the build configures again by itself when a CMakeLists.txt or
# the set of sources changes. ZUV_SANITIZE=ON|OFF switches the sanitizers of the
# build folder (kept in its cache).
if [ ! -f "$dir/CMakeFiles/cmake.check_cache" ] || [ -n "${ZUV_SANITIZE:-}" ]; then
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  # A new folder is built with Ninja, which finds nothing to do in a fraction of a
  # second (make spends seconds per target on its dependency checks); a folder
  # keeps the generator it was made with.
  if [ ! -f "$dir/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null 2>&1; then
    options+=(-G Ninja)
  fi
  command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  [ -n "${ZUV_SANITIZE:-}" ] && options+=(-DZUV_SANITIZE="$ZUV_SANITIZE")
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$dir" -j"${ZUV_JOBS:-$(nproc)}" "${targets[@]}"
