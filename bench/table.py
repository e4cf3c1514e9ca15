#!/usr/bin/env python3
"""Turns the JSON of a fd_bench run (medians of repetitions) into the
markdown tables of docs/performance.md: times, floors and ratios.

Usage: bench/table.py RUN.json [TASSIN_TIMES.txt]"""
import json
import re
import sys

GRIDS = ["d3/N32", "d3/N64", "d3/N100", "d3/N128", "d2/N256", "d2/N512"]
BANDS = ["d3/N16", "d3/N24", "d3/N32", "d2/N100", "d2/N200"]
FULL = ["n1000", "n2000", "n4000"]
UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(path):
    runs = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(min_time|iterations|repeats):[^/]*|/manual_time", "", b["run_name"])
        b["seconds"] = b["real_time"] * UNIT[b["time_unit"]]
        runs[name] = b
    return runs


def unknowns(grid):
    d, n = grid.split("/")
    return int(n[1:]) ** int(d[1:])


def fmt(t):
    if t is None:
        return "-"
    if t >= 1.0:
        return "%.3g s" % t
    if t >= 1e-3:
        return "%.3g ms" % (t * 1e3)
    return "%.3g us" % (t * 1e6)


def ratio(a, b):
    return "-" if a is None or b is None or b == 0 else "%.2f" % (a / b)


def main():
    runs = load(sys.argv[1])
    t = lambda name: runs[name]["seconds"] if name in runs else None
    out = []
    w = out.append

    w("### Machine references (arrays of n doubles)\n")
    w("| grid | n | copy GB/s | triad GB/s | in-place update GB/s | dependent addition |")
    w("|---|---|---|---|---|---|")
    bw, lat = {}, {}
    for g in GRIDS:
        rates = [runs[k + "/" + g]["bytes_per_second"] for k in ("mem_copy", "mem_triad", "mem_update") if k + "/" + g in runs]
        if not rates:
            continue
        bw[g] = max(rates)
        lat[g] = runs["add_chain/" + g]["time_per_add"]
        w("| %s | %d | %s | %.3g ns |" % (g, unknowns(g), " | ".join("%.1f" % (r / 1e9) for r in rates), lat[g] * 1e9))

    def floor(g, bytes_per_unknown, chains):
        n = unknowns(g)
        return max(bytes_per_unknown * n / bw[g], chains * n * lat[g])

    w("\n### CG, one iteration\n")
    w("Floor: the larger of 80 bytes per unknown at the best bandwidth of the row above and two chains of n dependent additions.\n")
    w("| grid | ours | literal loops | Eigen CG | floor | ours / floor | literal / ours | Eigen / ours |")
    w("|---|---|---|---|---|---|---|---|")
    for g in GRIDS:
        if g not in bw:
            continue
        o, l, e = t("cg_iteration/" + g), t("cg_iteration_ref/" + g), t("peer_eigen_cg_iteration/" + g)
        f = floor(g, 80, 2)
        w("| %s | %s | %s | %s | %s | %s | %s | %s |" % (g, fmt(o), fmt(l), fmt(e), fmt(f), ratio(o, f), ratio(l, o), ratio(e, o)))

    w("\n### Gradient method, one iteration\n")
    w("Floor: 56 bytes per unknown, or two addition chains.\n")
    w("| grid | ours | literal loops | floor | ours / floor | literal / ours |")
    w("|---|---|---|---|---|---|")
    for g in GRIDS:
        if g not in bw:
            continue
        o, l = t("gradient_iteration/" + g), t("gradient_iteration_ref/" + g)
        f = floor(g, 56, 2)
        w("| %s | %s | %s | %s | %s | %s |" % (g, fmt(o), fmt(l), fmt(f), ratio(o, f), ratio(l, o)))

    w("\n### apply_operator and the explicit time steps\n")
    w("Floors: 16 (operator) and 72 (step) bytes per unknown at the best bandwidth.\n")
    w("| grid | operator | literal | floor | ours / floor | explicit Euler step | symplectic Euler step | step floor | step / floor |")
    w("|---|---|---|---|---|---|---|---|---|")
    for g in GRIDS:
        if g not in bw:
            continue
        o, l = t("apply_operator/" + g), t("apply_operator_ref/" + g)
        f = floor(g, 16, 0)
        s1, s3 = t("step_explicit_euler/" + g), t("step_symplectic_euler/" + g)
        fs = floor(g, 72, 0)
        w("| %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (g, fmt(o), fmt(l), fmt(f), ratio(o, f), fmt(s1), fmt(s3), fmt(fs), ratio(max(s1 or 0, s3 or 0), fs)))

    def elim_table(title, keys, ours, ref, peers):
        w("\n### %s, factorisation and substitutions\n" % title)
        w("| size | ours | G updates/s | literal loops | " + " | ".join(peers) + " | " + " | ".join(p + " / ours" for p in peers) + " |")
        w("|---|---|---|---|" + "---|" * (2 * len(peers)))
        for k in keys:
            o = t(ours + "/" + k)
            if o is None:
                continue
            rate = runs[ours + "/" + k].get("updates_per_s", 0) / 1e9
            ps = [t("peer_" + p + "/" + k) for p in peers]
            w("| %s | %s | %.1f | %s | %s | %s |" % (k, fmt(o), rate, fmt(t(ref + "/" + k)), " | ".join(fmt(p) for p in ps), " | ".join(ratio(p, o) for p in ps)))

    elim_table("gauss_band", BANDS, "gauss_band", "gauss_band_ref", ["dgbtrf_dgbtrs", "dpbtrf_dpbtrs"])
    elim_table("gauss", FULL, "gauss", "gauss_ref", ["dgetrf_dgetrs", "dpotrf_dpotrs"])

    w("\n### Implicit time steps (one step, tau = 0.01)\n")
    w("| grid | implicit Euler, band | implicit Euler, CG | midpoint, band | midpoint, CG |")
    w("|---|---|---|---|---|")
    for g in ["d3/N16", "d2/N64"]:
        w("| %s | %s |" % (g, " | ".join(fmt(t(k + "/" + g)) for k in ("step_implicit_euler_band", "step_implicit_euler_cg", "step_midpoint_band", "step_midpoint_cg"))))

    if len(sys.argv) > 2:
        w("\n### tassin's reported computing time (median of the runs)\n")
        w("```")
        w(open(sys.argv[2]).read().rstrip())
        w("```")
    print("\n".join(out))


main()
