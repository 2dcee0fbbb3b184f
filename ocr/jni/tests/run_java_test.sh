#!/bin/sh
# Runs the Java test program in one set-up under -Xcheck:jni and fails on any JNI warning.
# Usage: run_java_test.sh <set-up> <java> <classpath> <libmvocrjni.so> <work root> [<minimal SDK library>]
set -eu
mode="$1"; java="$2"; classpath="$3"; bridge="$4"; root="$5"; minimal="${6:-}"
mkdir -p "$root"
work=$(mktemp -d "$root/$mode.XXXXXX")
trap 'rm -rf "$work"' EXIT

case "$mode" in
  nosdk)
    mkdir "$work/lib"; cp "$bridge" "$work/lib/libmvocrjni.so"; bridge="$work/lib/libmvocrjni.so" ;;
  minimal)
    mkdir "$work/lib"; cp "$bridge" "$work/lib/libmvocrjni.so"; cp "$minimal" "$work/lib/libmvocrdetect.so"
    bridge="$work/lib/libmvocrjni.so" ;;
esac

# Our libraries are sanitized in CI: java itself is not, so the ASan runtime must come first. The
# virtual machine uses SIGSEGV for its own checks and keeps memory to the end on purpose; a small
# quarantine keeps the resident-size check about leaks, not about freed blocks kept back.
if [ -n "${WEXA_ASAN_RUNTIME:-}" ]; then
  export LD_PRELOAD="$WEXA_ASAN_RUNTIME"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:handle_segv=0:allow_user_segv_handler=1:quarantine_size_mb=4:detect_leaks=0"
fi

set +e
"$java" -Xcheck:jni -Xms64m -Xmx64m -XX:+AlwaysPreTouch -XX:-UsePerfData -cp "$classpath" \
  JniBridgeTest "$mode" "$bridge" "$work/data" > "$work/out.log" 2> "$work/err.log"
rc=$?
set -e
cat "$work/out.log" "$work/err.log"
if [ $rc -ne 0 ]; then
  echo "java exited with $rc"
  exit 1
fi
if grep -q -e "WARNING in native method" -e "FATAL ERROR in native method" -e "^WARNING: JNI" "$work/out.log" \
     "$work/err.log"; then
  echo "JNI check reported a problem"
  exit 1
fi
# Standard output is the Java program's: the bridge writes its messages to standard error.
if grep -v -e "^FAILED: " -e " passed, .* failed$" -e "^resident growth" "$work/out.log" | grep -q .; then
  echo "something other than the Java program wrote to standard output"
  exit 1
fi
if [ "$mode" = minimal ] && ! grep -q "$(printf '^5\r$')" "$work/err.log"; then
  echo "the failed engine start code was not reported"
  exit 1
fi
exit 0
