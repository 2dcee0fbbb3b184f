#!/usr/bin/env bash
# Builds the whole suite for 64-bit little-endian MIPS with Debian's cross toolchain and runs its tests
# under qemu-user, then scans through the mips64el backend with Debian's mips64el scanimage.
#
# The mips64el libraries come from Debian's mips64el packages, extracted into a sysroot of the build
# folder (build/mips64el/sysroot) rather than installed beside the machine's own: several of them
# (sane-utils, Qt's tools) cannot be installed for two architectures at once, and the machine's own
# SANE and Qt stay as they are.
#
# Usage: bash scripts/cross-mips64el.sh [--no-tests] [--leave-out "label|label..."] [--ctest-args "..."]
# --leave-out: the emulated run leaves out the tests of these labels, and the build leaves out the test
# programs that carry them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"
RUN_TESTS=1
CTEST_ARGS=""
LEAVE_OUT=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --no-tests) RUN_TESTS=0 ;;
    --ctest-args) CTEST_ARGS=$2; shift ;;
    --leave-out) LEAVE_OUT=$2; shift ;;
    *) echo "usage: $0 [--no-tests] [--leave-out \"label|label...\"] [--ctest-args \"...\"]" >&2; exit 2 ;;
  esac
  shift
done

bash "$ROOT/scripts/install-deps.sh" --cross-mips64el

OUT="$ROOT/build/mips64el"
SYSROOT="$OUT/sysroot"
TRIPLE=mips64el-linux-gnuabi64
mkdir -p "$OUT"

# ---- the sysroot: made again only when the package list changes ----
mapfile -t MIPS_PACKAGES < <(bash "$ROOT/scripts/install-deps.sh" --print-mips64el-packages)
stamp="$(printf '%s\n' "${MIPS_PACKAGES[@]}" | sha256sum | cut -c1-16)"
if [[ ! -f $SYSROOT/.wexa-sysroot-$stamp ]]; then
  echo "cross-mips64el: extracting the mips64el sysroot (${#MIPS_PACKAGES[@]} packages and their dependencies)"
  rm -rf "$SYSROOT.new"
  mmdebstrap --quiet --variant=extract --architectures=mips64el \
    --include="$(IFS=,; echo "${MIPS_PACKAGES[*]}")" bookworm "$SYSROOT.new"
  # Absolute links (libz.so -> /lib/...) would point at the build machine; make them relative.
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    rel=$(realpath -m --relative-to="$(dirname "$link")" "$SYSROOT.new$target")
    ln -sfn "$rel" "$link"
  done < <(find "$SYSROOT.new" -type l -lname '/*' ! -path "$SYSROOT.new/dev/*" -print0)
  # Qt's CMake files name its code generators inside the sysroot; the build runs the host's.
  for tool in moc uic rcc qdbuscpp2xml qdbusxml2cpp; do
    if [[ -e $SYSROOT.new/usr/lib/qt5/bin/$tool ]]; then
      ln -sfn "/usr/lib/qt5/bin/$tool" "$SYSROOT.new/usr/lib/qt5/bin/$tool"
    fi
  done
  # qemu-user looks every absolute path up in the sysroot first: folders that the tests share with
  # the build machine (temporary files, devices) must not be shadowed by the sysroot's empty ones.
  rm -rf "$SYSROOT.new/tmp" "$SYSROOT.new/var/tmp" "$SYSROOT.new/dev"
  # The same goes for the interpreters that tests start to check files (Python's configparser):
  # theirs are the build machine's.
  rm -f "$SYSROOT.new"/usr/bin/python3*
  touch "$SYSROOT.new/.wexa-sysroot-$stamp"
  rm -rf "$SYSROOT"
  mv "$SYSROOT.new" "$SYSROOT"
fi

source "$ROOT/scripts/compiler-cache.sh"

# ---- build-time tools, built natively ----
HOST="$OUT/host-tools"
cmake -S "$ROOT" -B "$HOST" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_TESTS=OFF "${CACHE_ARGS[@]}" > "$OUT/host-tools.log"
cmake --build "$HOST" -j "$JOBS" --target wexa_host_tools >> "$OUT/host-tools.log"

