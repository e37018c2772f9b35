#!/usr/bin/env bash
# Installs what is missing, builds the tests under AddressSanitizer and UBSan into build-asan/ (or
# $DOVREL_BUILD_DIR) and runs every test offscreen; then compiles the optimised client users run, so that a change
# breaking it fails here too.
#   DOVREL_SANITIZE=0 scripts/run_tests.sh   the same without the sanitizers, in build/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
if [ "${DOVREL_SANITIZE:-1}" = "1" ]; then
    BUILD_DIR="${DOVREL_BUILD_DIR:-build-asan}"
    DOVREL_BUILD_DIR="$BUILD_DIR" scripts/build.sh -DDOVREL_SANITIZE=ON
else
    BUILD_DIR="${DOVREL_BUILD_DIR:-build}"
    DOVREL_BUILD_DIR="$BUILD_DIR" scripts/build.sh -DDOVREL_SANITIZE=OFF
fi
# The screens the tests build (every page, dialog and record page of the screen audit among them) are saved
# to one folder of the build tree and kept there after the run, to be looked at.
case "$BUILD_DIR" in
    /*) SCREENSHOTS_DIR="$BUILD_DIR/screenshots" ;;
    *) SCREENSHOTS_DIR="$PWD/$BUILD_DIR/screenshots" ;;
esac
rm -rf "$SCREENSHOTS_DIR"
mkdir -p "$SCREENSHOTS_DIR"
export DOVREL_SCREENSHOTS="$SCREENSHOTS_DIR"
# The tests' own environment (offscreen, sanitizer options) is set by CTest.
JOBS="${DOVREL_JOBS:-$(nproc)}"
# DOVREL_STRESS=1: every test program keeps cores busy while it runs (tests/support/test_main.cpp), the
# programs running side by side sharing the machine's cores out among them, so the whole run meets a machine
# with every core taken.
if [ "${DOVREL_STRESS:-0}" != "0" ]; then
    export DOVREL_STRESS_THREADS="${DOVREL_STRESS_THREADS:-$(( ($(nproc) + JOBS - 1) / JOBS ))}"
fi
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" || status=$?
echo "Screens the tests built: $SCREENSHOTS_DIR"
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
DOVREL_BUILD_DIR="${DOVREL_RELEASE_BUILD_DIR:-build-release}" scripts/build_client.sh
