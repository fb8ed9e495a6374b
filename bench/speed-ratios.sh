#!/usr/bin/env bash
# The passes a user waits for, engine and tools against SQLite, in one run: bulk add (random and
# ascending keys), the ordered walk, the locked add against every SQLite journal mode (engine_bench),
# and zebdb import and list against the sqlite3 shell (importexport_bench). Each program prints
# its own table of ratios at the end. With a number, the whole run is made that many times (to
# see the spread on a machine that is not quiet).
#
#   bash bench/speed-ratios.sh [runs]     (after scripts/build.sh; sqlite3 on the PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1}"
bin=build/bin
for program in engine_bench importexport_bench; do
  if [ ! -x "$bin/$program" ]; then
    echo "speed-ratios: $bin/$program is missing; build first (bash scripts/build.sh)" >&2
    exit 2
  fi
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs one program and prints only its summary tables (from the table's first line on); the
# program's own report is shown only when it fails.
summary() {
  if ! "$@" 2>"$log" | sed -n '/^pass/,$p'; then
    cat "$log" >&2
    exit 1
  fi
  echo
}
for ((run = 1; run <= runs; run++)); do
  if [ "$runs" -gt 1 ]; then echo "=== run $run of $runs"; fi
  summary "$bin/engine_bench" --benchmark_filter='BM_(Engine|Sqlite)(Add|Walk/1|StoreAdd)'
  summary "$bin/importexport_bench" --benchmark_filter='Import|List'
done
