#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UBSan into build-asan/ (or
# $DOVREL_BUILD_DIR) and runs every test offscreen; then compiles the optimised client users run, so that a
# change breaking it fails here too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
BUILD_DIR="${DOVREL_BUILD_DIR:-build-asan}"
DOVREL_BUILD_DIR="$BUILD_DIR" scripts/build.sh -DDOVREL_SANITIZE=ON
# The tests' own environment (offscreen, sanitizer options, leak suppressions) is set by CTest.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${DOVREL_JOBS:-$(nproc)}"
DOVREL_BUILD_DIR="${DOVREL_RELEASE_BUILD_DIR:-build-release}" scripts/build_client.sh