# ---- the cross build ----
BUILD="$OUT/build"
start=$(date +%s)
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mips64el-toolchain.cmake" -DWEXA_MIPS_SYSROOT="$SYSROOT" \
  -DWEXA_HOST_TOOLS_DIR="$HOST" -DWEXA_TESTS=ON -DWEXA_SKIP_TEST_LABELS="${LEAVE_OUT//|/;}" -DWEXA_TEST_COMPILE_OPTIONS=-O0 "${CACHE_ARGS[@]}"
cmake --build "$BUILD" -j "$JOBS"
echo "cross-mips64el: build took $(( $(date +%s) - start )) s"

# Every deliverable is a MIPS ELF file.
for f in "$BUILD"/lib/*.so* "$BUILD"/bin/WexaScan; do
  [[ -f $f && ! -L $f ]] || continue
  file -b "$f" | grep -q 'ELF 64-bit LSB .*MIPS' || { echo "cross-mips64el: $f is not a mips64el ELF file" >&2; exit 1; }
done

if [[ $RUN_TESTS -eq 0 ]]; then
  exit 0
fi

# ---- the tests, under qemu-user (CTest prefixes every test with the emulator) ----
export QEMU_LD_PREFIX="$SYSROOT"
export QT_QPA_PLATFORM=offscreen
# Tests that start other programs of the build (a test main that restarts itself, the backend's
# helpers) need the kernel to run mips64el programs too: a binfmt_misc entry that hands them to
# qemu-user. It is added only for this run and removed at the end.
BINFMT=/proc/sys/fs/binfmt_misc
BINFMT_NAME=wexa-mips64el
if [[ ! -e $BINFMT/register ]]; then
  mount -t binfmt_misc binfmt_misc "$BINFMT" 2>/dev/null || true
fi
if [[ -e $BINFMT/register && ! -e $BINFMT/$BINFMT_NAME ]] && ! grep -qs 'magic 7f454c460201010000000000000000000[23]000800' "$BINFMT"/*; then
  # ELF, 64-bit, little-endian, executables and position-independent executables, machine 8 (MIPS).
  printf '%s' ":$BINFMT_NAME:M::\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x08\x00:\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$(command -v qemu-mips64el):F" \
    > "$BINFMT/register" && trap 'echo -1 > "$BINFMT/$BINFMT_NAME"' EXIT
fi
if [[ ! -e $BINFMT/$BINFMT_NAME ]] && ! grep -qs 'mips64el' "$BINFMT"/* 2>/dev/null; then
  echo "cross-mips64el: warning: the kernel cannot start mips64el programs (no binfmt_misc); tests that start other programs fail" >&2
fi
# Outside programs the tests call, in their mips64el form where they load our libraries.
WRAP="$OUT/wrap"
mkdir -p "$WRAP"
printf '#!/bin/sh\n# Debian'"'"'s mips64el scanimage from the sysroot, run under qemu-user.\nexec "%s/usr/bin/scanimage" "$@"\n' "$SYSROOT" > "$WRAP/scanimage"
printf '#!/bin/sh\nexec %s-nm "$@"\n' "$TRIPLE" > "$WRAP/nm"
chmod +x "$WRAP/scanimage" "$WRAP/nm"
export PATH="$WRAP:$PATH"
start=$(date +%s)
# shellcheck disable=SC2086
tests_status=0
LABEL_ARGS=()
[[ -n $LEAVE_OUT ]] && LABEL_ARGS=(-LE "$LEAVE_OUT")
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 900 "${LABEL_ARGS[@]}" $CTEST_ARGS || tests_status=$?
echo "cross-mips64el: emulated tests took $(( $(date +%s) - start )) s"

# ---- a scan through the mips64el backend with Debian's mips64el scanimage ----
SANE_LIB="$SYSROOT/usr/lib/$TRIPLE/sane"
mkdir -p "$SANE_LIB" "$OUT/sane.d" "$OUT/scans"
cp "$BUILD/lib/libsane-wexasane.so.1" "$SANE_LIB/"
echo wexasane > "$OUT/sane.d/dll.conf"
rm -f "$OUT"/scans/page-*.pnm
SANE_CONFIG_DIR="$OUT/sane.d" LD_LIBRARY_PATH="$BUILD/lib" WEXA_LOG_DIR="$OUT/log" \
  qemu-mips64el -L "$SYSROOT" "$SYSROOT/usr/bin/scanimage" --resolution 150 --format=pnm \
  --batch="$OUT/scans/page-%03d.pnm" --batch-count=2
for page in "$OUT"/scans/page-*.pnm; do
  pnmfile "$page"
done
[[ $(ls "$OUT"/scans/page-*.pnm | wc -l) -ge 1 ]] || { echo "cross-mips64el: no page scanned" >&2; exit 1; }
if [[ $tests_status -ne 0 ]]; then
  echo "cross-mips64el: tests failed under emulation" >&2
  exit "$tests_status"
fi
echo "cross-mips64el: done"
