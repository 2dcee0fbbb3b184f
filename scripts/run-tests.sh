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

# The compiler cache keys on paths relative to the checkout, so every clone of the project shares it.
source "$ROOT/scripts/compiler-cache.sh"

BUILD="$ROOT/build/asan"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWEXA_SANITIZE=ON -DWEXA_TESTS=ON "${CACHE_ARGS[@]}"
cmake --build "$BUILD" -j "$JOBS"
# The tests of the SANE client library need the backend where its discovery looks for it (the
# system SANE folder, dll.d), and they need the sanitized one. A sanitized backend breaks every
# plain SANE front end on the machine, so whatever happens the system ends with the release backend.
RELEASE="$ROOT/build/release"
install_release_backend() {
  cmake -S "$ROOT" -B "$RELEASE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_TESTS=OFF "${CACHE_ARGS[@]}" >/dev/null
  cmake --build "$RELEASE" -j "$JOBS" --target wexasane
  bash "$ROOT/modules/sane_user/tools/install-backend.sh" "$RELEASE"
}
trap 'status=$?; trap - EXIT; install_release_backend || true; exit $status' EXIT
bash "$ROOT/modules/sane_user/tools/install-backend.sh" "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600
trap - EXIT
install_release_backend
# A plain front end, with nothing preloaded, must find the scanner through the system's SANE.
listed=$(env -u LD_PRELOAD -u LD_LIBRARY_PATH -u SANE_CONFIG_DIR -u ASAN_OPTIONS scanimage -L 2>&1 || true)
if [[ $listed != *"wexasane:"* ]]; then
  echo "run-tests: a plain scanimage -L does not list the wexasane device after the tests: $listed" >&2
  exit 1
fi
echo "$listed"
# Listing loads what listing needs: the document reader (image files, PDF, OFD) only when documents are fed.
loaded=$({ env -u LD_PRELOAD -u LD_LIBRARY_PATH -u SANE_CONFIG_DIR -u ASAN_OPTIONS LD_DEBUG=files scanimage -L 2>&1 >/dev/null || true; } |
  sed -n 's/.*file=\([^ ]*\).*generating link map.*/\1/p' | sort -u)
if grep -E 'libWexaImgFmt|libofd|libqpdf|libboost' <<<"$loaded"; then
  echo "run-tests: a plain scanimage -L loads the document reader's libraries (above)" >&2
  exit 1
fi
# Nothing installed looks into a build folder.
for f in /usr/lib/$(gcc -print-multiarch)/sane/libsane-wexasane.so.1 /usr/local/lib/wexasane/*; do
  if readelf -d "$f" 2>/dev/null | grep -E '(RUNPATH|RPATH)' | grep -qv '\$ORIGIN\]'; then
    echo "run-tests: $f has a run path other than its own folder: $(readelf -d "$f" | grep -E 'RUNPATH|RPATH')" >&2
    exit 1
  fi
done

# Fuzzers need clang's libFuzzer; each target runs 30 s (WEXA_FUZZ_SECONDS), side by side.
FUZZ="$ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWEXA_FUZZ=ON "${CACHE_ARGS[@]}"
cmake --build "$FUZZ" -j "$JOBS"
ctest --test-dir "$FUZZ" --output-on-failure -j "$JOBS" --timeout 300
