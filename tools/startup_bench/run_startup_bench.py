#!/usr/bin/env python3
"""Start-up benchmark: the client's first window against a bare Qt Widgets window showing one label.

Runs both programs alternately N times on one X server (Xvfb through xvfb-run unless DISPLAY is set and
--no-xvfb given), each through dovrel-startup-probe, which times fork to the first window being mapped and
reads the peak resident memory after a settling time. Prints the median, minimum and maximum of each, and
the client's medians as multiples of the bare window's.

    tools/startup_bench/run_startup_bench.py --build build-rel [--runs 21] [--settle 500] [--baseline DIR]
        [--linked] [-- CLIENT ARGS]

--baseline DIR adds the client of another build folder (an earlier commit) to the same alternating runs, so
that a change is compared with what it replaces under the same load. --linked adds the bare window linked
against every library the client links (dovrel-bare-window-linked): what loading those libraries costs alone.

The client runs with an empty home folder (no stored session or language) against the demo backend of the
same build folder, which refuses the missing session: the first window is the login page.
"""
import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time


def probe(probe_path, program, settle, env):
    for attempt in range(3):
        result = subprocess.run([probe_path, '--settle', str(settle), '--'] + program, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if 'cannot connect' not in result.stderr:
            break
        time.sleep(0.5)
    if result.returncode != 0:
        sys.exit(f'{program[0]}: {result.stderr.strip()}')
    out = result.stdout
    values = dict(item.split('=') for item in out.split())
    return float(values['map_ms']), int(values['peak_rss_kib']) / 1024.0


def describe(name, samples):
    times = [t for t, _ in samples]
    rss = [r for _, r in samples]
    return (f'{name:<8} map median {statistics.median(times):7.1f} ms (min {min(times):6.1f}, max {max(times):6.1f})'
            f'   peak RSS median {statistics.median(rss):6.1f} MiB (min {min(rss):5.1f}, max {max(rss):5.1f})')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', required=True, help='build folder holding dovrel and tools/startup_bench')
    parser.add_argument('--runs', type=int, default=21)
    parser.add_argument('--settle', type=int, default=500, help='ms the programs run on after the map')
    parser.add_argument('--no-xvfb', action='store_true', help='use the X server of DISPLAY')
    parser.add_argument('--baseline', help='build folder of an earlier client to measure alongside')
    parser.add_argument('--linked', action='store_true',
                        help='also measure the bare window linked against the client\'s libraries')
    parser.add_argument('client_args', nargs='*')
    args = parser.parse_args()

    if not args.no_xvfb and not os.environ.get('DOVREL_BENCH_IN_XVFB'):
        env = dict(os.environ, DOVREL_BENCH_IN_XVFB='1')
        # A display number of its own: several X servers may run on a shared machine.
        display = str(200 + os.getpid() % 700)
        command = ['xvfb-run', '-n', display, '-s', '-screen 0 1600x1000x24', sys.executable, os.path.abspath(__file__)]
        sys.exit(subprocess.call(command + sys.argv[1:], env=env))

    build = os.path.abspath(args.build)
    probe_path = os.path.join(build, 'tools/startup_bench/dovrel-startup-probe')
    bare = [os.path.join(build, 'tools/startup_bench/dovrel-bare-window')]
    client = [os.path.join(build, 'dovrel')] + args.client_args
    baseline = [os.path.join(os.path.abspath(args.baseline), 'dovrel')] + args.client_args if args.baseline else None
    linked = [os.path.join(build, 'tools/startup_bench/dovrel-bare-window-linked')] if args.linked else None
    port = free_port()
    backend = subprocess.Popen([os.path.join(build, 'tools/demo_backend/dovrel-demo-backend'), '--port', str(port)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_port(port)
        run_all(args, probe_path, bare, client, baseline, linked, port)
    finally:
        backend.terminate()
        backend.wait()


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def wait_for_port(port):
    for _ in range(200):
        try:
            socket.create_connection(('127.0.0.1', port), timeout=0.1).close()
            return
        except OSError:
            time.sleep(0.05)
    sys.exit('the demo backend did not start')


def run_all(args, probe_path, bare, client, baseline, linked, port):
    programs = [('bare', bare), ('client', client)] + ([('baseline', baseline)] if baseline else []) + (
        [('linked', linked)] if linked else [])
    with tempfile.TemporaryDirectory(prefix='dovrel-bench-') as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
                   XDG_DATA_HOME=os.path.join(home, 'data'), XDG_CACHE_HOME=os.path.join(home, 'cache'),
                   QT_QPA_PLATFORM='xcb', DOVREL_API_ORIGIN=f'http://127.0.0.1:{port}')
        env.pop('DOVREL_BENCH_IN_XVFB', None)
        # One run each first, so that all start from a warm disk cache.
        for _, program in programs:
            probe(probe_path, program, args.settle, env)
        results = {name: [] for name, _ in programs}
        for run in range(args.runs):
            order = list(programs)
            if run % 2:
                order.reverse()
            for name, program in order:
                results[name].append(probe(probe_path, program, args.settle, env))
    print(f'{args.runs} runs each, alternating, settle {args.settle} ms')
    for name, _ in programs:
        print(describe(name, results[name]))
    bare_time = statistics.median(t for t, _ in results['bare'])
    bare_rss = statistics.median(r for _, r in results['bare'])
    for name, _ in programs[1:]:
        time_ratio = statistics.median(t for t, _ in results[name]) / bare_time
        rss_ratio = statistics.median(r for _, r in results[name]) / bare_rss
        print(f'{name} / bare: time {time_ratio:.2f}x, peak RSS {rss_ratio:.2f}x')


if __name__ == '__main__':
    main()
