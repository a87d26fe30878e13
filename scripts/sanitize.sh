#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer (leak reports on) and
# UndefinedBehaviorSanitizer in a build folder of its own, and runs the whole
# test suite there. A finding fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

BUILD_DIR=${SANITIZE_BUILD_DIR:-build-asan}
# Unoptimised: the undefined-behaviour checks make -O1 three times slower to
# compile, and line tables suffice for the reports.
cmake -S . -B "$BUILD_DIR" -G Ninja -DSANITIZE=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-O0 -g1" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
supresiones="$PWD/scripts/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$supresiones:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
