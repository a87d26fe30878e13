#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own folder and runs
# each one for a bounded time, a few at a time, starting from its seeds in
# fuzz/corpus/<target>. An input that crashes a target or breaks one of its
# properties fails the script, and the input is printed (hex and base64) with
# the command that replays it.
#
#   FUZZ_SECONDS    seconds per target (default 20)
#   FUZZ_JOBS       targets run at once (default 2)
#   FUZZ_TARGETS    which targets, separated by blanks (default: all)
#   FUZZ_BUILD_DIR  build folder (default build-fuzz)
#
# New inputs found on the way stay in <build folder>/run/<target>; the seeds
# in the repository are only read.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

SEGUNDOS=${FUZZ_SECONDS:-20}
PARALELOS=${FUZZ_JOBS:-2}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
OBJETIVOS=${FUZZ_TARGETS:-"fuzz_texto fuzz_totales fuzz_catalogo fuzz_cobro fuzz_trama fuzz_respuesta fuzz_motor"}

cmake -S fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

TRABAJO="$BUILD_DIR/run"
mkdir -p "$TRABAJO"
rm -f "$TRABAJO"/*.log "$TRABAJO"/*.informe "$TRABAJO"/hallazgo-*

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The data-file targets write a file each run: in memory they run ten times
# as many.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export BUILD_DIR TRABAJO SEGUNDOS

# One target; its report goes to a file of its own so that targets running at
# the same time do not mix their lines.
correr() {
  local t=$1
  local informe="$TRABAJO/$t.informe"
  mkdir -p "$TRABAJO/$t"
  if "$BUILD_DIR/$t" -max_total_time="$SEGUNDOS" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$TRABAJO/hallazgo-$t-" \
      "$TRABAJO/$t" "fuzz/corpus/$t" >"$TRABAJO/$t.log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$TRABAJO/$t.log")
    echo "fuzz: $t clean, ${runs:-?} runs in ${SEGUNDOS} s" >"$informe"
    return 0
  fi
  {
    echo "fuzz: $t FAILED; the end of its log:"
    grep -v '^#[0-9]' "$TRABAJO/$t.log" | tail -n 40
    local encontrado=0
    for f in "$TRABAJO"/hallazgo-"$t"-*; do
      [ -e "$f" ] || continue
      encontrado=1
      echo "reproducer $f ($(stat -c %s "$f") bytes):"
      od -A d -t x1z -v "$f" | head -n 64
      echo "base64: $(base64 -w0 "$f")"
      echo "replay: $BUILD_DIR/$t $f"
    done
    [ "$encontrado" = 1 ] || echo "(no reproducer was written; see $TRABAJO/$t.log)"
  } >"$informe"
  return 1
}
export -f correr

set +e
printf '%s\n' $OBJETIVOS | xargs -P "$PARALELOS" -I{} bash -c 'correr "$1"' _ {}
set -e

pasaron=0
fallaron=0
for t in $OBJETIVOS; do
  cat "$TRABAJO/$t.informe" 2>/dev/null || echo "fuzz: $t did not run"
  if grep -q ' clean, ' "$TRABAJO/$t.informe" 2>/dev/null; then
    pasaron=$((pasaron + 1))
  else
    fallaron=$((fallaron + 1))
  fi
done
echo "fuzz: $pasaron passed, $fallaron failed"
[ "$fallaron" -eq 0 ]
