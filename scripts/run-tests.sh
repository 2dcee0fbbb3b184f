#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test through CTest, then runs the libFuzzer targets for a bounded time.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

bash "$ROOT/scripts/install-deps.sh"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

BUILD="$ROOT/build/asan"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWEXA_SANITIZE=ON -DWEXA_TESTS=ON
cmake --build "$BUILD" -j "$JOBS"
# Put the backend where the SANE client library's discovery looks for it (system SANE folder, dll.d).
bash "$ROOT/modules/sane_user/tools/install-backend.sh" "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600

# Fuzzers need clang's libFuzzer; they run about 30 s each.
FUZZ="$ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWEXA_FUZZ=ON
cmake --build "$FUZZ" -j "$JOBS"
ctest --test-dir "$FUZZ" --output-on-failure -j "$JOBS" --timeout 300
