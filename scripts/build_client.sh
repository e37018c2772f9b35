#!/usr/bin/env bash
# Builds what users run: the client and the demo backend, optimised with debug information (RelWithDebInfo),
# without the tests, into build-release/ (or $DOVREL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
export DOVREL_BUILD_DIR="${DOVREL_BUILD_DIR:-build-release}" DOVREL_BUILD_TYPE=RelWithDebInfo
scripts/build.sh -DDOVREL_BUILD_TESTS=OFF -DDOVREL_SANITIZE=OFF -- dovrel dovrel-demo-backend
