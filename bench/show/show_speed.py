#!/usr/bin/env python3
"""Runs the whole show headless (no dump, no capture) several times and
reports, as min / median / max: wall time, CPU time, how many times faster
than the show plays on the display, and peak memory. With --baseline, an
earlier program takes turns with this one, run after run, so a busy machine
weighs on both alike, and the ratio of their median walls is given; the
machine's load averages are printed before and after.

    bench/show/show_speed.py [--runs N] [--kelvar PATH] [--baseline PATH] [-- extra kelvar options]
"""
import argparse, os, statistics, subprocess, tempfile, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
data = os.path.join(root, "data")


def run(cmd):
    """Wall seconds, CPU seconds and peak resident MiB of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=data, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    # 1 is the program's success status.
    if os.waitstatus_to_exitcode(status) != 1:
        raise SystemExit(f"{cmd} ended with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def show_refreshes(kelvar):
    """The number of scan-outs of a whole show, from a frame dump."""
    with tempfile.TemporaryDirectory() as dump:
        subprocess.run([kelvar, "--dump-frames", dump], cwd=data, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        with open(os.path.join(dump, "frames.tsv")) as tsv:
            return sum(1 for _ in tsv) - 1


def mmm(values, fmt="{:.3f}"):
    return " / ".join(fmt.format(v) for v in (min(values), statistics.median(values), max(values)))


def report(name, cmd, rows, show_seconds):
    wall = [r[0] for r in rows]
    cpu = [r[1] for r in rows]
    print(f"{name}: {' '.join(cmd)}")
    print(f"  wall s         {mmm(wall)}")
    print(f"  cpu s          {mmm(cpu)}")
    print(f"  x real time    {mmm([show_seconds / w for w in wall], '{:.0f}')} (show length / wall)")
    print(f"  peak MiB       {mmm([r[2] for r in rows], '{:.1f}')}")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--kelvar", default=os.path.join(root, "build/release/show/kelvar"))
    ap.add_argument("--baseline", help="an earlier program to time beside this one")
    ap.add_argument("extra", nargs="*")
    args = ap.parse_args()
    programs = {"kelvar": os.path.abspath(args.kelvar)}
    if args.baseline:
        programs["baseline"] = os.path.abspath(args.baseline)
    refreshes = show_refreshes(programs["kelvar"])
    show_seconds = refreshes * 800 * 449 / 25175000
    cmds = {k: [exe, "--headless"] + args.extra for k, exe in programs.items()}
    print(f"load before: {load()}")
    for cmd in cmds.values():
        run(cmd)  # warm-up: page cache, dynamic loader
    rows = {k: [] for k in cmds}
    order = list(cmds)
    for _ in range(args.runs):
        # Who goes first changes every round: the second of two runs in a
        # row is measurably favoured on a busy machine.
        for k in order:
            rows[k].append(run(cmds[k]))
        order.reverse()
    print(f"show: {refreshes} refreshes = {show_seconds:.2f} s on the display; "
          f"{args.runs} runs each, min / median / max")
    for k, cmd in cmds.items():
        report(k, cmd, rows[k], show_seconds)
    if args.baseline:
        ratio = statistics.median(r[0] for r in rows["baseline"]) / statistics.median(
            r[0] for r in rows["kelvar"])
        print(f"baseline / kelvar wall (medians): {ratio:.3f}x")
    print(f"load after: {load()}")


main()
