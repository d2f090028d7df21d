#!/usr/bin/env python3
"""Study mode in a window on a virtual X server (Xvfb): how long a key takes
to the picture it brings. Sends the viewer's keys through the X server's
test extension (XTest, as a keyboard would), and reads the window's study
trace (KELVAR_STUDY_TRACE=1: one line per key the window takes, one per
scan-out it presents, on the monotonic clock this script reads too). A
key's time is from the moment its press is flushed to the X server to the
presentation of the scan-out it was to bring, so it includes the X server's
delivery, the window's event polling, the seek's replay and the drawing.

Paused, each round goes Home, End, Page Down/Up, Shift+Right (10 s), Left
(a step back, in the middle of a part and at its start; to the last
refresh of a part, the whole part replays unseen), Right (a step forward); min / median / max over the
rounds for each key. Then a held key: Left while playing (1 s seeks back),
Left and Right while paused (steps), held 2 s with the X server's auto-repeat:
the keys the window took, the seeks that landed (scan-outs not following
the one before), and from the last key to the last landing. Holding Left
while playing goes back a second a repeat; paused, Left steps back and
Right on, a refresh a repeat.

    bench/study/window_seek.py [--rounds N] [--size WxH] [--kelvar PATH] [-- ARGS]

It needs Xvfb (xvfb) and the X test extension's library (libxtst6).
"""
import argparse, ctypes, os, queue, statistics, subprocess, sys, threading, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "bench"))
from xvfb import start_xvfb  # noqa: E402
data = os.path.join(root, "data")
last = 806 + 670 + 600
torus_first, tunnel_first = 807, 807 + 670

ap = argparse.ArgumentParser()
ap.add_argument("--rounds", type=int, default=10)
ap.add_argument("--size", default="1024x768")
ap.add_argument("--kelvar", default=os.path.join(root, "build/release/show/kelvar"))
ap.add_argument("extra", nargs="*", help="more arguments for the program")
args = ap.parse_args()

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]


class keyboard:
    def __init__(self, display):
        self.d = x11.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit("no X display " + display)

    def code(self, name):
        return x11.XKeysymToKeycode(self.d, x11.XStringToKeysym(name.encode()))

    def set(self, name, down):
        xtst.XTestFakeKeyEvent(self.d, self.code(name), 1 if down else 0, 0)
        x11.XFlush(self.d)
        return time.monotonic()

    def press(self, name, shift=False):
        if shift:
            self.set("Shift_L", True)
        t = self.set(name, True)
        self.set(name, False)
        if shift:
            self.set("Shift_L", False)
        return t

    def point(self, x, y):
        xtst.XTestFakeMotionEvent(self.d, 0, x, y, 0)
        x11.XFlush(self.d)


xvfb, display = start_xvfb(args.size)
env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", KELVAR_STUDY_TRACE="1")
proc = subprocess.Popen([args.kelvar, "--study"] + args.extra, cwd=data, env=env,
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                        text=True)
lines = queue.Queue()


def read_trace():
    for line in proc.stderr:
        f = line.split()
        if len(f) >= 4 and f[0] == "study-trace":
            lines.put((f[1], float(f[2]), f[3], f[4] if len(f) > 4 else ""))


threading.Thread(target=read_trace, daemon=True).start()
seen = []  # every trace line so far, in order


def take(timeout):
    try:
        seen.append(lines.get(timeout=timeout))
        return seen[-1]
    except queue.Empty:
        return None


def shown_after(t0, refresh, timeout=5.0):
    """The time the scan-out of refresh was first presented after t0."""
    for kind, t, value, _ in seen:
        if kind == "shown" and t > t0 and int(value) == refresh:
            return t
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        line = take(0.1)
        if line and line[0] == "shown" and line[1] > t0 and int(line[2]) == refresh:
            return line[1]
    raise SystemExit(f"refresh {refresh} was not shown within {timeout} s")


def settle(quiet=0.3):
    """Waits until no line came for `quiet` s; the last refresh shown."""
    while take(quiet):
        pass
    shown = [int(v) for k, _, v, _ in seen if k == "shown"]
    return shown[-1] if shown else None


def part_start(r):
    return tunnel_first if r >= tunnel_first else torus_first if r >= torus_first else 1


def next_part(r):
    return torus_first if r < torus_first else tunnel_first if r < tunnel_first else last


def previous_part(r):
    s = part_start(r)
    return s if r > s or s == 1 else part_start(s - 1)


