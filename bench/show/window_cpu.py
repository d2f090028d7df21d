#!/usr/bin/env python3
"""Plays the whole show in a window on a virtual X server (Xvfb) with SDL's
dummy audio driver, several times, and reports the CPU the program and the
X server use between the first and the last second of the show, as a share
of one core (min / median / max). Several programs (--kelvar more than
once: a baseline beside a new build) take turns, run by run, so that each
sees the same load on a shared machine. --fullscreen makes the window as
large as the screen once it is up (with xdotool): Xvfb has no window
manager to honour a full-screen request, and a window of the screen's size
costs what full screen does. --variant ARGS (more than once) runs each
program once per variant in every round, with those arguments added (one
string, split as a shell would): two modes measured in the same run.
With more than one program or variant it also reports, for each two, the
ratio of the program's CPU taken in the same round (min / median / max),
so that a change on a shared machine is told by runs that saw one load.

What presenting costs is told apart by a build of the same commit whose
window never draws, passed as one more --kelvar:

    cmake --preset player -B build/never-presents -DKELVAR_NEVER_PRESENTS=ON
    cmake --build build/never-presents --target kelvar kelvar_sdl

    bench/show/window_cpu.py [--runs N] [--size WxH] [--fullscreen]
                             [--kelvar PATH [--kelvar PATH ...]]
                             [--variant ARGS [--variant ARGS ...]] [-- ARGS]
"""
import argparse, os, shlex, statistics, subprocess, sys, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "bench"))
from xvfb import start_xvfb  # noqa: E402
data = os.path.join(root, "data")
tick = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick


def one_run(kelvar, display, show_seconds, fullscreen, extra):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([kelvar] + extra, cwd=data, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    if fullscreen:
        w, h = args.size.split("x")
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Kelvar", "windowmove", "0", "0",
                        "windowsize", w, h], env=env, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    a_kelvar, a_x, a_t = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid), time.monotonic()
    time.sleep(show_seconds - 2.0)
    b_kelvar, b_x, b_t = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid), time.monotonic()
    proc.wait(timeout=30)
    span = b_t - a_t
    return 100 * (b_kelvar - a_kelvar) / span, 100 * (b_x - a_x) / span


def mmm(v):
    return " / ".join(f"{x:.2f}" for x in (min(v), statistics.median(v), max(v)))


ap = argparse.ArgumentParser()
ap.add_argument("--runs", type=int, default=3)
ap.add_argument("--size", default="1024x768")
ap.add_argument("--seconds", type=float, default=(806 + 670 + 600) * 800 * 449 / 25175000,
                help="the show's length on the display")
ap.add_argument("--kelvar", action="append")
ap.add_argument("--fullscreen", action="store_true")
ap.add_argument("--variant", action="append", help="arguments of one variant, as one string")
ap.add_argument("extra", nargs="*", help="arguments for every program run")
args = ap.parse_args()
kelvars = [os.path.abspath(k) for k in (args.kelvar or [os.path.join(root, "build/release/show/kelvar")])]
xvfb, display = start_xvfb(args.size)
xvfb_pid = xvfb.pid
variants = args.variant or [""]
runs = [(k, v) for k in kelvars for v in variants]
try:
    rows = {r: [] for r in runs}
    for _ in range(args.runs):
        for k, v in runs:
            rows[(k, v)].append(one_run(k, display, args.seconds, args.fullscreen,
                                        args.extra + shlex.split(v)))
finally:
    xvfb.terminate()
print(f"{args.runs} runs on a {args.size} Xvfb screen{' (full screen)' if args.fullscreen else ''}, "
      f"% of one core between the first and last second, min / median / max")
for k, v in runs:
    print(k + (f" {v}" if v else ""))
    print(f"  kelvar  {mmm([r[0] for r in rows[(k, v)]])}")
    print(f"  Xvfb    {mmm([r[1] for r in rows[(k, v)]])}")
for i, a in enumerate(runs):
    for b in runs[i + 1:]:
        name = lambda r: r[0] + (f" {r[1]}" if r[1] else "")
        ratios = [x[0] / y[0] for x, y in zip(rows[a], rows[b]) if y[0] > 0]
        if ratios:
            print(f"{name(a)}\n  / {name(b)}: {mmm(ratios)}")
