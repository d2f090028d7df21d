#!/usr/bin/env python3
"""Start-up speed: the time from exec to the first frame, headless, for the
program and the baseline binary alternately in the same run, reported as
min / median / max and as the ratio of the medians.

The first frame is the first DIR/NNNNN.png of a frame dump (--dump-frames
DIR) appearing under its name, seen through inotify: the dump renames each
frame into place once it is whole, so the time includes writing that one
PNG (the same work for both binaries). The program is then stopped; the
rest of the show is not run.

    bench/show/startup_speed.py [--runs N] [--kelvar PATH] --baseline PATH
"""
import argparse, ctypes, os, select, shutil, statistics, struct, subprocess, tempfile, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
data = os.path.join(root, "data")

libc = ctypes.CDLL(None, use_errno=True)
IN_MOVED_TO = 0x80
IN_CLOSE_WRITE = 0x08
IN_CLOEXEC = 0o2000000


def first_frame_ms(kelvar, timeout=10.0):
    """Milliseconds from spawning kelvar to its first dumped frame."""
    dump = tempfile.mkdtemp(prefix="kelvar-startup-")
    fd = libc.inotify_init1(IN_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, dump.encode(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0:
        raise SystemExit("inotify: " + os.strerror(ctypes.get_errno()))
    try:
        start = time.monotonic_ns()
        proc = subprocess.Popen([kelvar, "--dump-frames", dump], cwd=data,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = None
        while seen is None:
            ready, _, _ = select.select([fd], [], [], timeout)
            if not ready:
                break
            now = time.monotonic_ns()
            buf = os.read(fd, 65536)
            at = 0
            while at < len(buf):
                _, mask, _, size = struct.unpack_from("iIII", buf, at)
                name = buf[at + 16:at + 16 + size].rstrip(b"\0")
                at += 16 + size
                if mask & IN_MOVED_TO and name.endswith(b".png") and not name.startswith(b"."):
                    seen = now
        proc.kill()
        proc.wait()
        if seen is None:
            raise SystemExit(f"{kelvar}: no frame within {timeout} s")
        return (seen - start) / 1e6
    finally:
        os.close(fd)
        shutil.rmtree(dump, ignore_errors=True)


def mmm(values):
    return " / ".join(f"{v:.2f}" for v in (min(values), statistics.median(values), max(values)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=25)
    ap.add_argument("--kelvar", default=os.path.join(root, "build/release/show/kelvar"))
    ap.add_argument("--baseline", required=True, help="the earlier program to time beside this one")
    args = ap.parse_args()
    binaries = {"kelvar": os.path.abspath(args.kelvar), "baseline": os.path.abspath(args.baseline)}
    times = {name: [] for name in binaries}
    for path in binaries.values():
        first_frame_ms(path)  # warm-up: page cache, dynamic loader's caches
    # Alternated run by run, so both see the same load on a shared machine.
    for _ in range(args.runs):
        for name, path in binaries.items():
            times[name].append(first_frame_ms(path))
    print(f"exec to first frame, headless (--dump-frames), {args.runs} runs each, "
          "ms min / median / max")
    for name, path in binaries.items():
        print(f"{name:9} {mmm(times[name])}   {path}")
    ratio = statistics.median(times["kelvar"]) / statistics.median(times["baseline"])
    print(f"median ratio kelvar / baseline: {ratio:.2f}")


if __name__ == "__main__":
    main()
