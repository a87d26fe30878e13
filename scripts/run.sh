#!/usr/bin/env bash
# Builds and runs the cashier's program against the fiscal printer emulator.
#
#   bash scripts/run.sh              the program, with the emulator on COM3
#   bash scripts/run.sh --emulator   only the emulator, in the foreground
#
# The emulator runs in the background with its port link in run/ports, its
# journal (what the printer prints) in run/diario.txt and its raw log (every
# command it receives) in run/registro.log; it stops when the program ends.
# The program works in run/, which the first run seeds with the sample
# catalogue and departments of samples/. Without a display it runs under
# xvfb-run. Extra arguments go to the emulator (see: build/bin/fpemu --help).
set -euo pipefail
cd "$(dirname "$0")/.."

solo_emulador=false
if [ "${1:-}" = "--emulator" ]; then
  solo_emulador=true
  shift
fi

bash scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if $solo_emulador; then
  cmake --build "$BUILD_DIR" --target fpemu fpctrl
else
  cmake --build "$BUILD_DIR" --target fpemu fpctrl Morvalin
fi
case "$BUILD_DIR" in
  /*) BIN="$BUILD_DIR/bin" ;;
  *) BIN="$PWD/$BUILD_DIR/bin" ;;
esac

mkdir -p run/ports
cd run

if $solo_emulador; then
  echo "Programs reach the printer with FPCTRL_PORTS=$PWD/ports and the port name \"COM3\"."
  echo "What the printer prints (its journal) and every command it receives (its raw log) show below."
  exec "$BIN/fpemu" --dir ports --port 3 "$@"
fi

# The program ships no data: the first run starts from the samples.
for f in productos.txt departamentos.txt; do
  [ -e "$f" ] || cp "../samples/$f" "$f"
done

# A link left in ports/ is the emulator's to judge: it replaces one whose
# emulator is gone and will not take COM3 from one that still runs.
"$BIN/fpemu" --dir ports --port 3 --journal diario.txt --log registro.log "$@" >fpemu.out 2>&1 &
emulador=$!
trap 'kill "$emulador" 2>/dev/null || true; wait "$emulador" 2>/dev/null || true' EXIT

# The printer is ready once it says it serves COM3; until then a link there
# may still be the one a killed emulator left.
listo() { grep -q "fiscal printer on COM3" fpemu.out; }
for _ in $(seq 100); do
  listo && break
  kill -0 "$emulador" 2>/dev/null || { cat fpemu.out >&2; exit 1; }
  sleep 0.1
done
listo || { echo "run.sh: the emulator made no port link" >&2; cat fpemu.out >&2; exit 1; }

export FPCTRL_PORTS="$PWD/ports"
# Prices and amounts are typed and read with a decimal comma, as at the counter.
export LANG=${PROGRAM_LANG:-es_VE.UTF-8}
echo "Printer: COM3 (FPCTRL_PORTS=$FPCTRL_PORTS); journal run/diario.txt, raw log run/registro.log."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  xvfb-run -a "$BIN/Morvalin"
else
  "$BIN/Morvalin"
fi
