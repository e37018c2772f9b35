#!/usr/bin/env python3
"""Writes startup-order.txt: the client's functions that run from its start until its first page has settled.
The optimised client is linked with this list (cmake/StartupOrder.cmake), so those functions lie together instead
of being spread over the whole program.

    tools/startup_order/make_startup_order.py [--build build-release] [--seconds 60]

Runs the optimised client of the build folder under callgrind (Debian's valgrind package) on its own Xvfb, with an empty
home folder and against the demo backend of the same folder, so its first page is the login page; stops it after
the given seconds (callgrind runs the client about fifty times slower) and lists every function of the client that
ran, as the linker names them (optimiser clones and cold parts included). Run it again when start-up code has
changed much: names that no longer exist are skipped by the linker, new start-up functions merely land elsewhere.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'startup_bench'))
from run_startup_bench import free_port, wait_for_port  # noqa: E402  (the demo backend is started alike)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default=os.path.join(ROOT, 'build-release'))
    parser.add_argument('--seconds', type=float, default=60.0, help='how long the client runs under callgrind')
    parser.add_argument('--out', default=os.path.join(HERE, 'startup-order.txt'))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    client = os.path.join(build, 'dovrel')

    with tempfile.TemporaryDirectory(prefix='dovrel-order-') as home:
        profile = os.path.join(home, 'callgrind.out')
        record(build, client, home, profile, args.seconds)
        names = functions_of(profile, client)
    with open(args.out, 'w') as out:
        out.write('# The client\'s functions that run before its first page has settled; make_startup_order.py.\n')
        # Sorted, so that a new list differs from the last by what changed; their order among themselves
        # matters little, their being together is what counts.
        out.writelines(name + '\n' for name in sorted(names))
    print(f'{len(names)} functions written to {args.out}')


def record(build, client, home, profile, seconds):
    port = free_port()
    display = f':{200 + os.getpid() % 700}'
    xvfb = subprocess.Popen(['Xvfb', display, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    backend = subprocess.Popen([os.path.join(build, 'tools/demo_backend/dovrel-demo-backend'), '--port', str(port)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_port(port)
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
                   XDG_DATA_HOME=os.path.join(home, 'data'), XDG_CACHE_HOME=os.path.join(home, 'cache'),
                   QT_QPA_PLATFORM='xcb', DOVREL_API_ORIGIN=f'http://127.0.0.1:{port}')
        run = subprocess.Popen(['valgrind', '--tool=callgrind', '--demangle=no', f'--callgrind-out-file={profile}',
                                client], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        # callgrind writes its profile when the client is told to end.
        run.terminate()
        try:
            run.wait(timeout=60)
        except subprocess.TimeoutExpired:
            run.kill()
            run.wait()
        if not os.path.exists(profile) or os.path.getsize(profile) == 0:
            sys.exit('callgrind wrote no profile')
    finally:
        backend.terminate()
        backend.wait()
        xvfb.terminate()
        xvfb.wait()


def functions_of(profile, client):
    """The functions of `client` in a callgrind profile, each once."""
    objects, functions = {}, {}
    current_object = None
    client = os.path.realpath(client)
    names, seen = [], set()
    with open(profile) as f:
        for line in f:
            line = line.rstrip('\n')
            match = re.match(r'^(c?ob)=\((\d+)\)(?: (.*))?$', line)
            if match:
                if match.group(3):
                    objects[match.group(2)] = match.group(3)
                if match.group(1) == 'ob':
                    current_object = os.path.realpath(objects.get(match.group(2), ''))
                continue
            match = re.match(r'^(c?fn)=\((\d+)\)(?: (.*))?$', line)
            if not match:
                continue
            if match.group(3):
                functions[match.group(2)] = match.group(3)
            if match.group(1) != 'fn' or current_object != client:
                continue
            # Recursion levels are marked 'N; addresses without a symbol are of no use to the linker.
            name = re.sub(r"'\d+$", '', functions.get(match.group(2), ''))
            if name and not name.startswith('0x') and ' ' not in name and name not in seen:
                seen.add(name)
                names.append(name)
    return names


if __name__ == '__main__':
    main()
