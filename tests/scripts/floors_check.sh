#!/usr/bin/env bash
# The floor check fails on an upward include and on a folder in no floor, and
# passes a tree whose includes all point down.
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/ground" "$tree/src/platform" "$tree/src/core/ui"
printf '#pragma once\n' >"$tree/src/ground/base.h"
printf '#include "ground/base.h"\n' >"$tree/src/platform/meio.h"
printf '#include "platform/meio.h"\n#include "ground/base.h"\n' >"$tree/src/core/ui/topo.cpp"
python3 "$check" "$tree/src" >/dev/null || { echo "a tree pointing down was refused"; exit 1; }
printf '#include "core/ui/topo.h"\n' >>"$tree/src/platform/meio.h"
if out=$(python3 "$check" "$tree/src"); then echo "an upward include passed"; exit 1; fi
grep -q 'platform/meio.h:2: platform -> core' <<<"$out" || { echo "the upward line was not named: $out"; exit 1; }
sed -i '2d' "$tree/src/platform/meio.h"
mkdir -p "$tree/src/solto" && printf '\n' >"$tree/src/solto/x.cpp"
if python3 "$check" "$tree/src" >/dev/null; then echo "a folder in no floor passed"; exit 1; fi
echo "floor check ok"
