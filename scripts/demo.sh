#!/usr/bin/env bash
# An unattended demonstration run without a display: the program starts under the offscreen
# platform with its own settings folder, confirms its dialogs by itself and closes; then the
# files it wrote are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=$(mktemp -d /tmp/zeb-demo-XXXXXX)
export ProgramData="$demo/ProgramData"
mkdir -p "$ProgramData/Talvex for Windows"
echo "Demonstration folder: $demo"
QT_QPA_PLATFORM=offscreen build/bin/zeb /XA
echo "zeb ended with exit code $?"
echo "--- $ProgramData/Talvex for Windows/KORVAZEB.INI"
cat "$ProgramData/Talvex for Windows/KORVAZEB.INI"