# Paused: the key, with Shift, its name in the report, where it goes from r.
moves = [
    ("End", False, "End", lambda r: last),
    ("Home", False, "Home", lambda r: 1),
    ("Next", False, "Page Down", next_part),
    ("Right", True, "Shift+Right", lambda r: min(r + 700, last)),
    ("Left", False, "Left (step back)", lambda r: r - 1),
    ("Prior", False, "Page Up", previous_part),
    ("Left", False, "Left (step back)", lambda r: r - 1),
    ("Right", False, "Right (step forward)", lambda r: r + 1),
    ("Prior", False, "Page Up", previous_part),
    ("Right", False, "Right (step forward)", lambda r: r + 1),
    ("Left", False, "Left (step back)", lambda r: r - 1),
    ("Left", False, "Left (step back)", lambda r: r - 1),
    ("Next", False, "Page Down", next_part),
    ("Prior", False, "Page Up", previous_part),
    ("Right", True, "Shift+Right", lambda r: min(r + 700, last)),
    ("Left", False, "Left (step back)", lambda r: r - 1),
    ("Next", False, "Page Down", next_part),
]

try:
    if take(30) is None:
        raise SystemExit("the window showed nothing")
    keys = keyboard(display)
    w, h = (int(v) for v in args.size.split("x"))
    # The pointer over the window gives it the keyboard (no window manager).
    keys.point(w // 2, h // 2)
    time.sleep(0.3)
    keys.press("space")
    at = settle()
    figures = {}
    steps_back = {}
    for _ in range(args.rounds):
        for key, shift, name, to in moves:
            want = to(at)
            t0 = keys.press(key, shift)
            t1 = shown_after(t0, want)
            ms = 1000 * (t1 - t0)
            figures.setdefault(name, []).append(ms)
            if name.startswith("Left"):
                where = ("at a part's start" if at == part_start(at) else
                         "to a part's end" if want + 1 == next_part(want) else "inside a part")
                steps_back.setdefault(f"  {at} to {want} ({where})", []).append(ms)
            at = settle(0.05)
            if at != want:
                raise SystemExit(f"{name}: landed on {at}, not {want}")
    mmm = lambda v: f"{min(v):7.1f} {statistics.median(v):7.1f} {max(v):7.1f}"
    print(f"{args.rounds} rounds, paused, a {args.size} Xvfb window; from a key's press to its "
          f"picture, ms: min median max")
    for name, v in figures.items():
        print(f"{name:22} {mmm(v)}")
    for name, v in steps_back.items():
        print(f"{name:34} {mmm(v)}")
    seeks = [ms for name, v in figures.items() if "forward" not in name for ms in v]
    print(f"{'every seek':22} {mmm(seeks)}")

    def drain(seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            take(0.05)

    def hold(key, seconds=2.0):
        """Holds key with the X server's auto-repeat; what the window did."""
        drain(0.5)
        start = len(seen)
        keys.set(key, True)
        drain(seconds)
        keys.set(key, False)
        drain(1.0)
        lines_now = seen[start:]
        key_times = [t for k, t, v, _ in lines_now if k == "key"]
        shown = [(t, int(v)) for k, t, v, _ in lines_now if k == "shown"]
        before = [int(v) for k, _, v, _ in seen[:start] if k == "shown"][-1]
        landings, prev = [], before
        for t, r in shown:
            # Playing, a refresh that passed while the window drew is
            # skipped: not a seek.
            if r <= prev or r > prev + 5:
                landings.append((t, r))
            prev = r
        if not key_times or not shown:
            return "the window took no key or showed nothing"
        # Where the last key took the show: the last landing (playing, the
        # show plays on from it), else the last picture (paused steps on).
        done, final = landings[-1] if landings else shown[-1]
        if not landings:
            done = next(t for t, r in shown if r == final and t > key_times[-1])
        return (f"{len(key_times)} keys taken, {len(shown)} pictures shown, {len(landings)} "
                f"seeks landed; on {final}, {1000 * (done - key_times[-1]):.1f} ms after the last key")

    keys.press("End")
    keys.press("Left", shift=True)  # 10 s before the end
    settle()
    keys.press("space")  # playing
    print("held 2 s, playing, Left (1 s back):  ", hold("Left"))
    keys.press("space")  # paused
    keys.press("End")
    print("held 2 s, paused, Left (steps back): ", hold("Left"))
    keys.press("Home")
    print("held 2 s, paused, Right (steps on):  ", hold("Right"))
finally:
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
    xvfb.terminate()
