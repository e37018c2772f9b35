#!/usr/bin/env bash
# Installs what is missing, builds the client optimised (RelWithDebInfo) into build-release/, and starts it.
#   scripts/run_client.sh          the client against the service's origin (or $DOVREL_API_ORIGIN)
#   scripts/run_client.sh --demo   the client against a local demo backend serving a small demo property
#                                  (DOVREL_DEMO_DROP_EVERY=n: the demo carries out every n-th write and drops
#                                  its answer, as a link that loses the connection after the request)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
export DOVREL_BUILD_DIR="${DOVREL_RELEASE_BUILD_DIR:-build-release}"
scripts/build_client.sh
BUILD_DIR="$DOVREL_BUILD_DIR"

if [ "${1:-}" = "--demo" ]; then
    shift
    PORT="${DOVREL_DEMO_PORT:-8765}"
    "$BUILD_DIR/tools/demo_backend/dovrel-demo-backend" --port "$PORT" &
    DEMO_PID=$!
    trap 'kill $DEMO_PID 2>/dev/null || true' EXIT
    export DOVREL_API_ORIGIN="http://127.0.0.1:$PORT"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting the client under a virtual X server (xvfb-run)."
    exec xvfb-run -a "$BUILD_DIR/dovrel" "$@"
fi
"$BUILD_DIR/dovrel" "$@"
