#!/usr/bin/env bash
# Installs what is missing, builds the suite (release) and runs its main job.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

bash "$ROOT/scripts/install-deps.sh"

BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_TESTS=OFF
cmake --build "$BUILD" -j "$JOBS"

# Build summary: every deliverable built so far and what it exports.
echo "WexaScan suite build summary ($BUILD)"
for lib in "$BUILD"/lib/*.so; do
  exports=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TW]$/' | wc -l)
  printf '  %-28s %4d exported functions\n' "$(basename "$lib")" "$exports"
done
