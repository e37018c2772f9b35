#!/usr/bin/env python3
"""The processor time the client spends opening the reservation board, measured from outside the client.

Starts the demo backend, then, run after run, the optimised client under Xvfb through dovrel-board-cpu-probe,
signed in (the session token stands in the preferences file of an empty home folder, as on a desktop without a
credential store). The client opens on the board; the probe waits until it is idle, clicks the side menu's
"Guests" entry, waits, clicks "Bookings" and waits again, and reads the client's user and system time from
/proc/PID/stat after each step. The board's figure is the last step: building the page, its four loads (the
window's bookings, blockers, holds and the rooms' states), the grid's layout and its painting.

    tools/board_benchmark/board_cpu.py --build build-release --runs 11 [--baseline OTHER-BUILD-FOLDER]
        [--large-property]

--baseline runs the client of another build folder alternately with the first (the fair before/after
comparison on a shared machine). --large-property serves the demo's large property instead (300 rooms in 20
types, 6,000 bookings in the window) and opens the board on a 56-day window with every room type open, as the
benchmark lays it out. See README.md.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

# The side menu's entries in the client's 1280x800 window (the menu is expanded at that width).
GUESTS_ENTRY = "120,607"
BOOKINGS_ENTRY = "120,337"


# The large property's room types, all open on its board.
LARGE_PROPERTY_TYPES = 20


def start_demo(build, large):
    program = os.path.join(build, "tools/demo_backend/dovrel-demo-backend")
    command = [program, "--port", "0"] + (["--large-property"] if large else [])
    demo = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    line = demo.stdout.readline()
    match = re.search(r"Demo backend at (\S+)", line)
    if not match:
        demo.kill()
        sys.exit("the demo backend did not start: " + line)
    return demo, match.group(1).rstrip("/")


def run_once(build, probe, origin, shots, large):
    home = tempfile.mkdtemp(prefix="dovrel-board-cpu-")
    try:
        config = os.path.join(home, ".config", "Dovrel")
        os.makedirs(config)
        preferences = os.path.join(config, "Dovrel.conf")
        with open(preferences, "w") as file:
            file.write("[General]\nsession_token=demo-session\n")
            if large:
                types = ", ".join(str(t) for t in range(1, LARGE_PROPERTY_TYPES + 1))
                file.write(f"bookingWindowDays=56\nexpandedRoomTypeIds={types}\n")
        os.chmod(preferences, 0o600)
        environment = dict(os.environ)
        environment.pop("WAYLAND_DISPLAY", None)
        environment.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "DOVREL_API_ORIGIN": origin,
            "QT_QPA_PLATFORM": "xcb",
            "QT_XCB_NO_XI2": "1",
            "LANGUAGE": "en",
        })
        # A session bus of its own without a credential service: the client reads the token from its
        # preferences file.
        command = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", probe, "--idle", "800"]
        if shots:
            command += ["--shot", shots]
        command += ["--click", GUESTS_ENTRY, "--click", BOOKINGS_ENTRY, "--",
                    os.path.join(build, "dovrel")]
        result = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=120)
        figures = dict(re.findall(r"(\w+)=([\d.]+)", result.stdout))
        if result.returncode != 0 or "click2_cpu_ms" not in figures:
            sys.exit("the probe failed:\n" + result.stdout + result.stderr)
        return {name: float(value) for name, value in figures.items()}
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-release")
    parser.add_argument("--baseline", help="another build folder, run alternately")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--shots", help="save the window after each step as PREFIX<N>.ppm (first run only)")
    parser.add_argument("--large-property", action="store_true",
                        help="the demo's large property, every room type open on a 56-day window")
    arguments = parser.parse_args()
    builds = [arguments.build] + ([arguments.baseline] if arguments.baseline else [])
    probe = os.path.join(arguments.build, "tools/board_benchmark/dovrel-board-cpu-probe")
    demo, origin = start_demo(arguments.build, arguments.large_property)
    try:
        figures = {build: [] for build in builds}
        for run in range(arguments.runs + 1):
            for build in builds:
                shots = arguments.shots if run == 0 and build == builds[0] else None
                measured = run_once(build, probe, origin, shots, arguments.large_property)
                if run > 0:  # the first run of each only warms the caches
                    figures[build].append(measured)
        for build in builds:
            board = [f["click2_cpu_ms"] for f in figures[build]]
            gui = [f["click2_gui_cpu_ms"] for f in figures[build]]
            start = [f["start_cpu_ms"] for f in figures[build]]
            print(f"{build}: opening the board {statistics.median(board):.0f} ms of processor time "
                  f"(median of {len(board)}, {min(board):.0f}..{max(board):.0f}), "
                  f"GUI thread {statistics.median(gui):.0f} ms ({min(gui):.0f}..{max(gui):.0f}); "
                  f"start to the first board {statistics.median(start):.0f} ms")
        print("load average at the end: " + " ".join(f"{load:.1f}" for load in os.getloadavg()))
    finally:
        demo.kill()
        demo.wait()


if __name__ == "__main__":
    main()
