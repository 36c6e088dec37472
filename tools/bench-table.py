#!/usr/bin/env python3
"""Start-up, memory, idle CPU and round-after-round benchmarks of the table
client, each measured beside a bare Qt window (mj-bare-window) in the same
run and printed as a ratio.

  tools/bench-table.py startup [--runs N]
      process start to the login frame on the server's socket; the client's
      figure is less the 200 ms login step (four ticks of the main loop).
      Also the CPU time each process used by then, which a busy machine
      disturbs less, summed over its threads' /proc/<pid>/task/*/schedstat
      (nanoseconds: the 10 ms clock ticks of /proc/<pid>/stat read 0 for a
      start-up this short).
  tools/bench-table.py memory [--runs N] [--wait S] [--camera-pattern] [--screen WxH]
      anonymous memory (smaps_rollup) seated at the stand-in's demo table,
      S seconds after login (30 by default), and the CPU used while idle
      there (from 5 s after login to the end of the wait), both from the
      clock ticks of /proc/<pid>/stat and, in nanoseconds, from the threads'
      /proc/<pid>/task/*/schedstat. --camera-pattern gives the client the
      test-pattern camera (MJ_TEST_CAMERA=pattern); without it the client
      has no camera.
  tools/bench-table.py rounds [--rounds N]
      N rounds (20 by default) against the stand-in's table: anonymous
      memory after each settlement and the growth per round.

The idle CPU figure is the CPU time used over the idle span divided by its
length (the client's 50 ms main loop keeps it above a bare window's, which
sleeps); the CPU time from process start includes the start-up.

The tool first builds what it runs (mj-table, mj-standin and
mj-bare-window) in the build folder, configuring it when it is not yet and
turning MJ_BENCH on in a tree configured without it (as tools/run.sh
configures build/); the tree's other options stay. The programs run
offscreen unless
--platform says otherwise (under a display, for example inside
xvfb-run with --platform xcb, the client holds more memory: the window
system's buffers). Qt's offscreen screen is 800 x 800: the client takes
its small scale there and stretches its 800 x 600 background over an
800 x 768 table; --screen WxH gives the offscreen programs a screen of that
size instead (1024x768: the table at its design size). A shared machine is
noisy: each figure is the median of the runs.
"""

import argparse
import json
import os
import queue
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOGIN_STEP_MS = 200.0
FRAME = 272
CLK_TCK = os.sysconf("SC_CLK_TCK")


def lobby_line(port):
    # 15 fields, each closed by '$': seated, direct connection.
    return f"player1$token123$127.0.0.1${port}$Table 1$0$$0$$$1$$Mahjong table 1$0$0$"


PROGRAMS = ("mj-table", "mj-standin", "mj-bare-window")


