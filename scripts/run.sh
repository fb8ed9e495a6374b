#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program: the window when a display is there,
# otherwise an unattended demonstration under the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/zeb "$@"
fi
exec bash scripts/demo.sh
