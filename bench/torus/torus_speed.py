#!/usr/bin/env python3
"""The torus frames of torus_bench (both tori, the big torus alone) and its
64000-byte memcpy, for a binary and a baseline binary measured in the same
run: the two take turns, round after round (who goes first changes every
round), so a busy machine and a slower core weigh on both alike. Each
round's figure is the median of the benchmark's repetitions; the report
gives min / median / max over the rounds, each frame's median against the
memcpy and the refresh budget, and the baseline / binary ratio of every
round, min / median / max. The machine's load averages are printed before
and after.

    bench/torus/torus_speed.py [--rounds N] [--core C] [--bench PATH] --baseline PATH
"""
import argparse, json, os, statistics, subprocess, tempfile

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# One refresh period of the 70.086 Hz display, in microseconds.
period_us = 1e6 * 800 * 449 / 25175000
frames = ["BM_BothToriFrame", "BM_BigTorusFrame"]
names = ["BM_Memcpy64000"] + frames


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def round_of(bench, core):
    """Each benchmark's median over the repetitions of one run, in us."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = [bench, "--benchmark_filter=^(" + "|".join(names) + ")$",
               "--benchmark_repetitions=5", "--benchmark_min_time=0.05",
               "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        if core is not None:
            cmd = ["taskset", "-c", str(core)] + cmd
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        report = json.load(out)
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
    medians = {b["run_name"]: b["real_time"] * scale[b["time_unit"]]
               for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
    missing = [n for n in names if n not in medians]
    if missing:
        raise SystemExit(f"{bench}: no median for {', '.join(missing)}")
    return medians


def mmm(values, fmt="{:.2f}"):
    return " / ".join(fmt.format(v) for v in (min(values), statistics.median(values), max(values)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--core", type=int, help="pin both binaries to this core")
    ap.add_argument("--bench", default=os.path.join(root, "build/release/bench/torus/torus_bench"))
    ap.add_argument("--baseline", required=True, help="an earlier torus_bench")
    args = ap.parse_args()
    benches = {"bench": os.path.abspath(args.bench), "baseline": os.path.abspath(args.baseline)}
    print(f"load before: {load()}")
    rows = {k: [] for k in benches}
    order = list(benches)
    for _ in range(args.rounds):
        for k in order:
            rows[k].append(round_of(benches[k], args.core))
        order.reverse()
    print(f"{args.rounds} rounds each" + (f", both on core {args.core}" if args.core is not None
                                          else "") + "; min / median / max over the rounds, us")
    for k, path in benches.items():
        print(f"{k}: {path}")
        copy = statistics.median(r["BM_Memcpy64000"] for r in rows[k])
        print(f"  64000-byte memcpy  {mmm([r['BM_Memcpy64000'] for r in rows[k]], '{:.3f}')}")
        for f in frames:
            values = [r[f] for r in rows[k]]
            median = statistics.median(values)
            print(f"  {f:<17}  {mmm(values)}  = {median / copy:.1f} x the memcpy, "
                  f"{100 * median / period_us:.3f}% of a refresh (1% = {period_us / 100:.1f} us)")
    for f in frames:
        ratios = [b[f] / a[f] for a, b in zip(rows["bench"], rows["baseline"])]
        print(f"baseline / bench, {f}, per round: {mmm(ratios, '{:.3f}')}")
    print(f"load after: {load()}")


main()
