#!/usr/bin/env bash
# Installs what is missing, builds the suite (release) and runs its main job.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

bash "$ROOT/scripts/install-deps.sh"

BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_TESTS=OFF
cmake --build "$BUILD" -j "$JOBS"
# Put the backend where the SANE client library's discovery looks for it (system SANE folder, dll.d).
bash "$ROOT/modules/sane_user/tools/install-backend.sh" "$BUILD"

# On a desktop: start the scan program WexaScan on the user's display (it opens the simulated scanner
# through the wexasane backend). Without a display, say so and run the headless scan below.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${WEXA_HEADLESS:-}" ]; then
  echo "Starting WexaScan on the display ${DISPLAY:-$WAYLAND_DISPLAY}"
  export WEXA_LOG_DIR="${WEXA_LOG_DIR:-$BUILD/log}"
  exec "$BUILD/bin/WexaScan" "$@"
fi
echo "run-main: no display (DISPLAY and WAYLAND_DISPLAY are unset): running the headless scan through scanimage instead of WexaScan"

# Main job: scan the simulated scanner's feeder through Debian's scanimage and the wexasane backend.
OUT="${WEXA_SCAN_DIR:-$ROOT/build/scans}"
SANE_DIR="$BUILD/sane.d"
mkdir -p "$OUT" "$SANE_DIR"
echo wexasane > "$SANE_DIR/dll.conf"
export SANE_CONFIG_DIR="$SANE_DIR" LD_LIBRARY_PATH="$BUILD/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export WEXA_LOG_DIR="${WEXA_LOG_DIR:-$BUILD/log}"

DEVICE="$(scanimage -f '%d%n' | head -n 1)"
if [ -z "$DEVICE" ]; then
  echo "run-main: no scanner found through the wexasane backend" >&2
  exit 1
fi
echo "Scanning every sheet of '$DEVICE' (300 dpi colour, duplex) into $OUT"
rm -f "$OUT"/page-*.png
scanimage -d "$DEVICE" --resolution 300 --format=png --batch="$OUT/page-%03d.png" --batch-print
echo "$(ls "$OUT"/page-*.png | wc -l) pages written to $OUT"
