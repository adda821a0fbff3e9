#!/usr/bin/python3
"""NumPy's side of curvesearch_bench: the R-factors of the spline and array searches over the same
records, on one thread, computed as the search objects compute them.

Usage: curves_numpy.py FOLDER RECORDS POINTS PEAKROWS
FOLDER holds curves.f32 (per record POINTS rows of X, Y), peaks.f32 (per record PEAKROWS rows of
position, height) and queries.txt (one line a query: name, "spline" or "array", the R-factor limit,
then X Y pairs of the query curve or the peak positions). Prints the load seconds first, then one
line per query: name seconds hit_count row row ... (rows from 0, ascending).

Spline: the query's cubic spline (the search's coefficients and end conditions, in singles) is
evaluated at the records' X; every record spans the query's X range, so every point is compared:
R = 100 sum|t - q| / (sum|t| + sum|q|), a hit when R <= limit. Array: each query position takes the
nearest record row not taken yet (the first of equal ones), in query order; R = 100 sum of the
distances / (sum of the taken rows' positions + sum of the query positions), a hit when R < limit.
"""
import sys
import time

import numpy as np

f32 = np.float32


def spline_coefficients(x, y):
    """b, c, d of the search's spline through the points (singles, as it computes them)."""
    n = len(x)
    b = [f32(0)] * n
    c = [f32(0)] * n
    d = [f32(0)] * n
    d[0] = f32(x[1] - x[0])
    c[1] = f32((y[1] - y[0]) / d[0])
    for i in range(1, n - 1):
        d[i] = f32(x[i + 1] - x[i])
        b[i] = f32(f32(2) * f32(d[i - 1] + d[i]))
        c[i + 1] = f32(f32(y[i + 1] - y[i]) / d[i])
        c[i] = f32(c[i + 1] - c[i])
    b[0] = f32(-d[0])
    b[n - 1] = f32(-d[n - 2])
    c[0] = f32(0)
    c[n - 1] = f32(0)
    if n > 3:
        c[0] = f32(f32(c[2] / f32(x[3] - x[1])) - f32(c[1] / f32(x[2] - x[0])))
        c[n - 1] = f32(f32(c[n - 2] / f32(x[n - 1] - x[n - 3])) - f32(c[n - 3] / f32(x[n - 2] - x[n - 4])))
        c[0] = f32(f32(f32(c[0] * d[0]) * d[0]) / f32(x[3] - x[0]))
        c[n - 1] = f32(f32(f32(-c[n - 1] * d[n - 2]) * d[n - 2]) / f32(x[n - 1] - x[n - 4]))
    for i in range(1, n):
        if b[i - 1] == 0:
            continue
        t = f32(d[i - 1] / b[i - 1])
        if not np.isfinite(t):
            continue
        b[i] = f32(b[i] - f32(t * d[i - 1]))
        c[i] = f32(c[i] - f32(t * c[i - 1]))
    return back_substitution(x, y, b, c, d)


def back_substitution(x, y, b, c, d):
    n = len(x)
    c[n - 1] = f32(c[n - 1] / b[n - 1])
    for i in range(n - 2, -1, -1):
        c[i] = f32(f32(c[i] - f32(d[i] * c[i + 1])) / b[i])
    b[n - 1] = f32(f32(f32(y[n - 1] - y[n - 2]) / d[n - 2]) + f32(d[n - 2] * f32(c[n - 2] + f32(f32(2) * c[n - 1]))))
    for i in range(n - 1):
        b[i] = f32(f32(f32(y[i + 1] - y[i]) / d[i]) - f32(d[i] * f32(c[i + 1] + f32(f32(2) * c[i]))))
        d[i] = f32(f32(c[i + 1] - c[i]) / d[i])
        c[i] = f32(f32(3) * c[i])
    c[n - 1] = f32(f32(3) * c[n - 1])
    d[n - 1] = d[n - 2]
    return b, c, d


def spline_values(x, y, b, c, d, at):
    """The spline at each value of at, ascending, in singles: the piece found for one value is
    kept for the next while the value lies on it (its ends included), as the search does."""
    n = len(x)
    out = []
    i = 0
    for xv in at:
        xv = f32(xv)
        if not (x[0] <= xv <= x[n - 1]):
            out.append(np.nan)
            continue
        if i >= n - 1 or i < 0:
            i = 0
        if xv < x[i] or xv > x[i + 1]:
            lo, hi = 0, n
            while True:
                k = (lo + hi) // 2
                if xv < x[k]:
                    hi = k
                if xv >= x[k]:
                    lo = k
                if not lo + 1 < hi:
                    break
            i = lo
        t = f32(xv - x[i])
        out.append(f32(y[i] + f32(t * f32(b[i] + f32(t * f32(c[i] + f32(t * d[i])))))))
    return np.asarray(out, dtype=f32)


def main():
    folder, records, points, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    start = time.perf_counter()
    curves = np.fromfile(folder + "/curves.f32", dtype=f32).reshape(records, points, 2)
    peaks = np.fromfile(folder + "/peaks.f32", dtype=f32).reshape(records, rows, 2)
    queries = [line.split() for line in open(folder + "/queries.txt")]
    print(time.perf_counter() - start)
    for q in queries:
        name, kind, limit = q[0], q[1], f32(float(q[2]))
        values = [f32(float(v)) for v in q[3:]]
        t0 = time.perf_counter()
        if kind == "spline":
            qx, qy = values[0::2], values[1::2]
            b, c, d = spline_coefficients(qx, qy)
            # Every record has the same X: the spline is evaluated once.
            at = curves[0, :, 0]
            qv = spline_values(qx, qy, b, c, d, at).astype(np.float64)
            ty = curves[:, :, 1].astype(np.float64)
            # Summed point after point, as the search sums them.
            st = np.zeros(records)
            diff = np.zeros(records)
            sq = 0.0
            for j in range(points):
                st += np.abs(ty[:, j])
                diff += np.abs(ty[:, j] - qv[j])
                sq += abs(qv[j])
            r = np.where(st + sq > 0, diff * 100 / (st + sq), 0).astype(f32)
            hits = np.nonzero(r <= max(limit, f32(0.001)))[0]
        else:
            positions = np.asarray(values, dtype=np.float64)
            target = peaks[:, :, 0].astype(np.float64)
            taken = np.zeros(target.shape, dtype=bool)
            total = np.zeros(records)
            weight = np.zeros(records)
            every = np.arange(records)
            for p in positions:
                distance = np.abs(target - p)
                distance[taken] = np.inf
                best = np.argmin(distance, axis=1)
                total += distance[every, best]
                weight += np.abs(target[every, best])
                taken[every, best] = True
            integral = 0.0
            for p in positions:
                integral += abs(p)
            r = np.where(weight + integral > 0, total * 100 / (weight + integral), 0).astype(f32)
            hits = np.nonzero(r < max(limit, f32(0.001)))[0]
        seconds = time.perf_counter() - t0
        print(name, seconds, len(hits), *hits.tolist())


main()
