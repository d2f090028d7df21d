#!/usr/bin/env python3
"""Plays the whole show in a window on a virtual X server (Xvfb) with SDL's
dummy audio driver, several times, and reports the CPU the program and the
X server use between the first and the last second of the show, as a share
of one core (min / median / max).

    bench/show/window_cpu.py [--runs N] [--size WxH] [--kelvar PATH]
"""
import argparse, os, statistics, subprocess, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
data = os.path.join(root, "data")
tick = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick


def one_run(kelvar, display, show_seconds):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([kelvar], cwd=data, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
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
ap.add_argument("--kelvar", default=os.path.join(root, "build/release/show/kelvar"))
args = ap.parse_args()
display = ":97"
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{args.size}x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
xvfb_pid = xvfb.pid
time.sleep(1.0)
try:
    rows = [one_run(os.path.abspath(args.kelvar), display, args.seconds) for _ in range(args.runs)]
finally:
    xvfb.terminate()
print(f"{args.runs} runs on a {args.size} Xvfb screen, % of one core between the first and last second, min / median / max")
print(f"kelvar  {mmm([r[0] for r in rows])}")
print(f"Xvfb    {mmm([r[1] for r in rows])}")
