#!/usr/bin/python3
"""matplotlib's side of spectra_bench: draws the curve X, Y (little-endian singles in two files) as one
line into a WIDTH x HEIGHT pixel image with the Agg renderer, no axes, without antialiasing, again and
again for about SECONDS seconds with the X range FROM .. TO, and prints the drawings per second.

Needs Debian's python3-matplotlib (apt-get install python3-matplotlib); prints 0 without it.

Usage: spectra_matplotlib.py X.f32 Y.f32 WIDTH HEIGHT FROM TO SECONDS
"""
import sys
import time

try:
    import matplotlib
    matplotlib.use("Agg")
    import numpy as np
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
except ImportError:
    print(0)
    sys.exit(0)

x = np.fromfile(sys.argv[1], dtype="<f4")
y = np.fromfile(sys.argv[2], dtype="<f4")
width, height = int(sys.argv[3]), int(sys.argv[4])
x_from, x_to, seconds = float(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7])

figure = Figure(figsize=(width / 100, height / 100), dpi=100)
canvas = FigureCanvasAgg(figure)
axes = figure.add_axes([0, 0, 1, 1])
axes.set_axis_off()
axes.plot(x, y, linewidth=1, antialiased=False, color="navy")
axes.set_xlim(x_from, x_to)
axes.set_ylim(float(y.min()), float(y.max()))
canvas.draw()
count, start = 0, time.perf_counter()
while time.perf_counter() - start < seconds:
    canvas.draw()
    count += 1
print(count / (time.perf_counter() - start))
