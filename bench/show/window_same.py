#!/usr/bin/env python3
"""Tells whether two builds' windows show the same pictures, pixel for
pixel: each build plays the show in study mode on a virtual X server
(Xvfb), is paused and stepped to the same refreshes by the same keys
(xdotool), and the window is saved (ImageMagick's import) at each stop;
the two sets of pictures are then compared (compare -metric AE). The
readout is hidden and the pointer never moves, so that the last thing the
window draws before each picture is the step's own scan-out, redrawn where
it changed since the one before: a change to how a window redraws shows
as a picture that differs from the other build's.

    bench/show/window_same.py --kelvar A --kelvar B [--window WxH]
                              [--keep DIR] [-- ARGS]

ARGS go to both programs (--present blend, --gentle, --renderer cpu).
Exits non-zero when any picture differs.
"""
import argparse, os, subprocess, sys, tempfile, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "bench"))
from xvfb import start_xvfb  # noqa: E402
data = os.path.join(root, "data")

# Pause, back to the start, readout off; then into each part, a few steps
# at a time, a picture after each run of steps. A step's key makes the
# window redraw whole, and the step's scan-out then comes as a change.
steps = ["Right"] * 6
script = (["space", "Home", "wait", "i", "wait"] + steps + ["shot:glow"] +
          steps + ["shot:glow_later"] + ["Next", "wait"] + steps + ["shot:torus"] +
          steps * 2 + ["shot:torus_later"] + ["Next", "wait"] + steps + ["shot:tunnel"])


def pictures(kelvar, window, extra, out):
    xvfb, display = start_xvfb("1024x768")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([kelvar, "--study", "--window", window] + extra, cwd=data, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Kelvar"], env=env,
                               capture_output=True, text=True, timeout=20)
        win = found.stdout.split()[0]
        time.sleep(0.5)
        for s in script:
            if s == "wait":
                time.sleep(0.5)
            elif s.startswith("shot:"):
                time.sleep(1.0)
                subprocess.run(["import", "-window", win, os.path.join(out, s[5:] + ".png")],
                               env=env, check=True)
            else:
                subprocess.run(["xdotool", "key", "--window", win, s], env=env, check=True)
                time.sleep(0.12)
    finally:
        proc.kill()
        proc.wait()
        xvfb.terminate()


ap = argparse.ArgumentParser()
ap.add_argument("--kelvar", action="append", required=True)
ap.add_argument("--window", default="960x720")
ap.add_argument("--keep", help="a folder to keep the pictures in (A/, B/)")
ap.add_argument("extra", nargs="*", help="arguments for both programs")
args = ap.parse_args()
if len(args.kelvar) != 2:
    sys.exit("window_same.py: give --kelvar twice")
base = args.keep or tempfile.mkdtemp(prefix="window_same.")
dirs = [os.path.join(base, "A"), os.path.join(base, "B")]
for kelvar, out in zip(args.kelvar, dirs):
    os.makedirs(out, exist_ok=True)
    pictures(os.path.abspath(kelvar), args.window, args.extra, out)
differ = 0
for name in sorted(os.listdir(dirs[0])):
    got = subprocess.run(["compare", "-metric", "AE"] + [os.path.join(d, name) for d in dirs] +
                         ["null:"], capture_output=True, text=True)
    pixels = got.stderr.strip()
    print(f"{name}: {pixels} pixels differ")
    differ += pixels != "0"
print(f"pictures in {base}")
sys.exit(1 if differ else 0)
