#!/usr/bin/env python3
"""Wall time of a whole-show frame dump (kelvar --dump-frames into a fresh
temporary folder), from exec to exit, as min / median / max over several
runs, for a binary and a baseline binary measured in the same run: the two
take turns, run after run, so a busy machine weighs on both alike. Also the
ratio baseline / binary of the medians, and whether the two dumps are the
same bytes.

    bench/host/dump_speed.py [--runs N] [--kelvar PATH] --baseline PATH
"""
import argparse, hashlib, os, shutil, statistics, subprocess, tempfile, time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
data = os.path.join(root, "data")


def dump(kelvar, folder):
    """Wall seconds of one whole-show dump into folder (made anew)."""
    shutil.rmtree(folder, ignore_errors=True)
    start = time.perf_counter()
    status = subprocess.run([kelvar, "--dump-frames", folder], cwd=data,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    wall = time.perf_counter() - start
    # 1 is the program's success status.
    if status != 1:
        raise SystemExit(f"{kelvar} --dump-frames ended with status {status}")
    return wall


def digest(folder):
    """One hash of every frame and the list, by name."""
    h = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        if name.startswith("."):
            continue
        h.update(name.encode())
        with open(os.path.join(folder, name), "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()


def mmm(values):
    return " / ".join(f"{v:.3f}" for v in (min(values), statistics.median(values), max(values)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--kelvar", default=os.path.join(root, "build/release/show/kelvar"))
    ap.add_argument("--baseline", required=True, help="the earlier program to time beside this one")
    args = ap.parse_args()
    binaries = {"kelvar": os.path.abspath(args.kelvar), "baseline": os.path.abspath(args.baseline)}
    walls = {k: [] for k in binaries}
    with tempfile.TemporaryDirectory() as tmp:
        folders = {k: os.path.join(tmp, k) for k in binaries}
        for k, exe in binaries.items():
            dump(exe, folders[k])  # warm-up: page cache, dynamic loader
        same = digest(folders["kelvar"]) == digest(folders["baseline"])
        for _ in range(args.runs):
            for k, exe in binaries.items():
                walls[k].append(dump(exe, folders[k]))
    print(f"whole-show dump, {args.runs} runs each, wall s min / median / max")
    for k, exe in binaries.items():
        print(f"{k:9} {mmm(walls[k])}  {exe}")
    ratio = statistics.median(walls["baseline"]) / statistics.median(walls["kelvar"])
    print(f"baseline / kelvar (medians): {ratio:.2f}x; dumps {'identical' if same else 'DIFFERENT'}")


main()