def cmake(argv):
    """Runs cmake quietly; on failure shows the end of its output and stops."""
    done = subprocess.run(["cmake"] + argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        print("\n".join(done.stdout.splitlines()[-30:]), file=sys.stderr)
        sys.exit(f"bench-table: cmake {' '.join(argv)} failed")


def build_programs(build):
    """Builds the programs the benchmarks run. The bare window exists only
    with MJ_BENCH on (not in the sanitizer tree)."""
    cache = {}
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                m = re.match(r"(MJ_BENCH|MJ_SANITIZE):BOOL=(\S+)", line)
                if m:
                    cache[m.group(1)] = m.group(2).upper() in ("ON", "1", "TRUE", "YES")
    except FileNotFoundError:
        cache = None
    if cache is None:
        print(f"bench-table: configuring {build} (RelWithDebInfo, MJ_BENCH on)", flush=True)
        cmake(["-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
               "-DMJ_TESTS=OFF", "-DMJ_BENCH=ON"])
    elif cache.get("MJ_SANITIZE"):
        sys.exit(f"bench-table: {build} is a sanitizer tree, which has no bare window: give a normal tree (--build)")
    elif not cache.get("MJ_BENCH"):
        print(f"bench-table: {build} was configured without the benchmarks: turning MJ_BENCH on", flush=True)
        cmake(["-S", ROOT, "-B", build, "-DMJ_BENCH=ON"])
    print(f"bench-table: building {', '.join(PROGRAMS)} in {build}", flush=True)
    cmake(["--build", build, "--target", *PROGRAMS])


class Bench:
    def __init__(self, args):
        build_programs(os.path.abspath(args.build))
        self.bin = os.path.abspath(os.path.join(args.build, "bin"))
        self.tmp = tempfile.mkdtemp(prefix="mj-bench-")
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ)
        # A runtime folder of its own: the client's single-copy lock and lobby
        # endpoint do not meet those of other clients on the machine.
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["QT_QPA_PLATFORM"] = args.platform
        if args.screen:
            if args.platform != "offscreen":
                sys.exit("--screen sizes the offscreen screen: leave --platform out")
            conf = os.path.join(self.tmp, "screen.json")
            with open(conf, "w") as f:
                json.dump({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0,
                                        "width": args.screen[0], "height": args.screen[1],
                                        "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]}, f)
            self.env["QT_QPA_PLATFORM"] = f"offscreen:configfile={conf}"
        self.env.pop("MJ_TEST_CAMERA", None)
        if getattr(args, "camera_pattern", False):
            self.env["MJ_TEST_CAMERA"] = "pattern"

    def close(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def exe(self, name):
        return os.path.join(self.bin, name)

    def spawn(self, argv, **kw):
        return subprocess.Popen(argv, env=self.env, cwd=self.tmp, stdin=subprocess.DEVNULL,
                                stdout=kw.get("stdout", subprocess.DEVNULL), stderr=subprocess.DEVNULL,
                                text=kw.get("text", False))


def end(proc):
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def listener():
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.bind(("127.0.0.1", 0))
    srv.listen(4)
    srv.settimeout(30)
    return srv, srv.getsockname()[1]


def read_frame(srv):
    conn, _ = srv.accept()
    conn.settimeout(30)
    got = 0
    while got < FRAME:
        chunk = conn.recv(FRAME - got)
        if not chunk:
            raise RuntimeError("the connection closed before a whole frame")
        got += len(chunk)
    return conn


def anonymous_kb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Anonymous:"):
                return int(line.split()[1])
    raise RuntimeError("no Anonymous line in smaps_rollup")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def run_ns(pid):
    """Nanoseconds on a CPU of all the process's live threads (schedstat's
    first field), far finer than the 10 ms ticks of /proc/<pid>/stat. A
    thread that ends between two readings takes its time with it, so this
    is read over spans where the thread set does not change."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


class Standin:
    """The stand-in server on a script, its stdout read line by line."""

    def __init__(self, bench, script_text):
        path = os.path.join(bench.tmp, "table.script")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script_text)
        self.proc = bench.spawn([bench.exe("mj-standin"), "--port", "0", "--script", path],
                                stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        first = self.wait_for(lambda l: l.startswith("PORT ") or l.startswith("FAIL"), 10)
        if not first.startswith("PORT "):
            raise RuntimeError(f"the stand-in did not start: {first}")
        self.port = int(first.split()[1])

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def wait_for(self, pred, timeout):
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("the stand-in's awaited line did not come")
            line = self.lines.get(timeout=left)
            if line is None:
                raise RuntimeError("the stand-in ended")
            if pred(line):
                return line

    def close(self):
        end(self.proc)


def script(name):
    with open(os.path.join(ROOT, "tools", "scripts", name), encoding="utf-8") as f:
        return f.read()


def median(xs):
    return statistics.median(xs)


def report(title, unit, client, bare, digits=1):
    c, b = median(client), median(bare)
    ratio = f"{c / b:.2f} x" if b > 0 else "n/a (the bare window used none)"
    print(f"{title}: client {c:.{digits}f} {unit}, bare window {b:.{digits}f} {unit}, ratio {ratio}"
          f"  (medians of {len(client)} runs; client {', '.join(f'{x:.{digits}f}' for x in client)};"
          f" bare {', '.join(f'{x:.{digits}f}' for x in bare)})", flush=True)


def run_startup(bench, args):
    client, bare, cpu_client, cpu_bare = [], [], [], []
    for _ in range(args.runs):
        for kind in ("client", "bare"):
            srv, port = listener()
            argv = ([bench.exe("mj-table"), lobby_line(port)] if kind == "client"
                    else [bench.exe("mj-bare-window"), "127.0.0.1", str(port)])
            t0 = time.monotonic()
            proc = bench.spawn(argv)
            conn = None
            try:
                conn = read_frame(srv)
                ms = (time.monotonic() - t0) * 1000.0
                cpu = run_ns(proc.pid) / 1e6
            finally:
                if conn:
                    conn.close()
                srv.close()
                end(proc)
            if kind == "client":
                client.append(ms - LOGIN_STEP_MS)
                cpu_client.append(cpu)
            else:
                bare.append(ms)
                cpu_bare.append(cpu)
    report("start-up to the login frame", "ms", client, bare)
    # CPU time depends less on what else the machine does than the clock.
    report("CPU time to the login frame (schedstat)", "ms", cpu_client, cpu_bare)


def run_memory(bench, args):
    mem_c, mem_b, cpu_c, cpu_b, all_c, all_b = [], [], [], [], [], []
    ns_c, ns_b = [], []
    settle = min(5.0, args.wait / 2)
    for _ in range(args.runs):
        standin = client = bare = conn = srv = None
        try:
            standin = Standin(bench, script("demo.script"))
            client = bench.spawn([bench.exe("mj-table"), lobby_line(standin.port)])
            srv, port = listener()
            bare = bench.spawn([bench.exe("mj-bare-window"), "127.0.0.1", str(port)])
            standin.wait_for(lambda l: l.startswith("RECV cmd=18 "), 30)
            conn = read_frame(srv)
            login = time.monotonic()
            time.sleep(settle)
            c0, b0, t0 = cpu_seconds(client.pid), cpu_seconds(bare.pid), time.monotonic()
            n0c, n0b = run_ns(client.pid), run_ns(bare.pid)
            time.sleep(max(0.0, login + args.wait - time.monotonic()))
            n1c, n1b = run_ns(client.pid), run_ns(bare.pid)
            c1, b1, t1 = cpu_seconds(client.pid), cpu_seconds(bare.pid), time.monotonic()
            ns_c.append(100.0 * (n1c - n0c) / 1e9 / (t1 - t0))
            ns_b.append(100.0 * (n1b - n0b) / 1e9 / (t1 - t0))
            mem_c.append(anonymous_kb(client.pid) / 1024.0)
            mem_b.append(anonymous_kb(bare.pid) / 1024.0)
            cpu_c.append(100.0 * (c1 - c0) / (t1 - t0))
            cpu_b.append(100.0 * (b1 - b0) / (t1 - t0))
            all_c.append(c1 * 1000.0)
            all_b.append(b1 * 1000.0)
        finally:
            if conn:
                conn.close()
            if srv:
                srv.close()
            end(client)
            end(bare)
            if standin:
                standin.close()
    report(f"anonymous memory seated, {args.wait:g} s after login", "MB", mem_c, mem_b)
    report(f"idle CPU seated, {settle:g}-{args.wait:g} s after login", "% of a core", cpu_c, cpu_b, 2)
    report(f"idle CPU seated (schedstat, ns), {settle:g}-{args.wait:g} s after login", "% of a core", ns_c, ns_b, 3)
    report(f"CPU time from process start to {args.wait:g} s after login", "ms", all_c, all_b, 0)


def run_rounds(bench, args):
    text = script("play.script")
    # The stand-in answers the client's prompts after 300 ms.
    text = re.sub(r"^play .*$", f"play seed=2026 seat=2 secs=15 countdown=1 rounds={args.rounds + 1} answer=300 pace=20 timeout=0",
                  text, flags=re.M)
    text = text.replace("wait 2000", "wait 500")
    history = os.path.join(bench.bin, "info.mh")
    if os.path.exists(history):
        os.remove(history)
    standin = client = None
    anon, sizes = [], []
    try:
        standin = Standin(bench, text)
        client = bench.spawn([bench.exe("mj-table"), lobby_line(standin.port)])
        standin.wait_for(lambda l: l.startswith("RECV cmd=18 "), 30)
        time.sleep(1.0)
        login_kb = anonymous_kb(client.pid)
        for n in range(1, args.rounds + 1):
            standin.wait_for(lambda l, n=n: l.startswith(f"SETTLED round={n}"), 600)
            # Let the result windows show before the sample.
            time.sleep(1.0)
            anon.append(anonymous_kb(client.pid))
            sizes.append(os.path.getsize(history) if os.path.exists(history) else 0)
            print(f"round {n}: anonymous {anon[-1] / 1024.0:.2f} MB, history file {sizes[-1]} bytes", flush=True)
    finally:
        end(client)
        if standin:
            standin.close()
        if os.path.exists(history):
            os.remove(history)
    # The first round's results make the result windows and read their
    # pictures once; the growth that matters is from round to round after it.
    base = 1 if len(anon) > 2 else 0
    span = len(anon) - 1 - base
    per_round = (anon[-1] - anon[base]) / span if span > 0 else 0.0
    file_per_round = (sizes[-1] - sizes[base]) / span if span > 0 else 0.0
    print(f"anonymous memory: {login_kb / 1024.0:.2f} MB at login, {anon[base] / 1024.0:.2f} MB after round {base + 1}, "
          f"{anon[-1] / 1024.0:.2f} MB after round {len(anon)}: {per_round:.1f} KB a round from round {base + 1} on "
          f"(history file {file_per_round:.0f} bytes a round)")


def screen_size(text):
    m = re.fullmatch(r"(\d{3,5})x(\d{3,5})", text)
    if not m:
        raise argparse.ArgumentTypeError("a size such as 1024x768")
    return int(m.group(1)), int(m.group(2))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("what", choices=("startup", "memory", "rounds"))
    p.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder (build)")
    p.add_argument("--platform", default="offscreen", help="QT_QPA_PLATFORM for both programs (offscreen)")
    p.add_argument("--runs", type=int, default=None, help="runs of each (startup 11, memory 3)")
    p.add_argument("--wait", type=float, default=30.0, help="memory: seconds after login (30)")
    p.add_argument("--rounds", type=int, default=20, help="rounds: rounds to play (20)")
    p.add_argument("--screen", type=screen_size, default=None,
                   help="offscreen: the screen's size, WxH (Qt's own: 800x800)")
    p.add_argument("--camera-pattern", action="store_true",
                   help="memory: the client gets the test-pattern camera (MJ_TEST_CAMERA=pattern)")
    args = p.parse_args()
    if args.runs is None:
        args.runs = 11 if args.what == "startup" else 3
    if args.runs < 1 or args.wait <= 0 or args.rounds < 1:
        p.error("--runs, --wait and --rounds must be positive")
    bench = Bench(args)
    try:
        {"startup": run_startup, "memory": run_memory, "rounds": run_rounds}[args.what](bench, args)
    finally:
        bench.close()


if __name__ == "__main__":
    main()
