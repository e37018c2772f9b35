#!/usr/bin/env bash
# Configures and builds into build/ (or $DOVREL_BUILD_DIR), as $DOVREL_BUILD_TYPE (Dev by default).
#   scripts/build.sh [cmake options...] [-- targets...]     everything, or only the targets given
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${DOVREL_BUILD_DIR:-build}"
JOBS="${DOVREL_JOBS:-$(nproc)}"
CMAKE_ARGS=()
TARGETS=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
        shift
        TARGETS=("$@")
        break
    fi
    CMAKE_ARGS+=("$1")
    shift
done
GENERATOR=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD_DIR/Makefile" ]; then
    GENERATOR=(-G Ninja)
fi
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the checkout, so that every clone and work tree shares one cache.
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi
cmake -S . -B "$BUILD_DIR" "${GENERATOR[@]}" "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE="${DOVREL_BUILD_TYPE:-Dev}" \
    "${CMAKE_ARGS[@]}"
if [ ${#TARGETS[@]} -gt 0 ]; then
    cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]}"
else
    cmake --build "$BUILD_DIR" -j "$JOBS"
fi
