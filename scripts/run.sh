#!/usr/bin/env bash
# Builds what is needed and runs the fiscal printer emulator in the
# foreground on COM3, with its port link in run/ports. Ctrl+C stops it.
# Extra arguments go to the emulator (see: build/bin/fpemu --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target fpemu fpctrl

mkdir -p run/ports
cd run
echo "Programs reach the printer with FPCTRL_PORTS=$PWD/ports and the port name \"COM3\"."
echo "What the printer prints (its journal) and every command it receives (its raw log) show below."
exec "../$BUILD_DIR/bin/fpemu" --dir ports --port 3 "$@"
