# Sourced by the build scripts: CACHE_ARGS holds the CMake arguments that put ccache in front of the
# compilers (empty without ccache). Paths are cached relative to the checkout, so that every clone on
# the machine hits the objects another one compiled; CCACHE_DIR, when set, says where the cache is.
CACHE_ARGS=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$ROOT"
  export CCACHE_NOHASHDIR=1
  CACHE_ARGS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
