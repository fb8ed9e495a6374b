#!/usr/bin/env bash
# Builds the importer fuzz targets with clang and runs one or all of them.
#
#   bash fuzz/run.sh [comma|tab|fixed|all] [seconds per target]     (defaults: all, 300)
#
# Build folder: $FUZZ_BUILD (default build-fuzz beside this folder's parent). The growing corpus
# of each target is kept in $FUZZ_BUILD/corpus/<kind>, seeded from fuzz/seeds/<kind>; crashes
# land in $FUZZ_BUILD/findings/<kind>.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${FUZZ_BUILD:-$here/../build-fuzz}"
which="${1:-all}"
seconds="${2:-300}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j2 >/dev/null

kinds=(comma tab fixed)
[ "$which" != all ] && kinds=("$which")
for kind in "${kinds[@]}"; do
  corpus="$build/corpus/$kind"
  findings="$build/findings/$kind"
  mkdir -p "$corpus" "$findings"
  cp -n "$here/seeds/$kind/"* "$corpus/" 2>/dev/null || true
  echo "== fuzz_import_$kind for ${seconds}s"
  "$build/fuzz_import_$kind" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/import.dict" -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
done
